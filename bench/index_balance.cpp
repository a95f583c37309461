// Indexes kept in step by key maintenance against indexes freshly built,
// and the catalogue's bulk work against SQLite's:
// - 10,000 FINDs of random records' full keys and 10,000 GOs to random
//   records (GO positions the controlling index) on the catalogue after
//   100,000 appends in ascending NR order (NR controlling), and after
//   100,000 appends of random-order rows into an empty catalogue (FORMAT
//   controlling: two field texts, so two runs of ascending keys), each
//   against the same on the same table with its indexes built afresh; the
//   levels of every index file are printed for both;
// - kambri-tool import of as many rows as the catalogue has records into
//   an empty catalogue against SQLite inserting the same rows (prepared
//   statement, one transaction) into an empty table with five indexes,
//   each with its time per row;
// - kambri-tool check of the catalogue against SQLite's
//   PRAGMA integrity_check of the same rows with five indexes, with the
//   peak resident size of the process during each and what was resident
//   before it.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/catalogue_keys.h"
#include "app/catalogue_record.h"
#include "app/catalogue_table.h"
#include "bench/bench_catalogue.h"
#include "index/index.h"
#include "platform/cp437.h"
#include "support/support.h"
#include "table/table.h"
#include "tools/check_command.h"
#include "tools/csv_import.h"

namespace {

namespace fs = std::filesystem;
using bench::Catalogue;

constexpr std::int64_t kAppends = 100000;
constexpr int kLookups = 10000;

// Levels of the tree in an index file, read straight from the file.
int FileLevels(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), {});
  if (bytes.size() < 21) return 0;
  const std::size_t size = static_cast<std::uint8_t>(bytes[10]) + 21;
  const auto link = [&](std::int64_t n, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) {
      v = (v << 8) | static_cast<std::uint8_t>(bytes[static_cast<std::size_t>(n) * size + at + i]);
    }
    return static_cast<std::int64_t>(v);
  };
  const auto nodes = static_cast<std::int64_t>(bytes.size() / size);
  int levels = 0;
  std::vector<std::pair<std::int64_t, int>> pending{{1, 1}};
  while (!pending.empty()) {
    const auto [n, level] = pending.back();
    pending.pop_back();
    if (n < 1 || n >= nodes) continue;
    levels = std::max(levels, level);
    for (const std::size_t at : {std::size_t{8}, std::size_t{12}}) {
      if (link(n, at) != 0) pending.emplace_back(link(n, at), level + 1);
    }
  }
  return levels;
}

void PrintLevels(const char* what, const std::string& dir) {
  std::printf("levels %s:", what);
  for (int order = 1; order <= app::kSortOrders; ++order) {
    std::printf(" %s %d", app::CatalogueIndexFile(order).c_str(),
                FileLevels(dir + "/" + app::CatalogueIndexFile(order)));
  }
  std::printf("\n");
}

void CopyDir(const std::string& from, const std::string& to) {
  fs::remove_all(to);
  fs::copy(from, to, fs::copy_options::recursive);
}

// One catalogue after its appends: the directory with the indexes as key
// maintenance left them, one with the same table and its indexes built
// afresh, the controlling order and the lookups.
struct Grown {
  std::string grown;
  std::string built;
  int order = 1;
  std::vector<std::string> keys;
  std::vector<std::int32_t> records;
};

void Append(const std::vector<bench::RowTexts>& rows) {
  for (const bench::RowTexts& row : rows) {
    bench::FillRecord(row, app::Record);
    table::Append();
    if (support::ErrorResult != 0) throw std::runtime_error("append: " + support::ErrorContext);
  }
}

Grown MakeGrown(const char* name, bool ascending) {
  Catalogue& c = Catalogue::Get();
  Grown g;
  g.order = ascending ? 1 : 5;
  g.grown = c.dir() + "/grown-" + name;
  g.built = c.dir() + "/built-" + name;
  c.EnterWorkCopy(ascending);
  if (!ascending) {
    // An empty catalogue that takes the rows one by one.
    for (const char* file : {"KAMBRI.DBF", "KAMBRI.DBT"}) fs::remove(file);
    app::CreateCatalogue(app::kCatalogueName);
  }
  c.OpenInEngine();
  c.OpenIndexes();
  Append(bench::NewRows(kAppends, ascending));
  std::mt19937 random(17);
  for (int i = 0; i < kLookups; ++i) {
    const auto r = static_cast<std::int32_t>(1 + random() % table::RecCount());
    table::GO(r);
    g.records.push_back(r);
    g.keys.push_back(app::CatalogueKey(g.order));
  }
  c.CloseInEngine();
  CopyDir(fs::current_path().string(), g.grown);
  c.OpenInEngine();
  app::BuildCatalogueIndexes();
  c.CloseInEngine();
  CopyDir(fs::current_path().string(), g.built);
  c.LeaveWorkCopy();
  PrintLevels((std::string(name) + ", kept in step").c_str(), g.grown);
  PrintLevels((std::string(name) + ", built").c_str(), g.built);
  return g;
}

