/*
 * Keeps the same made-up rows in an engine table and in an SQLite database, and runs and compares
 * benchmarks over both. The first Catalogue::Get creates a temporary directory, makes it the
 * current one, starts the engine and builds both stores; the indexes follow when first asked for.
 * The engine works on the files of the current directory, so EnterWorkCopy and LeaveWorkCopy
 * choose between a disposable copy and the originals by changing directory. RatioReporter collects
 * times while the benchmarks run, and RunBenchmarks has the ratios printed from them at the end.
 */
#include "bench/bench_catalogue.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "app/catalogue_keys.h"
#include "app/catalogue_table.h"
#include "index/index.h"
#include "support/support.h"
#include "table/table.h"

namespace bench {
namespace {

constexpr int kRecordLength = 308;
// Must equal the header CreateCatalogue writes: BuildTable reads this many bytes and puts the
// first record right behind them.
constexpr std::size_t kHeaderLength = 545;
// Records written to the table file per write while building it.
constexpr std::int64_t kRecordsPerWrite = 4096;

// Read once, by the Catalogue constructor; 0 reserves nothing.
std::int64_t room_for_appends = 0;

template <std::size_t Capacity>
void Assign(app::ShortText<Capacity>& slot, const std::string& text) {
  slot.assign(text);
}

}  // namespace

// The texts stand in the order of the table's fields and of the SQLite columns; BuildTable and
// BindRow go by position alone. Each row draws from the generator, so equal rows need the same
// seed and the same sequence of calls.
RowTexts RecordTexts(std::int64_t n, std::mt19937& random) {
  static const char* kMotifs[] = {"Hafen",  "Kirche",  "Berge", "Familie", "Markt",
                                  "Strand", "Schloss", "Wald",  "Bahnhof", "Garten"};
  static const char* kPlaces[] = {"Hamburg", "Bremen",    "Kiel",    "Lübeck",
                                  "Husum",   "Flensburg", "Rostock", "Wismar"};
  auto pick = [&](auto& list) { return std::string(list[random() % std::size(list)]); };
  char nr[16];
  std::snprintf(nr, sizeof nr, "F%06lld", static_cast<long long>(random() % 1000000));
  // Days stop at 28 so that every month gives a valid date. The stored form 19870305 is cut up
  // below into 05.03.1987 for the third text.
  char date[16];
  std::snprintf(date, sizeof date, "19%02d%02d%02d", static_cast<int>(60 + random() % 40),
                static_cast<int>(1 + random() % 12), static_cast<int>(1 + random() % 28));
  return {nr,
          date,
          std::string(date).substr(6, 2) + "." + std::string(date).substr(4, 2) + "." +
              std::string(date).substr(0, 4),
          pick(kMotifs) + " " + std::to_string(n % 97),
          platform::Utf8ToCp437(pick(kPlaces)),
          random() % 2 ? "T" : "F",
          random() % 2 ? "Kleinbild 24x36" : "Mittelformat 6x6",
          "Kodachrome 64",
          "1/125",
          "8",
          "M" + std::to_string(random() % 50),
          "L" + std::to_string(random() % 200),
          "N" + std::to_string(random() % 50),
          "K" + std::to_string(random() % 200),
          ""};
}

// Another seed than the stores are built with, so the new rows do not simply repeat the first ones
// there. With ascending_nr the numbers run N0000001, N0000002 and so on; in character order they
// follow every existing number, which begins with F.
std::vector<RowTexts> NewRows(std::int64_t count, bool ascending_nr) {
  std::mt19937 random(2024);
  std::vector<RowTexts> rows;
  rows.reserve(static_cast<std::size_t>(count));
  for (std::int64_t n = 1; n <= count; ++n) {
    rows.push_back(RecordTexts(n, random));
    if (ascending_nr) {
      char nr[24];
      std::snprintf(nr, sizeof nr, "N%07lld", static_cast<long long>(n));
      rows.back()[0] = nr;
    }
  }
  return rows;
}

void FillRecord(const RowTexts& texts, app::CatalogueRecord& record) {
  // Starts from an empty record, so that nothing of the previous row survives in a field not set
  // below.
  record = app::CatalogueRecord{};
  Assign(record.NR, texts[0]);
  // The second text is a date in stored form, which the record holds as display text; the other
  // texts go in unchanged, except FARBE, which turns from T or F into 1 or 0.
  Assign(record.VOM, table::DateTextFromStored(texts[1]));
  Assign(record.DATUM, texts[2]);
  Assign(record.MOTIV, texts[3]);
  Assign(record.ORT, texts[4]);
  record.FARBE = texts[5] == "T" ? 1 : 0;
  Assign(record.FORMAT, texts[6]);
  Assign(record.FILM, texts[7]);
  Assign(record.BELICHT, texts[8]);
  Assign(record.BLENDE, texts[9]);
  Assign(record.FOTOMAG, texts[10]);
  Assign(record.FOTOLAG, texts[11]);
  Assign(record.NEGAMAG, texts[12]);
  Assign(record.NEGALAG, texts[13]);
  Assign(record.VERLIEHEN, texts[14]);
}

void BindRow(sqlite3_stmt* insert, const RowTexts& texts) {
  for (int i = 0; i < 15; ++i) {
    // SQLite counts parameters from 1. SQLITE_TRANSIENT makes it copy the text at once:
    // BuildSqlite passes a temporary row that is gone before sqlite3_step runs.
    sqlite3_bind_text(insert, i + 1, texts[i].c_str(), -1, SQLITE_TRANSIENT);
  }
}

// For statements without which no result would mean anything: a failure ends the whole run with
// exit code 1.
void RunSql(sqlite3* db, const std::string& sql) {
  char* message = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
    std::fprintf(stderr, "sqlite: %s: %s\n", sql.c_str(), message ? message : "?");
    std::exit(1);
  }
}

