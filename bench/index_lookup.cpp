// The catalogue's indexes against SQLite with an index on the same key
// expression: building one (MakeIndex vs CREATE INDEX, with the peaks of
// the heap budget and of the process's resident set during the build),
// FIND of random existing keys with the record made current vs an indexed
// point SELECT, and the walk in index order (GoTop / SKIP) vs an ordered
// SELECT.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "app/catalogue_keys.h"
#include "bench/bench_catalogue.h"
#include "index/index.h"
#include "platform/platform.h"
#include "support/support.h"
#include "table/table.h"

namespace {

using bench::Catalogue;

constexpr int kFinds = 20000;

// NR of kFinds random records of the catalogue.
const std::vector<std::string>& FindKeys() {
  static const std::vector<std::string> keys = [] {
    const std::int64_t records = Catalogue::Get().records();
    std::mt19937 random(1988);
    std::vector<std::string> all;
    all.reserve(static_cast<std::size_t>(records));
    for (std::int64_t n = 1; n <= records; ++n) all.push_back(bench::RecordTexts(n, random)[0]);
    std::mt19937 pick(7);
    std::vector<std::string> chosen;
    for (int i = 0; i < kFinds; ++i) chosen.push_back(all[pick() % all.size()]);
    return chosen;
  }();
  return keys;
}

// A field of /proc/self/status ("VmRSS", "VmHWM") in KiB; 0 when absent.
double StatusKiB(const std::string& field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(field + ":", 0) == 0) return std::atof(line.c_str() + field.size() + 1);
  }
  return 0;
}

// Sets the resident set's high-water mark (VmHWM) back to the resident set
// now, so that it shows the peak of what follows; false where the kernel
// does not allow it.
bool ResetRssPeak() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
  clear.flush();
  return static_cast<bool>(clear);
}

void BM_MakeIndex(benchmark::State& state) {
  Catalogue& c = Catalogue::Get();
  const int order = static_cast<int>(state.range(0));
  c.OpenInEngine();
  platform::HeapBudget& heap = platform::Current().heap();
  std::size_t heap_peak = 0;
  double rss_before = 0;
  double rss_peak = 0;
  bool rss_peak_reset = false;
  for (auto _ : state) {
    bench::Untimed(state, [&] {
      rss_peak_reset = ResetRssPeak();
      rss_before = StatusKiB("VmRSS");
    });
    heap.ResetPeak();
    ndx::MakeIndex(app::CatalogueKeyFunction(order), "BENCH");
    heap_peak = heap.Peak();
    rss_peak = StatusKiB("VmHWM");
    if (support::ErrorResult != 0) bench::ReportError(state, "MakeIndex failed");
    bench::Untimed(state, [&] { std::filesystem::remove(c.dir() + "/BENCH.IND"); });
    if (state.error_occurred()) break;
  }
  c.CloseInEngine();
  state.counters["heap_peak_KiB"] = static_cast<double>(heap_peak) / 1024;
  // The process's resident set before the build and its peak during it
  // (without the reset, the peak of the whole program so far).
  state.counters["rss_before_MiB"] = rss_before / 1024;
  state.counters[rss_peak_reset ? "rss_peak_MiB" : "rss_peak_program_MiB"] = rss_peak / 1024;
  state.SetItemsProcessed(state.iterations() * c.records());
}

void BM_SqliteCreateIndex(benchmark::State& state) {
  Catalogue& c = Catalogue::Get();
  sqlite3* db = c.OpenSqlite();
  const std::string create =
      std::string("CREATE INDEX bench ON kambri(") + bench::kSqliteKeys[state.range(0) - 1] + ")";
  for (auto _ : state) {
    bench::RunSql(db, create);
    bench::Untimed(state, [&] { bench::RunSql(db, "DROP INDEX bench"); });
  }
  sqlite3_close(db);
  state.SetItemsProcessed(state.iterations() * c.records());
}