const Grown& Ascending() {
  static const Grown g = MakeGrown("ascending", true);
  return g;
}
const Grown& RandomOrder() {
  static const Grown g = MakeGrown("random", false);
  return g;
}

void FindAndGo(benchmark::State& state, const Grown& g, bool grown) {
  Catalogue& c = Catalogue::Get();
  for (auto _ : state) {
    bench::Untimed(state, [&] {
      fs::current_path(grown ? g.grown : g.built);
      c.OpenInEngine();
      c.OpenIndexes();
      app::SelectSortOrder(g.order);
    });
    for (int i = 0; i < kLookups; ++i) {
      ndx::FIND(g.keys[static_cast<std::size_t>(i)]);
      if (!ndx::FoundFlag || table::RecNo() != g.records[static_cast<std::size_t>(i)]) {
        bench::ReportError(state, "FIND missed");
        break;
      }
      table::GO(g.records[static_cast<std::size_t>(kLookups - 1 - i)]);
      if (support::ErrorResult != 0) {
        bench::ReportError(state, "GO failed");
        break;
      }
    }
    bench::Untimed(state, [&] {
      c.CloseInEngine();
      c.LeaveWorkCopy();
    });
  }
  state.SetItemsProcessed(state.iterations() * 2 * kLookups);
}

void BM_FindGoAscendingKept(benchmark::State& state) {
  FindAndGo(state, Ascending(), true);
}
void BM_FindGoAscendingBuilt(benchmark::State& state) {
  FindAndGo(state, Ascending(), false);
}
void BM_FindGoRandomKept(benchmark::State& state) {
  FindAndGo(state, RandomOrder(), true);
}
void BM_FindGoRandomBuilt(benchmark::State& state) {
  FindAndGo(state, RandomOrder(), false);
}

// The rows of the import: as many as the catalogue size asked for
// (KAMBRI_BENCH_RECORDS), at most as many as the keys can number.
const std::vector<bench::RowTexts>& ImportRows() {
  static const std::vector<bench::RowTexts> rows = [] {
    const char* n = std::getenv("KAMBRI_BENCH_RECORDS");
    return bench::NewRows(
        std::min<std::int64_t>(n ? std::atoll(n) : 100000, bench::kMaxIndexedRecords), false);
  }();
  return rows;
}

std::string ImportCsv() {
  static const char* kNames[] = {"NR",      "VOM",     "DATUM",   "MOTIV",   "ORT",
                                 "FARBE",   "FORMAT",  "FILM",    "BELICHT", "BLENDE",
                                 "FOTOMAG", "FOTOLAG", "NEGAMAG", "NEGALAG", "VERLIEHEN"};
  std::string csv;
  for (const char* name : kNames) csv += std::string(csv.empty() ? "" : ",") + name;
  csv += '\n';
  for (const bench::RowTexts& row : ImportRows()) {
    for (std::size_t i = 0; i < 15; ++i) {
      std::string value = platform::Cp437ToUtf8(row[i]);
      if (i == 1 && value.size() == 8) {
        value = value.substr(0, 4) + "-" + value.substr(4, 2) + "-" + value.substr(6, 2);
      }
      csv += (i ? "," : "") + value;
    }
    csv += '\n';
  }
  return csv;
}

