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
#include "tools/check_command.h"
#include "tools/csv_import.h"

namespace {

class CheckDeepIndexTest : public ::testing::Test {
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
    files().Put("KAMBRI3.IND", index_test::AsChain(files().Get("KAMBRI3.IND")));
  }
  ~CheckDeepIndexTest() override {
    table::CloseDatabases();
    table::EngineHooks = {};
    support::FourDigitYears = false;
    support::ErrorResult = 0;
  }

  platform::MemoryFileSystem& files() { return platform_.memory_files(); }
  std::map<std::string, std::string> AllFiles() {
    std::map<std::string, std::string> all;
    for (const std::string& name : files().Names()) all[name] = files().Get(name);
    return all;
  }

  platform::MemoryPlatform platform_;
  platform::ScopedPlatform scoped_{platform_};
};

TEST_F(CheckDeepIndexTest, CheckReportsTheDepthAndRepairBuildsTheIndexAnew) {
  const auto before = AllFiles();
  std::ostringstream findings;
  EXPECT_EQ(tools::CheckCommand({}, findings), 1);
  EXPECT_NE(findings.str().find("KAMBRI3.IND: Baum zu tief (30 Ebenen), --repair baut neu auf\n"),
            std::string::npos)
      << findings.str();
  EXPECT_EQ(AllFiles(), before);

  std::ostringstream repaired;
  EXPECT_EQ(tools::CheckCommand({"--repair"}, repaired), 0) << repaired.str();
  std::ostringstream again;
  EXPECT_EQ(tools::CheckCommand({}, again), 0);
  EXPECT_EQ(again.str(), "Katalog in Ordnung\n");
}

}  // namespace
