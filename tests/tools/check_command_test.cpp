// kambri-tool check on a catalogue whose header counts fewer records than
// the file holds (an import killed before its close), and export of it:
// both only read, and only check --repair puts the right count in; and
// check on a catalogue of more records than its keys can number.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "app/catalogue_table.h"
#include "platform/memory_platform.h"
#include "support/support.h"
#include "table/table.h"
#include "tool_fixture.h"
#include "tools/check_command.h"
#include "tools/csv_export.h"
#include "tools/csv_import.h"

namespace {

constexpr int kRecords = 30;

class CheckCommandTest : public tools_test::ToolTest {
 protected:
  CheckCommandTest() {
    support::DisableErrorHalt();
    app::CreateCatalogue(app::kCatalogueName);
    std::string csv = "NR,MOTIV,ORT\n";
    for (int n = 1; n <= kRecords; ++n) {
      csv += "A" + std::to_string(n) + ",Motiv " + std::to_string(n) + ",Ort\n";
    }
    std::istringstream in(csv);
    std::ostringstream messages;
    EXPECT_EQ(tools::ImportTable(app::kCatalogueName, in, messages), 0) << messages.str();
    table::CloseDatabases();
    // The header as a killed import leaves it: the count of before, no
    // end marker.
    std::string table = files().Get(app::kCatalogueFile);
    table.pop_back();
    table[4] = 20;
    files().Put(app::kCatalogueFile, table);
  }

  unsigned HeaderCount() { return static_cast<unsigned char>(files().Get(app::kCatalogueFile)[4]); }
};

TEST_F(CheckCommandTest, CheckReportsTheHeaderCountAndOnlyRepairMendsIt) {
  const auto before = AllFiles();
  std::ostringstream findings;
  EXPECT_EQ(tools::CheckCommand({}, findings), 1);
  EXPECT_NE(findings.str().find("KAMBRI.DBF: Kopf zählt 20 Datensätze, die Datei enthält 30\n"),
            std::string::npos)
      << findings.str();
  EXPECT_EQ(AllFiles(), before);

  std::ostringstream repaired;
  EXPECT_EQ(tools::CheckCommand({"--repair"}, repaired), 0) << repaired.str();
  EXPECT_NE(repaired.str().find("KAMBRI.DBF: Datensatzzahl im Kopf berichtigt\n"),
            std::string::npos)
      << repaired.str();
  const std::string table = files().Get(app::kCatalogueFile);
  EXPECT_EQ(HeaderCount(), unsigned{kRecords});
  EXPECT_EQ(table.back(), '\x1A');
  EXPECT_EQ(table.size(), before.at(app::kCatalogueFile).size() + 1);

  std::ostringstream again;
  EXPECT_EQ(tools::CheckCommand({}, again), 0);
  EXPECT_EQ(again.str(), "Katalog in Ordnung\n");
}

TEST_F(CheckCommandTest, ExportOnlyReads) {
  const auto before = AllFiles();
  std::ostringstream csv, messages;
  EXPECT_EQ(tools::ExportTable(app::kCatalogueName, {}, csv, messages), 0) << messages.str();
  EXPECT_NE(csv.str().find("A30,"), std::string::npos);
  EXPECT_EQ(AllFiles(), before);
}

// A table of more records than the keys can number gets its count in
// German style, and nothing else is checked. The records are a hole in a
// real file: its size is all the count is taken from.
TEST(CheckTooLargeTest, TheCountOfATooLargeCatalogueIsGroupedInThousands) {
  constexpr std::int64_t kRecordsPast = 1'000'000;
  constexpr std::int64_t kHeaderBytes = 545, kRecordBytes = 308;
  tools_test::HostCatalogue catalogue;
  ASSERT_FALSE(catalogue.dir.path().empty());
  ASSERT_EQ(support::ErrorResult, 0) << support::ErrorContext;
  table::CloseDatabases();
  {
    std::fstream table(app::kCatalogueFile, std::ios::in | std::ios::out | std::ios::binary);
    table.seekp(4);
    for (int i = 0; i < 4; ++i) table.put(static_cast<char>((kRecordsPast >> (8 * i)) & 0xFF));
  }
  const auto size = static_cast<std::uintmax_t>(kHeaderBytes + kRecordsPast * kRecordBytes);
  std::filesystem::resize_file(app::kCatalogueFile, size);

  std::ostringstream findings;
  EXPECT_EQ(tools::CheckCommand({}, findings), 1);
  EXPECT_EQ(findings.str(),
            "KAMBRI.DBF: 1.000.000 Datensätze, der Katalog hält höchstens 999.999; "
            "Indexdateien nicht geprüft\n");
  EXPECT_EQ(std::filesystem::file_size(app::kCatalogueFile), size);
  table::EngineHooks = {};
}

}  // namespace