// Every iteration inserts into a fresh copy, so the database does not grow from one to the next.
// Copying, opening and preparing are untimed; the inserts, the commit, finalising and closing are
// timed. Without one_transaction SQLite commits each row by itself.
void SqliteInsertRows(benchmark::State& state, const std::vector<RowTexts>& rows, bool indexed,
                      bool one_transaction) {
  Catalogue& c = Catalogue::Get();
  for (auto _ : state) {
    sqlite3* db = nullptr;
    sqlite3_stmt* insert = nullptr;
    Untimed(state, [&] {
      // EnterWorkCopy empties the work directory, so the database is copied in after it.
      c.EnterWorkCopy(false);
      c.CopySqliteToWork(indexed);
      sqlite3_open(c.work_sqlite_path().c_str(), &db);
      sqlite3_prepare_v2(db, "INSERT INTO kambri VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)", -1,
                         &insert, nullptr);
    });
    if (one_transaction) RunSql(db, "BEGIN");
    for (const RowTexts& row : rows) {
      BindRow(insert, row);
      const int rc = sqlite3_step(insert);
      // A statement that has been stepped must be reset before the next row can be bound to it.
      sqlite3_reset(insert);
      if (rc != SQLITE_DONE) {
        ReportError(state, "INSERT failed");
        break;
      }
    }
    if (one_transaction) RunSql(db, "COMMIT");
    sqlite3_finalize(insert);
    sqlite3_close(db);
    Untimed(state, [&] { c.LeaveWorkCopy(); });
    // After an error the library requires the loop to be left by hand; the cleanup above has run
    // by then.
    if (state.error_occurred()) break;
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(rows.size()));
}

void SelectAllRows(benchmark::State& state, sqlite3* db, const char* sql, std::int64_t expected) {
  sqlite3_stmt* select = nullptr;
  sqlite3_prepare_v2(db, sql, -1, &select, nullptr);
  for (auto _ : state) {
    std::int64_t seen = 0;
    while (sqlite3_step(select) == SQLITE_ROW) {
      for (int col = 0; col < sqlite3_column_count(select); ++col) {
        // Fetching each column as text makes SQLite deliver the values, and DoNotOptimize keeps
        // the compiler from dropping the calls.
        benchmark::DoNotOptimize(sqlite3_column_text(select, col));
      }
      ++seen;
    }
    sqlite3_reset(select);
    // A wrong count means that the query did other work than the one it is compared with, so its
    // time is thrown away.
    if (seen != expected) {
      ReportError(state, "sqlite saw a wrong row count");
      break;
    }
  }
  sqlite3_finalize(select);
  state.SetItemsProcessed(state.iterations() * expected);
}

// Built on the first call and destroyed at program exit, which removes the temporary directory.
Catalogue& Catalogue::Get() {
  static Catalogue catalogue;
  return catalogue;
}

// Takes effect only before the first Get, since the constructor fixes the number of records.
void Catalogue::LeaveRoomForAppends(std::int64_t appends) {
  room_for_appends = appends;
}

Catalogue::Catalogue() {
  const char* n = std::getenv("KAMBRI_BENCH_RECORDS");
  records_ = n ? std::atoll(n) : 100000;
  // The indexes hold at most kMaxIndexedRecords, so a benchmark that appends 1000 records must
  // start at least 1000 below that.
  if (room_for_appends > 0) records_ = std::min(records_, kMaxIndexedRecords - room_for_appends);
  std::string pattern = (std::filesystem::temp_directory_path() / "kambri-bench.XXXXXX").string();
  // mkdtemp writes the name it chose over the X's of pattern.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary directory");
  dir_ = pattern;
  std::filesystem::current_path(dir_);
  platform_ =
      std::make_unique<platform::MemoryPlatform>(platform::MemoryOptions{.host_files = true});
  platform::Install(platform_.get());
  support::StartErrorServices();
  // With halting off, a failure stays in support::ErrorResult, where the methods below look for it
  // and throw.
  support::DisableErrorHalt();
  table::StartTableEngine();
  ndx::StartIndexEngine();
  BuildTable();
  BuildSqlite();
}

