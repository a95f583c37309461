#include "app/startup.h"

#include <memory>

#include "app/catalogue_table.h"
#include "app/install_settings.h"
#include "forms/bell.h"
#include "forms/colors.h"
#include "forms/coordinates.h"
#include "forms/country.h"
#include "forms/cursor.h"
#include "forms/forms.h"
#include "forms/say.h"
#include "forms/text.h"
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

// The open catalogue table; closed by the end-of-program handler.
table::WorkArea Catalogue;

void OpenCatalogue() {
  Catalogue.FileName = kCatalogueName;
  table::OpenDbf(Catalogue);
  if (support::ErrorResult != 0) {
    // A catalogue that cannot be opened (foreign or damaged file, or one a
    // second copy of the program holds) must not leave the user on an empty
    // screen: show the failure and end with its number.
    support::ShowErrorAndHalt();
  }
  support::PushExitHandler([] {
    if (Catalogue.State != table::TableState::kClosed) table::CloseDbf(Catalogue);
  });
}

void ApplyModuleSettings() {
  screen::ReserveTopLine = false;
  support::SetFourDigitYears();
  support::DisableErrorHalt();
  forms::SetCountry(5);
  screen::ReserveTopLine = false;
  forms::SetCoordMode(0);
  forms::SetBell(1000, 2, 25);
  forms::CursorOff();
  support::SetClockFormat("HH:MM:SS");
  support::SetClockPosition(42, 1);
  screen::ExplodeDelay = 10;
}

void ApplyColours() {
  if (!Settings.ColorDisplay) {
    screen::ForceMono();
    return;
  }
  forms::SetColors(0, 7, 7, 0);
  forms::SetActiveGetColor(7, 0);
  support::SetClockColor(0, 7);
}

}  // namespace

void StartModules() {
  support::StartErrorServices();
  screen::StartScreen();
  support::StartClockModule();
  forms::StartForms();
  support::StartDates();
}

void StartCatalogue() {
  auto& platform = platform::Current();
  platform.console().ClrScr();
  ReadInstallSettings();
  forms::Say(2, 1, kVersionText);
  platform.video().SetCursor(59, 0);
  ApplyModuleSettings();
  ApplyColours();

  if (!forms::FileExists(kCatalogueFile)) CreateCatalogue(kCatalogueName);
  OpenCatalogue();

  support::StartClock();
}

void CommandLoop() {
  forms::Say(30, 1, support::TodayText());
  // Until the command line exists, Esc is the only command.
  for (;;) {
    const std::uint8_t key = support::WaitKey();
    if (key == 0) {
      support::WaitKey();  // the scan code of an extended key
    } else if (key == 27) {
      return;
    }
  }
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
