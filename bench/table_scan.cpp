// Full scans of a catalogue-sized table without an index: the engine's
// walk in record order (GoTop / SKIP until dEOF) and its Search for a word
// that is in no record, against one raw sequential read of the file (the
// physical limit), with SQLite scanning the same rows for comparison.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/bench_catalogue.h"
#include "support/support.h"
#include "table/table.h"

namespace {

using bench::Catalogue;

// In no generated record, in no letter case.
constexpr char kMissingWord[] = "Zeppelin";

void BM_RawFileRead(benchmark::State& state) {
  const Catalogue& c = Catalogue::Get();
  std::vector<char> buffer(1 << 16);
  for (auto _ : state) {
    std::FILE* f = std::fopen(c.dbf_path().c_str(), "rb");
    std::size_t total = 0;
    while (std::size_t got = std::fread(buffer.data(), 1, buffer.size(), f)) total += got;
    std::fclose(f);
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(state.iterations() * c.records());
}

void BM_EngineScan(benchmark::State& state) {
  const Catalogue& c = Catalogue::Get();
  c.OpenInEngine();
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

void BM_EngineSearch(benchmark::State& state) {
  const Catalogue& c = Catalogue::Get();
  c.OpenInEngine();
  for (auto _ : state) {
    std::uint8_t field = 0;
    table::Search(kMissingWord, field, true);
    if (field != 0 || support::ErrorResult != 0) {
      bench::ReportError(state, "search found something");
      break;
    }
  }
  c.CloseInEngine();
  state.SetItemsProcessed(state.iterations() * c.records());
}

void BM_SqliteScan(benchmark::State& state) {
  const Catalogue& c = Catalogue::Get();
  sqlite3* db = c.OpenSqlite();
  bench::SelectAllRows(state, db, "SELECT * FROM kambri", c.records());
  sqlite3_close(db);
}

// A scan takes a few milliseconds, in which the machine's noise (another
// process, the processor's clock) moves a run by more than the engine's
// own differences: each side is repeated and compared by its best run.
void ScanRuns(benchmark::internal::Benchmark* b) {
  b->Unit(benchmark::kMillisecond)
      ->Repetitions(5)
      ->ComputeStatistics(bench::kBestOfRepetitions, bench::BestOfRepetitions)
      ->DisplayAggregatesOnly(true);
}

BENCHMARK(BM_RawFileRead)->Apply(ScanRuns);
BENCHMARK(BM_EngineScan)->Apply(ScanRuns);
BENCHMARK(BM_EngineSearch)->Apply(ScanRuns);
BENCHMARK(BM_SqliteScan)->Apply(ScanRuns);

void PrintRatios(const bench::RatioReporter& reporter) {
  reporter.PrintRatio("BM_EngineScan", "BM_RawFileRead");
  reporter.PrintRatio("BM_EngineSearch", "BM_RawFileRead");
  reporter.PrintRatio("BM_EngineScan", "BM_SqliteScan");
}

}  // namespace

int main(int argc, char** argv) {
  return bench::RunBenchmarks(argc, argv, PrintRatios);
}
