// kambri-tool check on a catalogue whose index an earlier version's key
// maintenance let grow deep: check reports it and writes nothing, --repair
// builds it anew.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

#include "app/catalogue_table.h"
#include "index/chain_file.h"
#include "platform/memory_platform.h"
#include "support/support.h"
#include "table/table.h"
#include "tool_fixture.h"
#include "tools/check_command.h"
#include "tools/csv_import.h"

namespace {

// Prepares a catalogue of 30 records that is sound except for the shape of one index, so a finding
// can only come from that index's depth.
class CheckDeepIndexTest : public tools_test::ToolTest {
 protected:
  CheckDeepIndexTest() {
    support::DisableErrorHalt();
    app::CreateCatalogue(app::kCatalogueName);
    std::string csv = "NR,MOTIV,ORT\n";
    for (int n = 1; n <= 30; ++n) csv += "A" + std::to_string(n) + ",Motiv,Ort\n";
    std::istringstream in(csv);
    std::ostringstream messages;
    EXPECT_EQ(tools::ImportTable(app::kCatalogueName, in, messages), 0) << messages.str();
    table::CloseDatabases();
    // The databases are closed first, so the index is complete when it is read and no open table
    // works on the file being replaced.
    files().Put("KAMBRI3.IND", index_test::AsChain(files().Get("KAMBRI3.IND")));
  }
};

TEST_F(CheckDeepIndexTest, CheckReportsTheDepthAndRepairBuildsTheIndexAnew) {
  const auto before = AllFiles();
  std::ostringstream findings;
  EXPECT_EQ(tools::CheckCommand({}, findings), 1);
  // Thirty levels for thirty records: the tree has degenerated to one level per key.
  EXPECT_NE(findings.str().find("KAMBRI3.IND: Baum zu tief (30 Ebenen), --repair baut neu auf\n"),
            std::string::npos)
      << findings.str();
  // Comparing all files shows that a check without --repair leaves every byte alone.
  EXPECT_EQ(AllFiles(), before);

  std::ostringstream repaired;
  EXPECT_EQ(tools::CheckCommand({"--repair"}, repaired), 0) << repaired.str();
  // A second, plain check proves that the repair reached the files.
  std::ostringstream again;
  EXPECT_EQ(tools::CheckCommand({}, again), 0);
  EXPECT_EQ(again.str(), "Katalog in Ordnung\n");
}

}  // namespace
