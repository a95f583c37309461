/*
 * Runs the options menu in a loop and fills in the information screen. Each round draws the menu
 * in a window of its own, keeps the choice and key, runs one command and takes the window away
 * again, so pushes and pops stay paired. The deleted-record count moves the table's position,
 * which ShowInformation therefore saves first and restores afterwards.
 */
#include "app/options_menu.h"

#include "app/catalogue_keys.h"
#include "app/engine_errors.h"
#include "app/install_settings_screen.h"
#include "app/record_screen.h"
#include "app/reorganise.h"
#include "app/select_records.h"
#include "app/sort_order.h"
#include "forms/colors.h"
#include "forms/say.h"
#include "memo/active_memos.h"
#include "screen/library.h"
#include "screen/menu.h"
#include "screen/progress.h"
#include "screen/window_stack.h"
#include "table/navigation.h"
#include "table/record_changes.h"
#include "table/work_areas.h"

namespace app {
namespace {

constexpr int kBackChoice = 6;
constexpr int kValueColumn = 49;

// Ten cells hold the largest 32-bit count, 2147483647; 1234 gets six blanks in front.
std::string RightAligned(std::int32_t number) {
  std::string text = std::to_string(number);
  if (text.size() < 10) text.insert(0, 10 - text.size(), ' ');
  return text;
}

// Every record marked deleted, hidden or not, read straight from the
// file; the current record is left to the caller to go back to.
std::int32_t CountDeleted() {
  table::WorkArea* area = table::CurrentWorkArea();
  if (area == nullptr) return 0;
  std::int32_t deleted = 0;
  screen::StartProgress();
  for (std::int32_t n = 1; n <= area->RecordCount; ++n) {
    table::GetDbfRecord(*area, n);
    // A failed read ends the count early; the result then covers only the records before it.
    if (EngineFailed()) break;
    // The first byte of a dBASE record is its deletion flag: '*' when marked, otherwise a blank.
    if (area->RecordBuffer[0] == '*') ++deleted;
  }
  screen::EndProgress();
  return deleted;
}

void ChooseSortOrderFromMenu() {
  screen::PushMenu();
  screen::PopLib(1, "scr4");
  const bool chosen = ChooseSortOrder(screen::ChoiceNumber);
  screen::PopMenu();
  // Leaving the prompt keeps the filter in force; only a chosen order drops it.
  if (chosen) table::Set_Filter_To(nullptr);
}

}  // namespace

// With 100 records, 4 deleted give 100 > 100, which is not enough, while 5 give 125 and "JA". The
// 64-bit product cannot overflow. Without records only the memo share decides.
std::string Recommendation(double active_memos, std::int32_t deleted, std::int32_t records) {
  // deleted > records / 25, without rounding.
  const bool advised = active_memos < 0.5 || std::int64_t{deleted} * 25 > records;
  return advised ? "JA" : "NEIN";
}

void ShowInformation() {
  const std::int32_t current = table::RecNo();
  screen::PopLib(1, "scr5");
  forms::PushColors();
  forms::SetColors(0, 3, 3, 0);
  const std::int32_t records = table::RecCount();
  forms::Say(kValueColumn, 9, RightAligned(records));
  forms::Say(kValueColumn, 11, table::LUpdate());
  const std::int32_t deleted = CountDeleted();
  forms::Say(kValueColumn, 13, RightAligned(deleted));
  forms::Say(kValueColumn, 15, Recommendation(memo::ActiveMemos(), deleted, records));
  // An empty table or a position past the end has no record to go back to.
  if (current >= 1 && current <= records) {
    table::GO(current);
    EngineFailed();
  }
  forms::PopColors();
  forms::ShowAndWait("");
}

void OptionsMenu() {
  screen::PushMenu();
  int choice = 0;
  std::uint8_t key = 0;
  do {
    screen::PushWindow(1, 1, 80, 25);
    screen::PopLib(1, "SCR0");
    // The commands below run menus and forms of their own.
    choice = screen::ChoiceNumber;
    key = screen::LastKey;
    // Besides colouring the labels, this makes SortOrder the controlling index before the command
    // runs.
    ShowSortOrder(SortOrder);
    switch (choice) {
      case 1:
        ChooseSortOrderFromMenu();
        break;
      case 2:
        SelectRecords();
        break;
      case 3:
        Reorganise();
        break;
      case 4:
        ShowInformation();
        break;
      case 5:
        EditInstallSettings();
        break;
      default:
        break;
    }
    screen::PopWindow();
    // The screen under the menu shows the labels of the order in force.
    ShowSortOrder(SortOrder);
  } while (key != 27 && choice != kBackChoice);
  screen::PopMenu();
}

}  // namespace app