Catalogue::~Catalogue() {
  // Uninstalled first, because platform_ is destroyed along with this object; the directory is
  // left before it is deleted.
  platform::Install(nullptr);
  std::filesystem::current_path("/");
  std::filesystem::remove_all(dir_);
}

// The engine creates the empty table, then the records are written straight into the file, past
// the engine. That leaves the record count in the header and the layout of each record to this
// method.
void Catalogue::BuildTable() {
  app::CreateCatalogue(app::kCatalogueName);
  const std::vector<table::FieldDesc> fields = app::CatalogueFields();
  std::string header(kHeaderLength, '\0');
  std::FILE* f = std::fopen(dbf_path().c_str(), "r+b");
  if (!f || std::fread(header.data(), 1, header.size(), f) != header.size()) {
    throw std::runtime_error("cannot read the new catalogue");
  }
  // The record count lies in bytes 4 to 7, lowest byte first: 100000 is 0x186A0 and becomes A0 86
  // 01 00.
  for (int i = 0; i < 4; ++i) header[4 + i] = static_cast<char>((records_ >> (8 * i)) & 0xFF);
  // Goes back to overwrite the header; a stream also has to be repositioned between reading and
  // writing.
  std::rewind(f);
  std::fwrite(header.data(), 1, header.size(), f);
  std::mt19937 random(1988);
  std::string chunk;
  for (std::int64_t n = 1; n <= records_; ++n) {
    const RowTexts texts = RecordTexts(n, random);
    // The leading blank marks the record as not deleted.
    chunk += ' ';
    for (std::size_t i = 0; i < fields.size(); ++i) {
      // Memo fields and fields without a text stay blank; resize then pads or cuts each value to
      // its exact width, as one byte too many would shift all that follows.
      std::string value = i < texts.size() && fields[i].Type != 'M' ? texts[i] : "";
      value.resize(fields[i].Length, ' ');
      chunk += value;
    }
    if (n % kRecordsPerWrite == 0 || n == records_) {
      std::fwrite(chunk.data(), 1, chunk.size(), f);
      chunk.clear();
    }
  }
  // The end-of-file mark of a DBF file.
  std::fputc(0x1A, f);
  std::fclose(f);
  static_assert(kRecordLength == 308);
}

void Catalogue::BuildSqlite() {
  sqlite3* db = nullptr;
  sqlite3_open((dir_ + "/kambri.sqlite").c_str(), &db);
  RunSql(db,
         "CREATE TABLE kambri (nr TEXT, vom TEXT, datum TEXT, motiv TEXT, ort TEXT, "
         "farbe TEXT, format TEXT, film TEXT, belicht TEXT, blende TEXT, fotomag TEXT, "
         "fotolag TEXT, negamag TEXT, negalag TEXT, verliehen TEXT)");
  RunSql(db, "BEGIN");
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO kambri VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)", -1, &insert,
                     nullptr);
  // The same seed and order as in BuildTable, so that both stores hold the same rows.
  std::mt19937 random(1988);
  for (std::int64_t n = 1; n <= records_; ++n) {
    BindRow(insert, RecordTexts(n, random));
    sqlite3_step(insert);
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  RunSql(db, "COMMIT");
  sqlite3_close(db);
}

void Catalogue::EnsureIndexes() {
  if (indexes_built_) return;
  // The index files belong beside the originals, where EnterWorkCopy picks them up, so a work copy
  // still in force is left first.
  LeaveWorkCopy();
  OpenInEngine();
  for (int order = 1; order <= app::kSortOrders; ++order) {
    // Orders 1 to 5 go to KAMBRI0 to KAMBRI4.
    ndx::MakeIndex(app::CatalogueKeyFunction(order), "KAMBRI" + std::to_string(order - 1));
    if (support::ErrorResult != 0) {
      // Saved before closing, which may change the error state.
      const std::string context = support::ErrorContext;
      CloseInEngine();
      throw std::runtime_error("index build failed: " + context);
    }
  }
  CloseInEngine();
  indexes_built_ = true;
}

// Opens the table of the current directory, the original or the work copy, in work area 1.
void Catalogue::OpenInEngine() const {
  table::Select(1);
  app::UseCatalogue();
  if (support::ErrorResult != 0) throw std::runtime_error("USE failed: " + support::ErrorContext);
}

void Catalogue::CloseInEngine() const {
  table::Select(1);
  table::USE("", nullptr, 0);
}

