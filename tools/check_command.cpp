#include "tools/check_command.h"

#include <iostream>
#include <optional>

#include "app/catalogue_keys.h"
#include "app/catalogue_table.h"
#include "forms/country.h"
#include "index/index.h"
#include "index/verify.h"
#include "platform/cp437.h"
#include "platform/platform.h"
#include "support/errors.h"
#include "support/text.h"
#include "table/dbf.h"
#include "table/engine_startup.h"
#include "table/navigation.h"
#include "table/open_mode.h"
#include "table/use.h"
#include "table/work_areas.h"
#include "tools/check_memo_refs.h"

namespace tools {

const char* const kCheckUsage =
    "  kambri-tool check [VERZEICHNIS] [--repair]\n"
    "      prüft Tabelle, Notizdatei und die fünf Indexdateien eines Katalogs;\n"
    "      --repair baut fehlerhafte Indexdateien neu auf, berichtigt die Datensatzzahl\n"
    "      im Kopf, leert Notizverweise außerhalb der Notizdatei und schließt ein\n"
    "      unterbrochenes Packen der Notizdatei ab\n";

namespace {

// Lines written in CP437 by the engine reach the terminal as UTF-8.
void Report(std::ostream& out, const std::string& cp437) {
  out << platform::Cp437ToUtf8(cp437) << '\n';
}

std::int64_t FileSize(const std::string& name) {
  auto& fs = platform::Current().files();
  platform::FileHandle h = platform::kNoHandle;
  if (fs.Open(name, platform::Access::kRead, platform::Share::kDenyNone, h) != 0) return -1;
  std::int64_t size = 0;
  if (fs.Size(h, size) != 0) size = -1;
  fs.Close(h);
  return size;
}

// A header that counts other records than the file holds, as a writer
// killed before its close leaves it. Only --repair, which opens the table
// for writing, puts the right count and the end marker in.
bool HeaderCountChecked(std::ostream& out, bool repair) {
  table::WorkArea& area = *table::CurrentWorkArea();
  const std::uint32_t stated = table::HeaderRecordCount(area);
  const auto records = static_cast<std::uint32_t>(area.RecordCount);
  if (stated == records) return true;
  const std::string file(app::kCatalogueFile);
  Report(out, file + ": Kopf zählt "_cp437 + std::to_string(stated) +
                  " Datensätze, die Datei enthält "_cp437 + std::to_string(records));
  if (!repair) return false;
  table::FlushTable(area);
  if (support::ErrorResult == 0) {
    Report(out, file + ": Datensatzzahl im Kopf berichtigt");
    return true;
  }
  Report(out, file + ": Berichtigung misslungen (Fehler " + std::to_string(support::ErrorResult) +
                  ": " + support::ErrorContext + ")");
  return false;
}

}  // namespace

int CheckCommand(const std::vector<std::string>& args, std::ostream& out) {
  std::string directory;
  bool repair = false;
  for (const std::string& arg : args) {
    if (arg == "--repair") {
      repair = true;
    } else if (directory.empty() && !arg.empty() && arg[0] != '-') {
      directory = arg;
    } else {
      std::cerr << "Aufruf:\n" << kCheckUsage;
      return 2;
    }
  }
  auto& fs = platform::Current().files();
  if (!directory.empty() && directory != "." && fs.ChangeDir(directory) != 0) {
    out << "Verzeichnis " << directory << " nicht gefunden\n";
    return 1;
  }
  support::DisableErrorHalt();
  table::StartTableEngine();
  ndx::StartIndexEngine();
  forms::SetCountry(5);

  // Only a repair writes to the table.
  std::optional<table::ReadOnlyTables> read_only;
  if (!repair) read_only.emplace();
  app::UseCatalogue();
  if (support::ErrorResult != 0) {
    Report(out, std::string(app::kCatalogueFile) + ": nicht lesbar (Fehler " +
                    std::to_string(support::ErrorResult) + ": " + support::ErrorContext + ")");
    return 1;
  }
  bool consistent = HeaderCountChecked(out, repair);
  const std::int32_t count = table::RecCount();
  if (app::CatalogueFull(0)) {
    // No key can number its records: the indexes are neither checked nor
    // built.
    Report(out,
           std::string(app::kCatalogueFile) + ": " + support::GroupedNumber(count) +
               " Datensätze, der Katalog hält höchstens 999.999; Indexdateien nicht geprüft"_cp437);
    table::CloseDatabases();
    return 1;
  }

  const std::int64_t memo_size = FileSize("KAMBRI.DBT");
  if (memo_size < 0) {
    Report(out, "KAMBRI.DBT: fehlt");
    consistent = false;
  }
  if (!CheckMemoReferences("KAMBRI.DBT", repair, out)) consistent = false;

  for (int order = 1; order <= app::kSortOrders; ++order) {
    const std::string file = app::CatalogueIndexFile(order);
    // Each key when the check asks for it: the check asks in record order,
    // so the table is read from its start to its end once for each index.
    auto key_of = [order](std::int32_t r) {
      table::GO(r);
      return app::CatalogueKey(order);
    };
    std::vector<std::string> findings = FileSize(file) < 0
                                            ? std::vector<std::string>{"fehlt"}
                                            : ndx::VerifyIndexFile(file, count, key_of);
    for (const std::string& finding : findings) Report(out, file + ": " + finding);
    if (findings.empty()) continue;
    if (!repair) {
      consistent = false;
      continue;
    }
    ndx::MakeIndex(app::CatalogueKeyFunction(order), "KAMBRI" + std::to_string(order - 1));
    if (support::ErrorResult == 0 && ndx::VerifyIndexFile(file, count, key_of).empty()) {
      Report(out, file + ": neu aufgebaut");
    } else {
      Report(out, file + ": Neuaufbau misslungen (Fehler " + std::to_string(support::ErrorResult) +
                      ": " + support::ErrorContext + ")");
      consistent = false;
    }
  }
  table::CloseDatabases();
  if (consistent) out << "Katalog in Ordnung\n";
  return consistent ? 0 : 1;
}

}  // namespace tools
