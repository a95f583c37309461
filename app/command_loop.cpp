/*
 * Runs the main screen as a loop: each pass draws the frame, the sort order and the current
 * record, lets the command line menu run, turns its result into one command letter and executes
 * it. The menu reports through the shared variables LastKey, ChoiceLetter and ChoiceNumber, which
 * are read after PopLib returns. Paging only moves the table position; the next pass shows the
 * record reached. Failures of the table calls made here are shown at once through EngineFailed or
 * SkipFailed, and the loop goes on.
 */
#include "app/command_loop.h"

#include <cstdint>
#include <string>

#include "app/catalogue_keys.h"
#include "app/engine_errors.h"
#include "app/options_menu.h"
#include "app/record_screen.h"
#include "app/search_commands.h"
#include "app/table_view.h"
#include "forms/bell.h"
#include "forms/colors.h"
#include "forms/get_fields.h"
#include "forms/read_gets.h"
#include "forms/say.h"
#include "platform/cp437.h"
#include "platform/platform.h"
#include "screen/library.h"
#include "screen/menu.h"
#include "screen/menu_state.h"
#include "screen/window_stack.h"
#include "support/dates.h"
#include "table/navigation.h"
#include "table/record_changes.h"

namespace app {
namespace {

constexpr std::uint8_t kEdit = 0x8E;  // 'Ä', the hot key of "Ändern"

void ShowRecordFrame() {
  screen::PopLib(1, "SCR1");
  forms::Say(30, 1, support::TodayText());
}

void ShowTitleScreen() {
  ShowRecordFrame();
  screen::PushWindow(1, 1, 80, 25);
  screen::PopLib(1, "SCR8");
  forms::ShowAndWait("");
  screen::ClearWindowStack();
}

// Record number entry of the go-to menu. A number outside the table or a
// prompt left with Esc changes nothing.
void AskRecordNumber() {
  // Paired with PopColors at the end, so a new early return in between would leave the prompt's
  // colours in force.
  forms::PushColors();
  forms::SetColors(1, 7, 7, 1);
  forms::ClearToEol(1, 25);
  // The prompt edits this copy, which starts as the current record number; the table moves only
  // after the range test.
  std::int32_t number = table::RecNo();
  forms::SayGet(1, 25, " Bitte geben Sie die Datensatznummer ein : ", &number, forms::kGetLongInt,
                9, 0);
  forms::ReadGets();
  if (forms::GetsExitCode != forms::kGetsEscape) {
    // On an empty table RecCount() is 0, so no number passes and the message appears.
    if (number >= 1 && number <= table::RecCount()) {
      table::GO(number);
      EngineFailed();
    } else {
      platform::Current().console().GotoXY(1, 25);
      forms::Bell();
      forms::ShowAndWait("        Ungültige Datensatznummer !!! "_cp437);
    }
  }
  forms::PopColors();
}

void GoToMenu() {
  // This menu reports through the same ChoiceNumber that CommandLoop tests after the command, so
  // it runs between PushMenu and PopMenu, and its choice is read before PopMenu.
  screen::PushMenu();
  screen::PopLib(1, "SCR7");
  switch (screen::ChoiceNumber) {
    case 1:
      table::GoTop();
      EngineFailed();
      break;
    case 2:
      table::GoBottom();
      EngineFailed();
      break;
    case 3:
      AskRecordNumber();
      break;
    default:
      break;
  }
  screen::PopMenu();
}

void ToggleDeletionMark() {
  if (table::RecCount() == 0) return;
  if (table::Deleted()) {
    table::RecallRec();
  } else {
    table::DeleteRec();
  }
  EngineFailed();
}

void PreviousRecord() {
  if (SkipFailed(-1)) return;
  // With fewer than two records there is nowhere to move, so reaching the top stays silent.
  if (table::dBOF() && table::RecCount() >= 2) forms::Bell();
}

void NextRecord() {
  if (SkipFailed(1)) return;
  // A skip from the last record ends behind it, where there is nothing to show, so the position
  // returns to the last record. With 5 records the bell rings as well; with 1 it does not.
  if (table::dEOF()) {
    if (table::RecCount() >= 2) forms::Bell();
    table::GoBottom();
    EngineFailed();
  }
}

// The command the menu returned: Esc ends, Up and Down (as ^E and ^X)
// page through the records, anything else is the chosen item's letter.
std::uint8_t MenuCommand() {
  switch (screen::LastKey) {
    case 27:
      // The same letter as the menu's own exit item, so both ways out meet in the loop's one test.
      return 'E';
    case 0x05:
      return 'X';
    case 0x18:
      return 'Y';
    default:
      return screen::ChoiceLetter;
  }
}

}  // namespace

std::string HelpText(std::uint8_t command) {
  switch (command) {
    case 'D':
      return "Drucken von Etiketten und Listen";
    case 'E':
      return "Programm beenden und Rückkehr zum Betriebssystem"_cp437;
    case 'G':
      return "Zum Dateianfang, Dateiende oder zu einer Datensatznummer springen";
    case 'L':
      return "Aktuell angezeigtes Foto/DIA löschen "_cp437;
    case 'M':
      return "Bemerkungen zum angezeigten Foto/DIA in Textform festhalten";
    case 'N':
      return "Anfügen eines neuen Fotos/DIAS"_cp437;
    case 'O':
      return "Wechsel zum Optionsmenue (Information, Reorganisation, Sortierkrit. usw.";
    case 'S':
      return "Foto/DIA suchen nach Nr.,Motiv,Ort,Format oder Global";
    case 'T':
      return "Alle Fotos/DIAS in tabellarischer Übersicht"_cp437;
    case kEdit:
      return "Aktuellen Datensatz ändern"_cp437;
    default:
      return "";
  }
}

// Called while the menu is running, so it restores the colours it changes. The row is cleared
// first because a shorter text would leave the end of the previous one standing; a letter without
// help leaves it blank.
void ShowHelpLine() {
  forms::PushColors();
  forms::SetColors(0, 7, 7, 0);
  forms::ClearToEol(1, 25);
  const std::string text = HelpText(screen::ChoiceLetter);
  if (!text.empty()) forms::Say(2, 25, text);
  forms::PopColors();
}

// 'X' and 'Y' are not items of the command line but the codes MenuCommand gives for Up and Down.
void ExecuteCommand(std::uint8_t command) {
  switch (command) {
    case 'G':
      GoToMenu();
      break;
    case 'L':
      ToggleDeletionMark();
      break;
    case 'N':
      RecordScreen(RecordScreenMode::kAppend);
      break;
    case 'O':
      OptionsMenu();
      break;
    case 'S':
      SearchMenu();
      break;
    case kEdit:
      RecordScreen(RecordScreenMode::kEdit);
      break;
    case 'T':
      ShowAllRecords();
      break;
    case 'X':
      PreviousRecord();
      break;
    case 'Y':
      NextRecord();
      break;
    default:
      // 'E' ends the loop; 'D' and 'M' arrive with printing and the
      // editor.
      break;
  }
}

void CommandLoop() {
  ShowTitleScreen();
  std::uint8_t command = 0;
  do {
    ShowRecordFrame();
    ShowSortOrder(SortOrder);
    RecordScreen(RecordScreenMode::kShow);
    // Set before PopLib, because the menu runs inside that call and the hook has to be there for
    // its moves.
    screen::SetMenuMoveHook(ShowHelpLine);
    screen::PopLib(1, "SCR6");
    command = MenuCommand();
    ExecuteCommand(command);
  } while (command != 'E' && screen::ChoiceNumber != 0);
}

}  // namespace app
