// A realistic catalogue for the benchmarks, built once per program in a
// temporary directory: KAMBRI.DBF with N records (KAMBRI_BENCH_RECORDS,
// default 100,000) and the same rows in an SQLite database, plus a reporter
// that prints each benchmark's ratio to its baseline.
#pragma once

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/memory_platform.h"

namespace bench {

class Catalogue {
 public:
  static const Catalogue& Get();
  ~Catalogue();

  std::int64_t records() const { return records_; }
  std::string dbf_path() const { return dir_ + "/KAMBRI.DBF"; }
  // USE of the catalogue in the engine's current work area, and its close.
  void OpenInEngine() const;
  void CloseInEngine() const;
  sqlite3* OpenSqlite() const;

 private:
  Catalogue();
  void BuildTable();
  void BuildSqlite();

  std::string dir_;
  std::int64_t records_;
  std::unique_ptr<platform::MemoryPlatform> platform_;
};

// Collects the adjusted real time of every run and prints ratios.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override;
  void PrintRatio(const std::string& name, const std::string& baseline) const;

 private:
  std::map<std::string, double> times_;
};

}  // namespace bench