// Rows per second, and the seconds of one row ("6.8u" is 6.8 µs), which
// runs of KAMBRI_BENCH_RECORDS=100000 and 999999 compare: the import's
// cost is to grow with its rows, not faster.
void SetTimePerRow(benchmark::State& state) {
  const auto rows = static_cast<double>(ImportRows().size());
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(rows));
  state.counters["time_per_row"] = benchmark::Counter(
      rows, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_EngineImport(benchmark::State& state) {
  Catalogue& c = Catalogue::Get();
  const std::string csv = ImportCsv();
  for (auto _ : state) {
    bench::Untimed(state, [&] {
      c.EnterWorkCopy(false);
      for (const char* file : {"KAMBRI.DBF", "KAMBRI.DBT"}) fs::remove(file);
      app::CreateCatalogue(app::kCatalogueName);
    });
    std::istringstream in(csv);
    std::ostringstream messages;
    if (tools::ImportTable(app::kCatalogueName, in, messages) != 0) {
      bench::ReportError(state, "import failed");
    }
    bench::Untimed(state, [&] { c.LeaveWorkCopy(); });
    if (state.error_occurred()) break;
  }
  SetTimePerRow(state);
}

void BM_SqliteImport(benchmark::State& state) {
  Catalogue& c = Catalogue::Get();
  for (auto _ : state) {
    sqlite3* db = nullptr;
    sqlite3_stmt* insert = nullptr;
    bench::Untimed(state, [&] {
      c.EnterWorkCopy(false);
      fs::remove(c.work_sqlite_path());
      sqlite3_open(c.work_sqlite_path().c_str(), &db);
      bench::RunSql(db,
                    "CREATE TABLE kambri (nr TEXT, vom TEXT, datum TEXT, motiv TEXT, ort TEXT, "
                    "farbe TEXT, format TEXT, film TEXT, belicht TEXT, blende TEXT, fotomag TEXT, "
                    "fotolag TEXT, negamag TEXT, negalag TEXT, verliehen TEXT)");
      for (int i = 0; i < 5; ++i) {
        bench::RunSql(db, "CREATE INDEX key" + std::to_string(i + 1) + " ON kambri(" +
                              bench::kSqliteKeys[i] + ")");
      }
      sqlite3_prepare_v2(db, "INSERT INTO kambri VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)", -1,
                         &insert, nullptr);
    });
    bench::RunSql(db, "BEGIN");
    for (const bench::RowTexts& row : ImportRows()) {
      bench::BindRow(insert, row);
      const int rc = sqlite3_step(insert);
      sqlite3_reset(insert);
      if (rc != SQLITE_DONE) {
        bench::ReportError(state, "INSERT failed");
        break;
      }
    }
    bench::RunSql(db, "COMMIT");
    sqlite3_finalize(insert);
    sqlite3_close(db);
    bench::Untimed(state, [&] { c.LeaveWorkCopy(); });
    if (state.error_occurred()) break;
  }
  SetTimePerRow(state);
}

// A field of /proc/self/status in kB ("VmRSS", "VmHWM"), 0 when unknown.
long StatusKb(const std::string& field) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.compare(0, field.size() + 1, field + ":") == 0) {
      return std::atol(line.c_str() + field.size() + 1);
    }
  }
  return 0;
}

// The peak resident size of the process while body runs, and what was
// resident before it: Linux lets the peak be reset to the current size.
template <typename Body>
void MeasureResident(benchmark::State& state, Body&& body) {
  std::ofstream("/proc/self/clear_refs") << "5";
  const long before = StatusKb("VmRSS");
  body();
  state.counters["rss_before_kb"] = static_cast<double>(before);
  state.counters["peak_rss_kb"] = static_cast<double>(StatusKb("VmHWM"));
}

void BM_EngineCheck(benchmark::State& state) {
  Catalogue& c = Catalogue::Get();
  c.EnsureIndexes();
  MeasureResident(state, [&] {
    for (auto _ : state) {
      std::ostringstream out;
      if (tools::CheckCommand({c.dir()}, out) != 0) bench::ReportError(state, "check failed");
    }
  });
}

void BM_SqliteIntegrityCheck(benchmark::State& state) {
  Catalogue& c = Catalogue::Get();
  sqlite3* db = c.OpenIndexedSqlite();
  MeasureResident(state, [&] {
    for (auto _ : state) bench::RunSql(db, "PRAGMA integrity_check");
  });
  sqlite3_close(db);
}

// The checks first, so that their peaks are their own.
BENCHMARK(BM_EngineCheck)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SqliteIntegrityCheck)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FindGoAscendingKept)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FindGoAscendingBuilt)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FindGoRandomKept)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FindGoRandomBuilt)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_EngineImport)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SqliteImport)->Unit(benchmark::kMillisecond)->Iterations(1);

void PrintRatios(const bench::RatioReporter& reporter) {
  reporter.PrintRatio("BM_FindGoAscendingKept", "BM_FindGoAscendingBuilt");
  reporter.PrintRatio("BM_FindGoRandomKept", "BM_FindGoRandomBuilt");
  reporter.PrintRatio("BM_EngineImport", "BM_SqliteImport");
  reporter.PrintRatio("BM_EngineCheck", "BM_SqliteIntegrityCheck");
}

}  // namespace

int main(int argc, char** argv) {
  Catalogue::LeaveRoomForAppends(kAppends);
  return bench::RunBenchmarks(argc, argv, PrintRatios);
}
