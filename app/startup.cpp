#include "app/startup.h"

#include <memory>

#include "app/catalogue_table.h"
#include "app/install_settings.h"
#include "platform/platform.h"
#include "support/support.h"
#include "table/table.h"

namespace app {
namespace {

constexpr char kVersionText[] = "Kambri Version 1.0 ";

// The open catalogue table; closed by the end-of-program handler.
table::WorkArea Catalogue;

bool CatalogueExists() {
  std::unique_ptr<platform::DirSearch> search;
  platform::DirEntry entry;
  return platform::Current().files().FindFirst(kCatalogueFile, 39, search, entry) == 0;
}

void WriteAt(int column, int row, const std::string& text) {
  auto& console = platform::Current().console();
  console.GotoXY(column, row);
  console.Write(text);
}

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

}  // namespace

void StartModules() {
  support::StartErrorServices();
  support::StartDates();
}

void StartCatalogue() {
  auto& platform = platform::Current();
  platform.console().ClrScr();
  ReadInstallSettings();
  WriteAt(2, 1, kVersionText);
  platform.video().SetCursor(59, 0);

  support::SetFourDigitYears();
  support::DisableErrorHalt();
  platform.video().SetCursorShape(platform::kCursorHidden);

  if (!CatalogueExists()) CreateCatalogue(kCatalogueName);
  OpenCatalogue();
}

void CommandLoop() {
  WriteAt(30, 1, support::TodayText());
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
  auto& console = platform::Current().console();
  console.SetTextAttr(0x07);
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
