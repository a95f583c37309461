// A realistic catalogue for the benchmarks, built once per program in a
// temporary directory: KAMBRI.DBF with N records (KAMBRI_BENCH_RECORDS,
// default 100,000) and the same rows in an SQLite database, plus a reporter
// that prints each benchmark's ratio to its baseline.
#pragma once

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/catalogue_record.h"
#include "platform/memory_platform.h"

namespace bench {

// The 15 field texts of one generated record in table order (the memo
// field left out), NR first.
using RowTexts = std::vector<std::string>;
RowTexts RecordTexts(std::int64_t n, std::mt19937& random);
// count new rows for appending, NR in random order like the catalogue's or
// ascending above every NR there (new photos are numbered upwards).
std::vector<RowTexts> NewRows(std::int64_t count, bool ascending_nr);
// The typed record the engine appends from, as the record screen fills it.
void FillRecord(const RowTexts& texts, app::CatalogueRecord& record);
// Binds the texts as parameters 1-15 of an INSERT.
void BindRow(sqlite3_stmt* insert, const RowTexts& texts);
// Runs sql on db; a failure ends the program (a baseline that silently did
// nothing would make every ratio a lie).
void RunSql(sqlite3* db, const std::string& sql);

// The key expressions SQLite indexes, one per catalogue sort order, on the
// same fields as the catalogue's five indexes (upper-cased text; equal keys
// in row order as the record-number suffix keeps them).
inline constexpr const char* kSqliteKeys[] = {"upper(nr)", "upper(datum)", "upper(motiv)",
                                              "upper(ort)", "upper(format)"};

// The catalogue's keys hold the record number in six digits: no table the
// catalogue's indexes can follow grows beyond this.
inline constexpr std::int64_t kMaxIndexedRecords = 999999;

class Catalogue {
 public:
  static Catalogue& Get();
  // Before the first Get, for a program that appends with the indexes
  // open: the catalogue gets at most kMaxIndexedRecords - appends records,
  // so that the new records' keys stay within their six digits.
  static void LeaveRoomForAppends(std::int64_t appends);
  ~Catalogue();

  std::int64_t records() const { return records_; }
  const std::string& dir() const { return dir_; }
  std::string dbf_path() const { return dir_ + "/KAMBRI.DBF"; }
  // USE of the catalogue (bound to app::Record, as the program does) in the
  // engine's work area 1 of the current directory, and its close.
  void OpenInEngine() const;
  void CloseInEngine() const;
  // Builds the catalogue's five index files once, in the catalogue
  // directory (the table must be closed).
  void EnsureIndexes();
  // Opens the five index files of the current directory as orders 1-5 of
  // the open catalogue.
  void OpenIndexes() const;
  sqlite3* OpenSqlite() const;
  // The same rows with the five indexes of kSqliteKeys (built on first use).
  sqlite3* OpenIndexedSqlite();

  // A fresh directory holding copies of the catalogue's table, memo file
  // and (when asked) its indexes, made the current directory; Leave goes
  // back to the catalogue directory. For benchmarks that change the table.
  void EnterWorkCopy(bool with_indexes);
  void LeaveWorkCopy() const;
  std::string work_sqlite_path() const { return work_dir() + "/kambri.sqlite"; }
  // Copies the plain or the indexed SQLite database into the work copy.
  void CopySqliteToWork(bool indexed);

 private:
  Catalogue();
  void BuildTable();
  void BuildSqlite();
  std::string work_dir() const { return dir_ + "/work"; }

  std::string dir_;
  std::int64_t records_;
  bool indexes_built_ = false;
  bool indexed_sqlite_built_ = false;
  std::unique_ptr<platform::MemoryPlatform> platform_;
};

// Google Benchmark refuses PauseTiming, ResumeTiming and a second
// SkipWithError once an error is reported (the program aborts). ReportError
// reports the first error only; Untimed runs body with the timer paused,
// or, after an error, just runs it. A loop breaks after an error.
void ReportError(benchmark::State& state, const char* message);
template <typename Body>
void Untimed(benchmark::State& state, Body&& body) {
  const bool timed = !state.error_occurred();
  if (timed) state.PauseTiming();
  body();
  if (timed && !state.error_occurred()) state.ResumeTiming();
}

// Inserts the rows into a fresh work copy of the SQLite baseline (with
// its five indexes when indexed), in one transaction or one per row; only
// the inserts are timed.
void SqliteInsertRows(benchmark::State& state, const std::vector<RowTexts>& rows, bool indexed,
                      bool one_transaction);
// Steps through every row sql gives, reading each column; an error when
// the count is not expected.
void SelectAllRows(benchmark::State& state, sqlite3* db, const char* sql, std::int64_t expected);

// The statistic of a repeated benchmark that its ratios use: benchmarks
// that run once per repetition (a whole index build) are repeated and
// compared by their best run, which the machine's noise disturbs least.
inline constexpr const char* kBestOfRepetitions = "min";
inline double BestOfRepetitions(const std::vector<double>& times) {
  return *std::min_element(times.begin(), times.end());
}

// Collects the adjusted real time of every run and prints ratios.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override;
  void PrintRatio(const std::string& name, const std::string& baseline) const;

 private:
  std::map<std::string, double> times_;
};

// Google Benchmark's start-up, the runs with the ratio reporter, then
// print_ratios(reporter) and the shutdown: the main of every program.
int RunBenchmarks(int argc, char** argv, void (*print_ratios)(const RatioReporter&));

}  // namespace bench
