#include "bench/bench_catalogue.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <stdexcept>

#include "app/catalogue_table.h"
#include "support/support.h"
#include "table/table.h"

namespace bench {
namespace {

constexpr int kRecordLength = 308;

// Field texts of one record, in table order, without the memo field.
std::vector<std::string> RecordTexts(std::int64_t n, std::mt19937& random) {
  static const char* kMotifs[] = {"Hafen",  "Kirche",  "Berge", "Familie", "Markt",
                                  "Strand", "Schloss", "Wald",  "Bahnhof", "Garten"};
  static const char* kPlaces[] = {"Hamburg", "Bremen",    "Kiel",    "Lübeck",
                                  "Husum",   "Flensburg", "Rostock", "Wismar"};
  auto pick = [&](auto& list) { return std::string(list[random() % std::size(list)]); };
  char nr[16];
  std::snprintf(nr, sizeof nr, "F%06lld", static_cast<long long>(random() % 1000000));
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

}  // namespace

const Catalogue& Catalogue::Get() {
  static Catalogue catalogue;
  return catalogue;
}

Catalogue::Catalogue() {
  const char* n = std::getenv("KAMBRI_BENCH_RECORDS");
  records_ = n ? std::atoll(n) : 100000;
  char pattern[] = "/tmp/kambri-bench.XXXXXX";
  if (!mkdtemp(pattern)) throw std::runtime_error("no temporary directory");
  dir_ = pattern;
  std::filesystem::current_path(dir_);
  platform_ =
      std::make_unique<platform::MemoryPlatform>(platform::MemoryOptions{.host_files = true});
  platform::Install(platform_.get());
  support::StartErrorServices();
  support::DisableErrorHalt();
  table::StartTableEngine();
  BuildTable();
  BuildSqlite();
}

Catalogue::~Catalogue() {
  platform::Install(nullptr);
  std::filesystem::remove_all(dir_);
}

void Catalogue::BuildTable() {
  app::CreateCatalogue(app::kCatalogueName);
  const std::vector<table::FieldDesc> fields = app::CatalogueFields();
  std::string file;
  {
    std::FILE* f = std::fopen(dbf_path().c_str(), "rb");
    file.resize(546);
    if (std::fread(file.data(), 1, file.size(), f) != file.size()) throw std::runtime_error("read");
    std::fclose(f);
  }
  file.pop_back();  // the end marker
  std::mt19937 random(1988);
  std::string record;
  for (std::int64_t n = 1; n <= records_; ++n) {
    record.assign(1, ' ');
    const auto texts = RecordTexts(n, random);
    for (std::size_t i = 0; i < fields.size(); ++i) {
      std::string value = i < texts.size() ? texts[i] : "";
      if (fields[i].Type == 'M') value = "";
      value.resize(fields[i].Length, ' ');
      record += value;
    }
    file += record;
  }
  file += '\x1A';
  for (int i = 0; i < 4; ++i) file[4 + i] = static_cast<char>((records_ >> (8 * i)) & 0xFF);
  std::FILE* f = std::fopen(dbf_path().c_str(), "wb");
  std::fwrite(file.data(), 1, file.size(), f);
  std::fclose(f);
  static_assert(kRecordLength == 308);
}

void Catalogue::BuildSqlite() {
  sqlite3* db = nullptr;
  sqlite3_open((dir_ + "/kambri.sqlite").c_str(), &db);
  sqlite3_exec(db,
               "CREATE TABLE kambri (nr TEXT, vom TEXT, datum TEXT, motiv TEXT, ort TEXT, "
               "farbe TEXT, format TEXT, film TEXT, belicht TEXT, blende TEXT, fotomag TEXT, "
               "fotolag TEXT, negamag TEXT, negalag TEXT, verliehen TEXT)",
               nullptr, nullptr, nullptr);
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO kambri VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)", -1, &insert,
                     nullptr);
  std::mt19937 random(1988);
  for (std::int64_t n = 1; n <= records_; ++n) {
    const auto texts = RecordTexts(n, random);
    for (int i = 0; i < 15; ++i) {
      sqlite3_bind_text(insert, i + 1, texts[i].c_str(), -1, SQLITE_TRANSIENT);
    }
    sqlite3_step(insert);
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(db);
}

void Catalogue::OpenInEngine() const {
  table::Select(1);
  table::USE(app::kCatalogueName, nullptr, 0);
  if (support::ErrorResult != 0) throw std::runtime_error("USE failed: " + support::ErrorContext);
}

void Catalogue::CloseInEngine() const {
  table::USE("", nullptr, 0);
}

sqlite3* Catalogue::OpenSqlite() const {
  sqlite3* db = nullptr;
  sqlite3_open((dir_ + "/kambri.sqlite").c_str(), &db);
  return db;
}

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
  for (const Run& run : runs) times_[run.benchmark_name()] = run.GetAdjustedRealTime();
  ConsoleReporter::ReportRuns(runs);
}

void RatioReporter::PrintRatio(const std::string& name, const std::string& baseline) const {
  const auto a = times_.find(name);
  const auto b = times_.find(baseline);
  if (a == times_.end() || b == times_.end() || b->second <= 0) return;
  std::printf("ratio %s / %s = %.2f\n", name.c_str(), baseline.c_str(), a->second / b->second);
}

}  // namespace bench