void Catalogue::OpenIndexes() const {
  app::OpenCatalogueIndexes();
  if (support::ErrorResult != 0) {
    throw std::runtime_error("indexes: " + std::to_string(support::ErrorResult) + " " +
                             support::ErrorContext);
  }
}

sqlite3* Catalogue::OpenSqlite() const {
  sqlite3* db = nullptr;
  sqlite3_open((dir_ + "/kambri.sqlite").c_str(), &db);
  return db;
}

// The indexes go into a second file, so that kambri.sqlite stays without any. It is built once per
// run; the caller closes the connection returned.
sqlite3* Catalogue::OpenIndexedSqlite() {
  const std::string path = dir_ + "/kambri5.sqlite";
  if (!indexed_sqlite_built_) {
    std::filesystem::copy_file(dir_ + "/kambri.sqlite", path,
                               std::filesystem::copy_options::overwrite_existing);
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    for (int i = 0; i < 5; ++i) {
      RunSql(db, "CREATE INDEX key" + std::to_string(i + 1) + " ON kambri(" + kSqliteKeys[i] + ")");
    }
    sqlite3_close(db);
    indexed_sqlite_built_ = true;
  }
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  return db;
}

void Catalogue::EnterWorkCopy(bool with_indexes) {
  // Comes first, since building the indexes switches back to the original directory.
  if (with_indexes) EnsureIndexes();
  namespace fs = std::filesystem;
  // The current directory may be the old work directory, which is about to be deleted.
  LeaveWorkCopy();
  fs::remove_all(work_dir());
  fs::create_directory(work_dir());
  for (const fs::directory_entry& entry : fs::directory_iterator(dir_)) {
    const std::string name = entry.path().filename().string();
    const bool table_file = name == "KAMBRI.DBF" || name == "KAMBRI.DBT";
    // Matches names such as KAMBRI3.IND: eleven characters, any one character between KAMBRI and
    // the extension.
    const bool index_file =
        name.size() == 11 && name.rfind("KAMBRI", 0) == 0 && name.substr(7) == ".IND";
    if (table_file || (with_indexes && index_file)) {
      fs::copy_file(entry.path(), work_dir() + "/" + name);
    }
  }
  fs::current_path(work_dir());
}

void Catalogue::LeaveWorkCopy() const {
  // Only changes directory; the copied files stay until the next EnterWorkCopy or the end of the
  // run.
  std::filesystem::current_path(dir_);
}

void Catalogue::CopySqliteToWork(bool indexed) {
  // Opened and closed again just to have the indexed file built before it is copied.
  if (indexed) sqlite3_close(OpenIndexedSqlite());
  std::filesystem::copy_file(dir_ + (indexed ? "/kambri5.sqlite" : "/kambri.sqlite"),
                             work_sqlite_path(), std::filesystem::copy_options::overwrite_existing);
}

void ReportError(benchmark::State& state, const char* message) {
  // The first error keeps its message; later ones are dropped.
  if (!state.error_occurred()) state.SkipWithError(message);
}

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
  // Under the function name alone too, so that a ratio need not spell out
  // the iteration count or the time unit. Of a repeated benchmark the best
  // repetition counts (its "min" statistic, reported after the runs).
  for (const Run& run : runs) {
    if (run.run_type == Run::RT_Aggregate && run.aggregate_name != kBestOfRepetitions) continue;
    const std::string& args = run.run_name.args;
    // A function Find with argument 1000 is stored as Find/1000 and as Find; under the bare name
    // the last reported run wins. Times are per iteration in the benchmark's own unit, so two
    // compared benchmarks must use the same one.
    times_[run.run_name.function_name + (args.empty() ? "" : "/" + args)] =
        run.GetAdjustedRealTime();
    times_[run.run_name.function_name] = run.GetAdjustedRealTime();
  }
  ConsoleReporter::ReportRuns(runs);
}

void RatioReporter::PrintRatio(const std::string& name, const std::string& baseline) const {
  const auto a = times_.find(name);
  const auto b = times_.find(baseline);
  // A benchmark left out by a filter has no time, and its ratio is skipped. Otherwise 30 against a
  // baseline of 12 prints 2.50: above 1 means slower than the baseline.
  if (a == times_.end() || b == times_.end() || b->second <= 0) return;
  std::printf("ratio %s / %s = %.2f\n", name.c_str(), baseline.c_str(), a->second / b->second);
}

int RunBenchmarks(int argc, char** argv, void (*print_ratios)(const RatioReporter&)) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // This Get builds the stores, so that no benchmark is charged for it; wrong arguments have ended
  // the run before.
  std::printf("catalogue: %lld records\n", static_cast<long long>(Catalogue::Get().records()));
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  print_ratios(reporter);
  benchmark::Shutdown();
  return 0;
}

}  // namespace bench
