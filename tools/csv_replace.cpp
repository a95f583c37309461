#include "tools/csv_replace.h"

#include "app/catalogue_table.h"
#include "app/reorganise_files.h"
#include "support/errors.h"
#include "table/dbf.h"
#include "table/work_area.h"
#include "tools/csv_dialect.h"
#include "tools/csv_tables.h"

namespace tools {
namespace {

constexpr int kRefused = 1;
constexpr int kNothingDone = 2;

// Opens the catalogue as an import does and closes it again: it is there
// (created when missing, an interrupted switch finished), no other program
// holds it, and its five indexes exist.
bool CatalogueFree(const std::string& table_name, std::ostream& err) {
  if (!UseTableForCsv(table_name, false, err)) return false;
  return CloseTableForCsv(err);
}

// The copy the rows go to: an empty catalogue under the copy's name.
bool CreateCopy(std::ostream& err) {
  app::DiscardCopies();
  support::ErrorResult = 0;
  table::WorkArea area;
  table::CreateDbf(area, app::kPackedCopyName, app::CatalogueFields());
  if (support::ErrorResult == 0) return true;
  ReportEngineError(err);
  app::DiscardCopies();
  return false;
}

int NotReplaced(std::ostream& err) {
  app::DiscardCopies();
  err << "Katalog nicht ersetzt.\n";
  return kNothingDone;
}

}  // namespace

int ReplaceCatalogue(const std::string& table_name, std::istream& csv, std::ostream& err,
                     const ImportOptions& options, bool skip_bad) {
  if (!IsCatalogueTable(table_name)) {
    err << "kambri-tool import: --replace ersetzt nur den Katalog " << app::kCatalogueFile << '\n';
    return kNothingDone;
  }
  // From here on the catalogue's directory is the current one.
  if (!CatalogueFree(table_name, err)) return NotReplaced(err);
  const std::string catalogue = app::kCatalogueName;
  if (!CreateCopy(err)) return NotReplaced(err);

  ImportOptions copy_options = options;
  copy_options.catalogue_rules = true;
  const int imported = ImportTable(app::kPackedCopyName, csv, err, copy_options);
  if (imported == kNothingDone) return NotReplaced(err);
  if (imported == kRefused && !skip_bad) {
    err << "Abgewiesene Zeilen: mit --skip-bad wird ohne sie ersetzt.\n";
    return NotReplaced(err);
  }
  // The program may have opened the catalogue while the copy was filled
  // (opened as a reader, which leaves the copies alone).
  if (!UseTableForCsv(catalogue, true, err) || !CloseTableForCsv(err)) return NotReplaced(err);
  if (!app::CommitCopies()) {
    ReportEngineError(err);
    return NotReplaced(err);
  }
  if (!app::SwitchToPackedCopies()) {
    ReportEngineError(err);
    // Before the journal was whole the old catalogue is in force; after it
    // the next start (or use by kambri-tool) finishes the switch.
    err << "Umstellung auf den neuen Katalog nicht abgeschlossen; der nächste Start beendet "
           "sie oder behält den alten Katalog.\n";
    return kNothingDone;
  }
  // The indexes of the new table.
  if (!CatalogueFree(catalogue, err)) {
    err << "Katalog ersetzt; Indizes beim nächsten Start erstellt.\n";
    return kNothingDone;
  }
  err << "Katalog ersetzt.\n";
  return imported;
}

}  // namespace tools