void BM_EngineFind(benchmark::State& state) {
  Catalogue& c = Catalogue::Get();
  const auto& keys = FindKeys();
  c.EnsureIndexes();
  c.OpenInEngine();
  c.OpenIndexes();
  ndx::SET_ORDER_TO(1);
  for (auto _ : state) {
    for (const std::string& key : keys) {
      ndx::FIND(key);
      if (!ndx::FoundFlag) {
        bench::ReportError(state, "FIND missed an existing key");
        break;
      }
      benchmark::DoNotOptimize(app::Record.NR.length);
    }
    if (state.error_occurred()) break;
  }
  c.CloseInEngine();
  state.SetItemsProcessed(state.iterations() * kFinds);
}

void BM_SqlitePointSelect(benchmark::State& state) {
  Catalogue& c = Catalogue::Get();
  const auto& keys = FindKeys();
  sqlite3* db = c.OpenIndexedSqlite();
  sqlite3_stmt* select = nullptr;
  sqlite3_prepare_v2(db, "SELECT * FROM kambri WHERE upper(nr) = ? LIMIT 1", -1, &select, nullptr);
  for (auto _ : state) {
    for (const std::string& key : keys) {
      sqlite3_bind_text(select, 1, key.c_str(), -1, SQLITE_STATIC);
      const bool row = sqlite3_step(select) == SQLITE_ROW;
      for (int col = 0; row && col < sqlite3_column_count(select); ++col) {
        benchmark::DoNotOptimize(sqlite3_column_text(select, col));
      }
      sqlite3_reset(select);
      if (!row) {
        bench::ReportError(state, "SELECT missed a key");
        break;
      }
    }
    if (state.error_occurred()) break;
  }
  sqlite3_finalize(select);
  sqlite3_close(db);
  state.SetItemsProcessed(state.iterations() * kFinds);
}

void BM_EngineOrderedScan(benchmark::State& state) {
  Catalogue& c = Catalogue::Get();
  c.EnsureIndexes();
  c.OpenInEngine();
  c.OpenIndexes();
  ndx::SET_ORDER_TO(1);
  for (auto _ : state) {
    std::int64_t seen = 0;
    table::GoTop();
    while (!table::dEOF()) {
      ++seen;
      table::SKIP(1);
    }
    if (seen != c.records()) {
      bench::ReportError(state, "engine saw a wrong record count");
      break;
    }
  }
  c.CloseInEngine();
  state.SetItemsProcessed(state.iterations() * c.records());
}

void BM_SqliteOrderedSelect(benchmark::State& state) {
  Catalogue& c = Catalogue::Get();
  sqlite3* db = c.OpenIndexedSqlite();
  bench::SelectAllRows(state, db, "SELECT * FROM kambri ORDER BY upper(nr)", c.records());
  sqlite3_close(db);
}

// A build runs once per repetition, for each sort order; the ratio
// compares the best of three.
void BuildRuns(benchmark::internal::Benchmark* b) {
  b->DenseRange(1, 5)
      ->Unit(benchmark::kMillisecond)
      ->Iterations(1)
      ->Repetitions(3)
      ->ComputeStatistics(bench::kBestOfRepetitions, bench::BestOfRepetitions)
      ->DisplayAggregatesOnly(true);
}

BENCHMARK(BM_MakeIndex)->Apply(BuildRuns);
BENCHMARK(BM_SqliteCreateIndex)->Apply(BuildRuns);
BENCHMARK(BM_EngineFind)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SqlitePointSelect)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineOrderedScan)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SqliteOrderedSelect)->Unit(benchmark::kMillisecond);

void PrintRatios(const bench::RatioReporter& reporter) {
  for (int order = 1; order <= 5; ++order) {
    const std::string arg = "/" + std::to_string(order);
    reporter.PrintRatio("BM_MakeIndex" + arg, "BM_SqliteCreateIndex" + arg);
  }
  reporter.PrintRatio("BM_EngineFind", "BM_SqlitePointSelect");
  reporter.PrintRatio("BM_EngineOrderedScan", "BM_SqliteOrderedSelect");
}

}  // namespace

int main(int argc, char** argv) {
  return bench::RunBenchmarks(argc, argv, PrintRatios);
}
