#include "tools/browse_command.h"

#include <iostream>
#include <string_view>

#include "app/catalogue_keys.h"
#include "app/startup.h"
#include "browse/browse.h"
#include "browse/settings.h"
#include "forms/bell.h"
#include "forms/colors.h"
#include "forms/coordinates.h"
#include "forms/country.h"
#include "platform/cp437.h"
#include "platform/platform.h"
#include "platform/terminal_platform.h"
#include "screen/error_box.h"
#include "screen/message_box.h"
#include "support/dates.h"
#include "support/errors.h"
#include "support/program_end.h"
#include "table/navigation.h"
#include "table/record_changes.h"
#include "table/use.h"
#include "table/work_areas.h"
#include "tools/csv_tables.h"

namespace tools {

const char* const kBrowseUsage =
    "  kambri-tool browse TABELLE [--fields \"FELD1 FELD2 ...\"]\n"
    "      zeigt eine dBASE-Tabelle im Vollbild und bearbeitet sie: F2 oder\n"
    "      Tippen ändert ein Feld, F3 hängt an, Strg+U löscht/ruft zurück,\n"
    "      F4 packt, F5 geht zu einem Datensatz, F6 findet nach dem Index,\n"
    "      F8 sucht einen Text, F7 ändert den BROWSE-Befehl, Esc beendet;\n"
    "      KAMBRI.DBF mit seinen fünf Indexdateien (Reihenfolge nach NR)\n";

namespace {

constexpr int kWrongUse = 2;
constexpr int kNoTerminal = 1;
constexpr int kEsc = 27;
constexpr int kBottomRow = 25;

struct BrowseArgs {
  std::string table;
  std::string fields;
};

bool ParseArgs(const std::vector<std::string>& args, BrowseArgs& out) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--fields" && i + 1 < args.size()) {
      out.fields = args[++i];
    } else if (out.table.empty() && !args[i].empty() && args[i][0] != '-') {
      out.table = args[i];
    } else {
      return false;
    }
  }
  return !out.table.empty();
}

// What the catalogue program sets before its first screen, as far as a
// table of its own needs it: German style, four-digit years, errors that
// return, every write forced to disk, the program's colours.
void ApplyProgramSettings() {
  support::SetFourDigitYears();
  support::DisableErrorHalt();
  forms::SetCountry(5);
  forms::SetCoordMode(0);
  forms::SetBell(1000, 2, 25);
  table::FlushTableWrites();
  forms::SetColors(0, 7, 7, 0);
  forms::SetActiveGetColor(7, 0);
  browse::SetBrowseColors(14, 4, 0, 7, 14, 0);
  screen::SetMessageColors(7, 5, 15, 5);
  // Range messages of the prompts on the bottom row, the browse's message
  // row.
  forms::MessageRow = kBottomRow;
  // Enter moves to the next cell; only Esc ends.
  browse::ExitKeys.reset();
  browse::ExitKeys.set(kEsc);
}

// The error on the screen and, once the terminal is given back, on the
// error stream; then the end of the program with its number.
[[noreturn]] void EndWithError() {
  const int code = support::ErrorResult;
  ReportEngineError(std::cerr);
  forms::Bell();
  screen::ErrorMessageBox();
  support::EndProgram(code);
}

// The table in work area 1; the catalogue with its five indexes, NR in
// control.
void OpenTable(std::string name) {
  // A directory that cannot be entered is reported by USE.
  if (IsCatalogueTable(name)) EnterCatalogueDirectory(name);
  table::Select(1);
  support::ErrorResult = 0;
  table::USE(name, nullptr, 0);
  if (support::ErrorResult != 0 || table::CurrentWorkArea() == nullptr) EndWithError();
  if (!IsCatalogueTable(table::CurrentWorkArea()->FileName)) return;
  app::OpenCatalogueIndexes([](int order) {
    screen::MessageBox("Index " + std::to_string(order) + " wird erstellt .. ",
                       std::string(1, screen::NoWaitKey1));
  });
  screen::CloseMessageBox();
  if (support::ErrorResult != 0) EndWithError();
  app::SelectSortOrder(1);
  if (support::ErrorResult != 0) EndWithError();
  // F3 as the program's 'N': no record past what the keys can number.
  browse::BrowseAppendProc = app::MayAppendToCatalogue;
}

std::string BrowseCommandText(const std::string& fields) {
  if (fields.empty()) return "COMMAND";
  return "FIELDS [" + platform::Utf8ToCp437(fields) + "] COMMAND";
}

}  // namespace

int BrowseCommand(const std::vector<std::string>& args) {
  BrowseArgs parsed;
  if (!ParseArgs(args, parsed)) {
    std::cerr << "Aufruf:\n" << kBrowseUsage;
    return kWrongUse;
  }
  std::string error;
  auto terminal = platform::TerminalPlatform::Open(error);
  if (!terminal) {
    std::cerr << "kambri-tool: " << platform::Cp437ToUtf8(error) << '\n';
    return kNoTerminal;
  }
  platform::Install(terminal.get());
  app::StartModules();
  ApplyProgramSettings();
  platform::Current().console().ClrScr();

  OpenTable(parsed.table);
  table::GoTop();
  if (table::RecCount() > 0) browse::BROWSE(BrowseCommandText(parsed.fields));
  if (table::RecCount() == 0) screen::MessageBox("Datenbank ist leer.  Bitte eine Taste...", "");

  support::ErrorResult = 0;
  table::CloseDatabases();
  if (support::ErrorResult != 0) EndWithError();
  forms::SetColors(7, 0, 0, 7);
  platform::Current().console().ResetWindow();
  platform::Current().console().ClrScr();
  support::EndProgram(0);
}

}  // namespace tools
