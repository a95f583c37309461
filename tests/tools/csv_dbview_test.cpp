// A CSV of 1,000 catalogue rows with umlauts imported into a real
// catalogue directory: another dBASE III reader (the Debian tool dbview)
// reads the values that were imported, the five indexes check out, and
// exporting again gives the same CSV. A missing dbview fails the test.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/catalogue_table.h"
#include "platform/cp437.h"
#include "platform/host_command.h"
#include "platform/memory_platform.h"
#include "support/support.h"
#include "table/table.h"
#include "tool_fixture.h"
#include "tools/check_command.h"
#include "tools/csv_export.h"
#include "tools/csv_import.h"

namespace {

constexpr int kRows = 1000;
constexpr const char* kPlaces[] = {"Köln", "Düsseldorf", "München", "Gießen", "Öhringen"};

// One catalogue row as export writes it: the 16 fields in table order.
std::vector<std::string> Row(int n) {
  const std::string number = std::to_string(n);
  return {"F" + number,
          "2024-" + std::string(n % 12 < 9 ? "0" : "") + std::to_string(n % 12 + 1) + "-15",
          std::to_string(n % 28 + 1) + ".05.19" + std::to_string(50 + n % 50),
          "Straße Nr. " + number + ", \"Übersicht\"",
          kPlaces[n % 5],
          n % 3 == 0 ? "T" : "F",
          n % 2 == 0 ? "Dia 24x36" : "Foto 9x13",
          "Agfa",
          "1/" + std::to_string(60 + n % 3 * 60),
          "8",
          "M" + std::to_string(n % 7),
          "FACH " + std::to_string(n % 4),
          "",
          "",
          n % 10 == 0 ? "Tante Käthe; bis Ostern" : "",
          ""};
}

std::string CsvLine(const std::vector<std::string>& values) {
  std::string line;
  for (const std::string& value : values) {
    if (!line.empty()) line += ',';
    if (value.find_first_of(",\"") == std::string::npos) {
      line += value;
      continue;
    }
    line += '"';
    for (const char c : value) line += c == '"' ? std::string("\"\"") : std::string(1, c);
    line += '"';
  }
  return line + "\r\n";
}

// The row as dbview shows it: trimmed texts, dates as YYYYMMDD, '|' between.
std::string DbviewLine(std::vector<std::string> values) {
  std::string line;
  for (std::size_t i = 0; i < values.size(); ++i) {
    std::string value = values[i];
    if (i == 1) std::erase(value, '-');
    line += value + "|";
  }
  return line + "\n";
}

TEST(CsvDbviewTest, ImportedCatalogueReadsTheSameInDbviewAndExportsTheSameCsv) {
  std::string ignored;
  ASSERT_TRUE(platform::RunCommand("command -v dbview", ignored))
      << "dbview is missing (Debian package dbview)";
  tools_test::HostCatalogue catalogue;
  ASSERT_FALSE(catalogue.dir.path().empty());
  ASSERT_EQ(support::ErrorResult, 0) << support::ErrorContext;

  std::string csv =
      CsvLine({"NR", "VOM", "DATUM", "MOTIV", "ORT", "FARBE", "FORMAT", "FILM", "BELICHT", "BLENDE",
               "FOTOMAG", "FOTOLAG", "NEGAMAG", "NEGALAG", "VERLIEHEN", "NOTIZ"});
  std::string shown;
  for (int n = 1; n <= kRows; ++n) {
    csv += CsvLine(Row(n));
    shown += DbviewLine(Row(n));
  }
  std::istringstream in(csv);
  std::ostringstream messages;
  ASSERT_EQ(tools::ImportTable("KAMBRI", in, messages), 0) << messages.str();
  table::CloseDatabases();

  std::string rows;
  ASSERT_TRUE(platform::RunCommand("dbview -b -t -d '|' KAMBRI.DBF", rows)) << rows;
  EXPECT_EQ(platform::Cp437ToUtf8(rows), shown);

  std::ostringstream findings;
  EXPECT_EQ(tools::CheckCommand({}, findings), 0) << findings.str();

  std::ostringstream out;
  ASSERT_EQ(tools::ExportTable("KAMBRI", {}, out, messages), 0) << messages.str();
  EXPECT_EQ(out.str(), csv);
  table::CloseDatabases();
  table::EngineHooks = {};
}

}  // namespace
