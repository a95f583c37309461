// The catalogue's indexes against SQLite with an index on the same key
// expression: building one (MakeIndex vs CREATE INDEX, with the heap
// budget's peak during the build), FIND of random existing keys with the
// record made current vs an indexed point SELECT, and the walk in index
// order (GoTop / SKIP) vs an ordered SELECT.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <cstdio>
#include <filesystem>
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

void BM_MakeIndex(benchmark::State& state) {
  Catalogue& c = Catalogue::Get();
  const int order = static_cast<int>(state.range(0));
  c.OpenInEngine();
  platform::HeapBudget& heap = platform::Current().heap();
  std::size_t peak = 0;
  for (auto _ : state) {
    heap.ResetPeak();
    ndx::MakeIndex(app::CatalogueKeyFunction(order), "BENCH");
    peak = heap.Peak();
    if (support::ErrorResult != 0) state.SkipWithError("MakeIndex failed");
    state.PauseTiming();
    std::filesystem::remove(c.dir() + "/BENCH.IND");
    state.ResumeTiming();
  }
  c.CloseInEngine();
  state.counters["heap_peak_KiB"] = static_cast<double>(peak) / 1024;
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["process_maxrss_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024;
  state.SetItemsProcessed(state.iterations() * c.records());
}

void BM_SqliteCreateIndex(benchmark::State& state) {
  Catalogue& c = Catalogue::Get();
  sqlite3* db = c.OpenSqlite();
  const std::string create =
      std::string("CREATE INDEX bench ON kambri(") + bench::kSqliteKeys[state.range(0) - 1] + ")";
  for (auto _ : state) {
    bench::RunSql(db, create);
    state.PauseTiming();
    bench::RunSql(db, "DROP INDEX bench");
    state.ResumeTiming();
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
      if (!ndx::FoundFlag) state.SkipWithError("FIND missed an existing key");
      benchmark::DoNotOptimize(app::Record.NR.length);
    }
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
      if (sqlite3_step(select) != SQLITE_ROW) state.SkipWithError("SELECT missed a key");
      for (int col = 0; col < sqlite3_column_count(select); ++col) {
        benchmark::DoNotOptimize(sqlite3_column_text(select, col));
      }
      sqlite3_reset(select);
    }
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
    if (seen != c.records()) state.SkipWithError("engine saw a wrong record count");
  }
  c.CloseInEngine();
  state.SetItemsProcessed(state.iterations() * c.records());
}

void BM_SqliteOrderedSelect(benchmark::State& state) {
  Catalogue& c = Catalogue::Get();
  sqlite3* db = c.OpenIndexedSqlite();
  sqlite3_stmt* select = nullptr;
  sqlite3_prepare_v2(db, "SELECT * FROM kambri ORDER BY upper(nr)", -1, &select, nullptr);
  for (auto _ : state) {
    std::int64_t seen = 0;
    while (sqlite3_step(select) == SQLITE_ROW) {
      for (int col = 0; col < sqlite3_column_count(select); ++col) {
        benchmark::DoNotOptimize(sqlite3_column_text(select, col));
      }
      ++seen;
    }
    sqlite3_reset(select);
    if (seen != c.records()) state.SkipWithError("sqlite saw a wrong row count");
  }
  sqlite3_finalize(select);
  sqlite3_close(db);
  state.SetItemsProcessed(state.iterations() * c.records());
}

BENCHMARK(BM_MakeIndex)->DenseRange(1, 5)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SqliteCreateIndex)->DenseRange(1, 5)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_EngineFind)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SqlitePointSelect)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineOrderedScan)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SqliteOrderedSelect)->Unit(benchmark::kMillisecond);

void PrintRatios(const bench::RatioReporter& reporter) {
  for (int order = 1; order <= 5; ++order) {
    const std::string arg = "/" + std::to_string(order) + "/iterations:1";
    reporter.PrintRatio("BM_MakeIndex" + arg, "BM_SqliteCreateIndex" + arg);
  }
  reporter.PrintRatio("BM_EngineFind", "BM_SqlitePointSelect");
  reporter.PrintRatio("BM_EngineOrderedScan", "BM_SqliteOrderedSelect");
}

}  // namespace

int main(int argc, char** argv) {
  return bench::RunBenchmarks(argc, argv, PrintRatios);
}
