// kambri-tool check on a catalogue whose header counts fewer records than
// the file holds (an import killed before its close), and export of it:
// both only read, and only check --repair puts the right count in.
#include <gtest/gtest.h>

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

}  // namespace
