#include "tools/csv_tables.h"

#include <cctype>
#include <optional>

#include "app/catalogue_keys.h"
#include "app/catalogue_table.h"
#include "app/reorganise_files.h"
#include "forms/country.h"
#include "forms/text.h"
#include "index/index.h"
#include "memo/memo_startup.h"
#include "platform/cp437.h"
#include "platform/platform.h"
#include "support/dates.h"
#include "support/errors.h"
#include "table/engine_startup.h"
#include "table/open_mode.h"
#include "table/use.h"
#include "table/work_areas.h"

namespace tools {
namespace {

std::size_t BaseNameStart(const std::string& file_name) {
  const std::size_t slash = file_name.find_last_of("\\/");
  return slash == std::string::npos ? 0 : slash + 1;
}

// The catalogue's files in force; a directory without a catalogue gets
// one as the program's first start makes it: the empty table and its memo
// file (the indexes follow when it is opened). The current directory is
// the catalogue's.
bool CreateMissingCatalogue(std::ostream& err) {
  // A switch of the catalogue's files stopped in the middle (by the
  // reorganisation or an import that replaces it) is finished or undone
  // first, as the program's start does.
  if (!app::FinishInterruptedReorganisation()) {
    ReportEngineError(err);
    return false;
  }
  if (forms::FileExists(app::kCatalogueFile)) return true;
  app::CreateCatalogue(app::kCatalogueName);
  if (support::ErrorResult != 0) {
    ReportEngineError(err);
    err << "Katalog " << app::kCatalogueFile << " nicht angelegt\n";
    return false;
  }
  err << "Katalog " << app::kCatalogueFile << " angelegt\n";
  return true;
}

}  // namespace

bool EnterCatalogueDirectory(std::string& table_name) {
  const std::size_t base = BaseNameStart(table_name);
  if (base == 0) return true;
  if (platform::Current().files().ChangeDir(table_name.substr(0, base)) != 0) return false;
  table_name.erase(0, base);
  return true;
}

bool IsCatalogueTable(const std::string& file_name) {
  std::string base = file_name.substr(BaseNameStart(file_name));
  for (char& c : base) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return base == app::kCatalogueFile || base == app::kCatalogueName;
}

bool PrepareCatalogue(std::string& table_name, std::ostream& err) {
  if (!EnterCatalogueDirectory(table_name)) {
    err << "Verzeichnis von " << platform::Cp437ToUtf8(table_name) << " nicht gefunden\n";
    return false;
  }
  return CreateMissingCatalogue(err);
}

void ReportEngineError(std::ostream& err) {
  if (support::ErrorResult == 0) return;
  err << "Fehler Nr. " << support::ErrorResult << ": "
      << platform::Cp437ToUtf8(support::ErrorText(support::ErrorResult)) << ' '
      << platform::Cp437ToUtf8(support::ErrorContext) << '\n';
}

bool UseTableForCsv(std::string table_name, bool read_only, std::ostream& err) {
  support::DisableErrorHalt();
  // Dates travel as full dates: with two-digit years a write would put
  // every year into the current century.
  support::SetFourDigitYears();
  table::StartTableEngine();
  ndx::StartIndexEngine();
  // USE opens the memo file, so that notes travel as their text.
  memo::StartMemoStore();
  support::ErrorResult = 0;
  if (!read_only && IsCatalogueTable(table_name) && !PrepareCatalogue(table_name, err)) {
    return false;
  }
  table::Select(1);
  {
    std::optional<table::ReadOnlyTables> tables;
    if (read_only) tables.emplace();
    table::USE(table_name, nullptr, 0);
  }
  if (support::ErrorResult != 0 || table::CurrentWorkArea() == nullptr) {
    ReportEngineError(err);
    return false;
  }
  if (!read_only && IsCatalogueTable(table::CurrentWorkArea()->FileName)) {
    // Appends to the catalogue keep its five indexes in step; the keys are
    // computed in the catalogue's own country style.
    forms::SetCountry(5);
    app::OpenCatalogueIndexes();
    if (support::ErrorResult != 0) {
      ReportEngineError(err);
      // Nothing opened here may outlive the command: the table's buffers
      // go back to the platform's heap budget, which ends with it.
      table::CloseDatabases();
      return false;
    }
  }
  return true;
}

bool CatalogueInUse() {
  const table::WorkArea* area = table::CurrentWorkArea();
  return area != nullptr && IsCatalogueTable(area->FileName);
}

bool CloseTableForCsv(std::ostream& err) {
  support::ErrorResult = 0;
  table::CloseDatabases();
  if (support::ErrorResult != 0) {
    ReportEngineError(err);
    return false;
  }
  return true;
}

}  // namespace tools
