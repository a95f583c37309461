// Changing the catalogue with its five indexes open, against SQLite doing
// the same to a table with five indexes on the same key expressions (one
// transaction each): appending new records with NR in random order and in
// ascending order (new photos are numbered upwards), and replacing one key
// field of random records. Each run works on a fresh copy of the files.
// The catalogue leaves room for the appends: its keys hold the record
// number in six digits, so at the largest size it starts below 999,999
// records by the number of appends.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "app/catalogue_record.h"
#include "bench/bench_catalogue.h"
#include "index/index.h"
#include "support/support.h"
#include "table/table.h"

namespace {

using bench::Catalogue;

constexpr int kReplaces = 10000;

std::int64_t Count(const char* variable, std::int64_t fallback) {
  const char* n = std::getenv(variable);
  return n ? std::atoll(n) : fallback;
}

// Appends of the random-order run and of the ascending run. A new
// record's key (field text and record number) lies behind every key of the
// same field text, so the appends of each field text (FORMAT has two) are
// runs of ascending keys, whose subtrees key maintenance lays out anew
// whenever they grow too deep.
std::int64_t Appends(bool ascending) {
  return ascending ? Count("KAMBRI_BENCH_ASCENDING_APPENDS", 100000)
                   : Count("KAMBRI_BENCH_INDEXED_APPENDS", 100000);
}

std::vector<app::CatalogueRecord> TypedRows(const std::vector<bench::RowTexts>& rows) {
  std::vector<app::CatalogueRecord> typed(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) bench::FillRecord(rows[i], typed[i]);
  return typed;
}

// Record numbers and new MOTIV texts of the Replace runs.
struct KeyChange {
  std::int32_t record;
  std::string motiv;
};

std::vector<KeyChange> KeyChanges() {
  std::mt19937 random(99);
  std::vector<KeyChange> changes;
  const auto records = static_cast<std::uint32_t>(Catalogue::Get().records());
  for (int i = 0; i < kReplaces; ++i) {
    changes.push_back({static_cast<std::int32_t>(1 + random() % records),
                       "Umzug " + std::to_string(random() % 1000)});
  }
  return changes;
}

void OpenIndexedWorkCopy(Catalogue& c) {
  c.EnterWorkCopy(true);
  c.OpenInEngine();
  c.OpenIndexes();
}

void EngineAppendIndexed(benchmark::State& state, bool ascending) {
  Catalogue& c = Catalogue::Get();
  const std::int64_t count = Appends(ascending);
  const std::vector<app::CatalogueRecord> records = TypedRows(bench::NewRows(count, ascending));
  for (auto _ : state) {
    bench::Untimed(state, [&] { OpenIndexedWorkCopy(c); });
    for (const app::CatalogueRecord& record : records) {
      app::Record = record;
      table::Append();
      if (support::ErrorResult != 0) {
        bench::ReportError(state, "Append failed");
        break;
      }
    }
    c.CloseInEngine();
    bench::Untimed(state, [&] { c.LeaveWorkCopy(); });
    if (state.error_occurred()) break;
  }
  state.SetItemsProcessed(state.iterations() * count);
}

void SqliteInsertIndexed(benchmark::State& state, bool ascending) {
  bench::SqliteInsertRows(state, bench::NewRows(Appends(ascending), ascending), true, true);
}

void BM_EngineAppendIndexedRandom(benchmark::State& state) {
  EngineAppendIndexed(state, false);
}
void BM_SqliteInsertIndexedRandom(benchmark::State& state) {
  SqliteInsertIndexed(state, false);
}
void BM_EngineAppendIndexedAscending(benchmark::State& state) {
  EngineAppendIndexed(state, true);
}
void BM_SqliteInsertIndexedAscending(benchmark::State& state) {
  SqliteInsertIndexed(state, true);
}

void BM_EngineReplaceKey(benchmark::State& state) {
  Catalogue& c = Catalogue::Get();
  const std::vector<KeyChange> changes = KeyChanges();
  for (auto _ : state) {
    bench::Untimed(state, [&] { OpenIndexedWorkCopy(c); });
    for (const KeyChange& change : changes) {
      table::GO(change.record);
      app::Record.MOTIV.assign(change.motiv);
      table::Replace();
      if (support::ErrorResult != 0) {
        bench::ReportError(state, "Replace failed");
        break;
      }
    }
    c.CloseInEngine();
    bench::Untimed(state, [&] { c.LeaveWorkCopy(); });
    if (state.error_occurred()) break;
  }
  state.SetItemsProcessed(state.iterations() * kReplaces);
}

void BM_SqliteUpdateKey(benchmark::State& state) {
  Catalogue& c = Catalogue::Get();
  const std::vector<KeyChange> changes = KeyChanges();
  for (auto _ : state) {
    sqlite3* db = nullptr;
    sqlite3_stmt* update = nullptr;
    bench::Untimed(state, [&] {
      c.EnterWorkCopy(false);
      c.CopySqliteToWork(true);
      sqlite3_open(c.work_sqlite_path().c_str(), &db);
      sqlite3_prepare_v2(db, "UPDATE kambri SET motiv = ? WHERE rowid = ?", -1, &update, nullptr);
    });
    bench::RunSql(db, "BEGIN");
    for (const KeyChange& change : changes) {
      sqlite3_bind_text(update, 1, change.motiv.c_str(), -1, SQLITE_STATIC);
      sqlite3_bind_int(update, 2, change.record);
      const int rc = sqlite3_step(update);
      sqlite3_reset(update);
      if (rc != SQLITE_DONE) {
        bench::ReportError(state, "UPDATE failed");
        break;
      }
    }
    bench::RunSql(db, "COMMIT");
    sqlite3_finalize(update);
    sqlite3_close(db);
    bench::Untimed(state, [&] { c.LeaveWorkCopy(); });
    if (state.error_occurred()) break;
  }
  state.SetItemsProcessed(state.iterations() * kReplaces);
}

BENCHMARK(BM_EngineAppendIndexedRandom)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SqliteInsertIndexedRandom)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_EngineAppendIndexedAscending)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SqliteInsertIndexedAscending)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_EngineReplaceKey)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SqliteUpdateKey)->Unit(benchmark::kMillisecond)->Iterations(1);

void PrintRatios(const bench::RatioReporter& reporter) {
  reporter.PrintRatio("BM_EngineAppendIndexedRandom", "BM_SqliteInsertIndexedRandom");
  reporter.PrintRatio("BM_EngineAppendIndexedAscending", "BM_SqliteInsertIndexedAscending");
  reporter.PrintRatio("BM_EngineReplaceKey", "BM_SqliteUpdateKey");
}

}  // namespace

int main(int argc, char** argv) {
  Catalogue::LeaveRoomForAppends(std::max(Appends(false), Appends(true)));
  return bench::RunBenchmarks(argc, argv, PrintRatios);
}
