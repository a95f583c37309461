#include "app/startup.h"

#include <memory>

#include "app/catalogue_keys.h"
#include "app/catalogue_record.h"
#include "app/catalogue_table.h"
#include "app/command_loop.h"
#include "app/install_settings.h"
#include "app/note_command.h"
#include "app/print_list.h"
#include "app/reorganise_files.h"
#include "app/search_commands.h"
#include "app/select_records.h"
#include "browse/browse.h"
#include "browse/settings.h"
#include "editor/editor_startup.h"
#include "forms/bell.h"
#include "forms/colors.h"
#include "forms/coordinates.h"
#include "forms/country.h"
#include "forms/cursor.h"
#include "forms/forms.h"
#include "forms/read_gets.h"
#include "forms/say.h"
#include "forms/text.h"
#include "index/index.h"
#include "memo/memo.h"
#include "picker/pick_window.h"
#include "platform/platform.h"
#include "screen/attributes.h"
#include "screen/screen.h"
#include "screen/settings.h"
#include "support/clock_display.h"
#include "support/support.h"
#include "table/table.h"

namespace app {
namespace {

constexpr char kVersionText[] = "Kambri Version 1.0 ";

// ForceMono cannot be undone within a run: once the screen is monochrome,
// a start-up run again (after a reorganisation) keeps it so, and a change
// to colour applies from the next start, as the settings screen says.
bool mono_forced = false;

bool ColourScreen() {
  return Settings.ColorDisplay && !mono_forced;
}

void OpenCatalogue() {
  table::Select(0);
  UseCatalogue();
  if (support::ErrorResult != 0) {
    // A catalogue that cannot be opened (foreign or damaged file, or one a
    // second copy of the program holds) must not leave the user on an empty
    // screen: show the failure and end with its number.
    support::ShowErrorAndHalt();
  }
}

// The screen library of the display. Any later screen error leaves the
// program running, but without its screens it cannot run at all: a
// library that cannot be opened ends the program with its error number,
// after the error screen.
void OpenScreenLibrary() {
  screen::LastScreenError = {};
  screen::OpenLibrary(1, ColourScreen() ? "COLOR.LIB" : "MONO.LIB", true);
  if (screen::LibraryIsOpen(1)) return;
  // A library cut short reports no number of its own.
  const int code =
      screen::LastScreenError.code != 0 ? screen::LastScreenError.code : platform::dos::kReadFault;
  // Raising halts at the first start; a start-up run again later (after
  // a reorganisation) has halting off and halts here.
  support::RaiseError(code, screen::LastScreenError.text);
  support::ShowErrorAndHalt();
}

// Creates the table (and its memo file) in an empty directory. A creation
// that failed (a full disk) ends the program with its own error, rather
// than with the "not found" of the USE that would follow.
void CreateMissingCatalogue() {
  // A reorganisation stopped in the middle of its switch may have left no
  // table under its name: it is finished (or undone) first.
  if (!FinishInterruptedReorganisation()) support::ShowErrorAndHalt();
  if (forms::FileExists(kCatalogueFile)) return;
  CreateCatalogue(kCatalogueName);
  if (support::ErrorResult != 0) support::ShowErrorAndHalt();
}

// Builds the missing indexes and opens the five. The program cannot run
// without its sort orders: an index that can neither be built nor opened
// ends it with that error (the exit handlers close what was opened).
void OpenIndexes() {
  OpenCatalogueIndexes([](int order) {
    screen::MessageBox("Index " + std::to_string(order) + " wird erstellt .. ",
                       std::string(1, screen::NoWaitKey1));
  });
  screen::CloseMessageBox();
  if (support::ErrorResult != 0) support::ShowErrorAndHalt();
}

void ApplyModuleSettings() {
  table::HideDeletedRecords();
  screen::ReserveTopLine = false;
  support::SetFourDigitYears();
  support::DisableErrorHalt();
  forms::SetCountry(5);
  screen::ReserveTopLine = false;
  forms::SetCoordMode(0);
  forms::SetBell(1000, 2, 25);
  forms::CursorOff();
  forms::GetsEscapeOn = true;
  table::FlushTableWrites();
  support::SetClockFormat("HH:MM:SS");
  support::SetClockPosition(42, 1);
  table::SetBusyIndicator(1, 1);
  table::ShowBusyIndicator();
  screen::ExplodeDelay = 10;
  SearchText = {};
  FilterText = {};
  browse::SetBrowseWindow(3, 5, 78, 22, 65, "Beenden mit -ESC- oder -Enter- ");
  // The catalogue is the one table the program browses.
  browse::BrowseAppendProc = MayAppendToCatalogue;
  screen::SetProgressBox(10, 12, 70, 14, 65, "WITHSCALE");
  ApplyNoteSettings();
}

void ApplyColours() {
  if (!ColourScreen()) {
    screen::ForceMono();
    mono_forced = true;
    return;
  }
  forms::SetColors(0, 7, 7, 0);
  forms::SetActiveGetColor(7, 0);
  support::SetClockColor(0, 7);
  browse::SetBrowseColors(14, 4, 0, 7, 14, 0);
  screen::SetMessageColors(7, 5, 15, 5);
  screen::SetProgressColors(7, 4, 0, 4);
  SetNoteColors();
}

}  // namespace

void StartModules() {
  mono_forced = false;
  support::StartErrorServices();
  screen::StartScreen();
  support::StartClockModule();
  table::StartTableEngine();
  ndx::StartIndexEngine();
  forms::StartForms();
  browse::StartBrowse();
  screen::StartMessageBoxes();
  support::StartDates();
  memo::StartMemoStore();
  picker::StartPicker();
  editor::StartEditor();
  // The editor's ^K W refuses the catalogue's own files from the start.
  ProtectCatalogueFiles();
}

void StartCatalogue() {
  auto& platform = platform::Current();
  platform.console().ClrScr();
  ReadInstallSettings();
  OpenScreenLibrary();
  forms::Say(2, 1, kVersionText);
  platform.video().SetCursor(59, 0);
  ApplyModuleSettings();
  ApplyColours();

  CreateMissingCatalogue();
  OpenCatalogue();
  OpenIndexes();

  SortOrder = 1;
  support::StartClock();
  SelectSortOrder(SortOrder);
  forms::ColorArea(1, 1, 1, 7, 0);
}

void Shutdown() {
  support::StopClock();
  forms::SetColors(7, 0, 0, 7);
  auto& console = platform::Current().console();
  console.ResetWindow();
  console.ClrScr();
  support::EndProgram(0);
}

void RunCatalogue() {
  StartModules();
  StartCatalogue();
  CommandLoop();
  Shutdown();
}

}  // namespace app
