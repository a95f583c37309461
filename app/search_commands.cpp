#include "app/search_commands.h"

#include <cstdint>

#include "app/catalogue_keys.h"
#include "app/engine_errors.h"
#include "app/record_screen.h"
#include "app/sort_order.h"
#include "app/table_view.h"
#include "forms/colors.h"
#include "forms/get_display.h"
#include "forms/get_fields.h"
#include "forms/picture.h"
#include "forms/read_gets.h"
#include "forms/say.h"
#include "forms/text.h"
#include "index/index.h"
#include "screen/library.h"
#include "screen/menu.h"
#include "screen/message_box.h"
#include "screen/window_stack.h"
#include "table/navigation.h"
#include "table/search.h"

namespace app {
namespace {

constexpr int kGlobalChoice = 6;

// The last match the global search showed (0: none).
std::int32_t last_match = 0;

// Left with ^Q or Esc: the exit code read as a signed byte is above 0.
bool FormAbandoned() {
  return static_cast<std::int8_t>(forms::GetsExitCode) > 0;
}

// Goes back to a record the search left; the position past the end (or
// none) stays as it is.
void ReturnTo(std::int32_t record) {
  if (record < 1 || record > table::RecCount()) return;
  table::GO(record);
  EngineFailed();
}

void SearchPrompt(std::string_view prompt, int width) {
  forms::SayGet(1, 25, prompt, &SearchText, forms::kGetText, width, 0);
  forms::PICTURE("@!");
  forms::ReplaceOnFirstKey();
  forms::ReadGets();
  SearchText.assign(forms::TrimRight(SearchText.str()));
}

std::string Quoted(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

}  // namespace

std::string SearchKey(std::string_view term) {
  // Room for every letter to be spelt out; the blanks go again after.
  std::string padded(term);
  padded.append(term.size(), ' ');
  return forms::UpperText(forms::TrimRight(ndx::NormalizeKey(padded)));
}

void SearchByKey() {
  if (table::RecCount() == 0) {
    TableEmptyMessage();
    return;
  }
  forms::PushColors();
  forms::SetColors(7, 0, 0, 7);
  forms::ClearToEol(1, 25);
  SearchPrompt(" Bitte Suchbegriff eingeben : ", 30);
  forms::PopColors();
  forms::ClearToEol(1, 25);
  if (FormAbandoned() || SearchText.length == 0) return;

  std::int32_t record = table::RecNo();
  ShowSortOrder(SortOrder);
  ReturnTo(record);
  record = table::RecNo();
  ndx::FIND(SearchKey(SearchText.str()));
  if (EngineFailed()) {
    ReturnTo(record);
    return;
  }
  if (ndx::FoundFlag) return;
  screen::MessageBox(Quoted(SearchText.str()) + " nicht gefunden.  Bitte eine Taste...", "");
  ReturnTo(record);
}

void ShowMatch() {
  RecordScreen(RecordScreenMode::kShow);
  const std::uint8_t answer = screen::MessageBox("Weitersuchen ? [j/N]", "JN\r\x1B");
  table::SearchStop = answer != 'J';
  last_match = table::RecNo();
}

void GlobalSearch() {
  if (table::RecCount() == 0) {
    TableEmptyMessage();
    return;
  }
  forms::DisplayAfterRead = false;
  SearchPrompt(" (Durchsuchen aller Felder) Suchbegriff : ", 20);
  forms::DisplayAfterRead = true;
  if (FormAbandoned() || SearchText.length == 0) {
    forms::ClearToEol(1, 25);
    return;
  }
  const std::int32_t start_record = table::RecNo();
  last_match = 0;
  table::SetSearchMatchProc(ShowMatch);
  std::uint8_t field = 0;
  table::Search(SearchText.str(), field, true);
  forms::ClearToEol(1, 25);
  EngineFailed();
  if (field == 0) {
    screen::MessageBox(Quoted(SearchText.str()) + " nicht gefunden .  Bitte eine Taste...", "");
    // The scan left the pointer on whatever record it tried last.
    ReturnTo(last_match != 0 ? last_match : start_record);
  }
  table::SetSearchMatchProc(nullptr);
}

void SearchMenu() {
  screen::PushWindow(1, 1, 80, 23);
  screen::PushMenu();
  screen::PopLib(1, "SCR2");
  const int choice = screen::ChoiceNumber;
  if (choice == kGlobalChoice) {
    screen::PopWindow();
    GlobalSearch();
  } else if (ChooseSortOrder(choice)) {
    SearchByKey();
  }
  screen::ClearWindowStack();
  screen::PopMenu();
}

}  // namespace app
