// Appending to the catalogue table without indexes: the engine's Append
// with FlushTableWrites off and on, against SQLite inserting the same rows
// in one transaction and in one transaction per row (the durable pair).
// 100,000 rows are appended; the durable pair appends
// KAMBRI_BENCH_DURABLE_APPENDS rows (default 10,000), as each of its rows
// waits for the disk.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <vector>

#include "app/catalogue_record.h"
#include "bench/bench_catalogue.h"
#include "support/support.h"
#include "table/table.h"

namespace {

using bench::Catalogue;

constexpr std::int64_t kAppends = 100000;

// Rows for the durable pair. An unset variable gives 10000; text that does not start with a number
// reads as 0, and then nothing is appended.
std::int64_t DurableAppends() {
  const char* n = std::getenv("KAMBRI_BENCH_DURABLE_APPENDS");
  return n ? std::atoll(n) : 10000;
}

// The records are converted from text once, on the first call, and kept for the whole program.
// EngineAppend calls this before its loop, so the conversion is never part of a measured time.
const std::vector<app::CatalogueRecord>& NewRecords() {
  static const std::vector<app::CatalogueRecord> records = [] {
    std::vector<app::CatalogueRecord> typed;
    for (const bench::RowTexts& row : bench::NewRows(kAppends, false)) {
      bench::FillRecord(row, typed.emplace_back());
    }
    return typed;
  }();
  return records;
}

// Each iteration enters the work copy, appends the first count entries of NewRecords (which holds
// kAppends) and leaves the copy again, with only the appends and the close on the clock.
void EngineAppend(benchmark::State& state, std::int64_t count, bool flushed) {
  Catalogue& c = Catalogue::Get();
  const auto& records = NewRecords();
  for (auto _ : state) {
    bench::Untimed(state, [&] {
      c.EnterWorkCopy(false);
      c.OpenInEngine();
      table::FlushTableWritesOn = flushed;
    });
    for (std::int64_t i = 0; i < count; ++i) {
      // Append takes its values from app::Record, so the copy into it is part of the measured
      // work.
      app::Record = records[static_cast<std::size_t>(i)];
      table::Append();
      if (support::ErrorResult != 0) {
        bench::ReportError(state, "Append failed");
        // Leaves only the row loop: the table is still closed and the work copy left before the
        // check below ends the benchmark.
        break;
      }
    }
    // Closing is timed too, so that work the engine puts off until then counts as well.
    c.CloseInEngine();
    bench::Untimed(state, [&] {
      // The flag is global; it is put back so that the next benchmark does not inherit it.
      table::FlushTableWritesOn = false;
      if (table::RecCount() != 0) bench::ReportError(state, "the table stayed open");
      c.LeaveWorkCopy();
    });
    if (state.error_occurred()) break;
  }
  state.SetItemsProcessed(state.iterations() * count);
}

void SqliteInsert(benchmark::State& state, std::int64_t count, bool one_transaction) {
  bench::SqliteInsertRows(state, bench::NewRows(count, false), false, one_transaction);
}

void BM_EngineAppend(benchmark::State& state) {
  EngineAppend(state, kAppends, false);
}
void BM_SqliteInsertOneTransaction(benchmark::State& state) {
  SqliteInsert(state, kAppends, true);
}
void BM_EngineAppendFlushed(benchmark::State& state) {
  EngineAppend(state, DurableAppends(), true);
}
void BM_SqliteInsertPerRow(benchmark::State& state) {
  SqliteInsert(state, DurableAppends(), false);
}

BENCHMARK(BM_EngineAppend)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SqliteInsertOneTransaction)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_EngineAppendFlushed)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SqliteInsertPerRow)->Unit(benchmark::kMillisecond)->Iterations(1);

void PrintRatios(const bench::RatioReporter& reporter) {
  // Both sides of a pair append the same number of rows, kAppends here and DurableAppends() below,
  // so their times compare directly.
  reporter.PrintRatio("BM_EngineAppend", "BM_SqliteInsertOneTransaction");
  reporter.PrintRatio("BM_EngineAppendFlushed", "BM_SqliteInsertPerRow");
}

}  // namespace

int main(int argc, char** argv) {
  return bench::RunBenchmarks(argc, argv, PrintRatios);
}
