#include "tools/csv_tables.h"

#include <cctype>
#include <optional>

#include "app/catalogue_keys.h"
#include "app/catalogue_table.h"
#include "forms/country.h"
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

// The catalogue table, whatever directory it lies in, named with or
// without the extension that USE adds.
bool IsCatalogue(const std::string& file_name) {
  std::string base = file_name.substr(BaseNameStart(file_name));
  for (char& c : base) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (base.find('.') == std::string::npos) base += ".DBF";
  return base == app::kCatalogueFile;
}

// The catalogue's indexes lie beside it under their plain names, where the
// program finds them in its current directory: a change of the catalogue
// is made in its directory, so that its indexes there are the ones kept in
// step (and none are made in the directory the tool was started in).
bool EnterCatalogueDirectory(std::string& table_name, std::ostream& err) {
  const std::size_t base = BaseNameStart(table_name);
  if (base == 0) return true;
  const std::string directory = table_name.substr(0, base);
  if (platform::Current().files().ChangeDir(directory) != 0) {
    err << "Verzeichnis " << platform::Cp437ToUtf8(directory) << " nicht gefunden\n";
    return false;
  }
  table_name.erase(0, base);
  return true;
}

}  // namespace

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
  if (!read_only && IsCatalogue(table_name) && !EnterCatalogueDirectory(table_name, err)) {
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
  if (!read_only && IsCatalogue(table::CurrentWorkArea()->FileName)) {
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
