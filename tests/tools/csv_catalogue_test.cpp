// Importing into the catalogue keeps its five indexes in step.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/catalogue_keys.h"
#include "app/catalogue_table.h"
#include "platform/memory_platform.h"
#include "support/support.h"
#include "table/table.h"
#include "tool_fixture.h"
#include "tools/check_command.h"
#include "tools/csv_dialect.h"
#include "tools/csv_import.h"

namespace {

class CsvCatalogueTest : public tools_test::ToolTest {
 protected:
};

TEST_F(CsvCatalogueTest, ImportedRecordsAreInEveryIndex) {
  support::DisableErrorHalt();
  app::CreateCatalogue(app::kCatalogueName);
  std::istringstream csv(
      "NR,DATUM,MOTIV,ORT,FORMAT\n"
      "A12,12.05.1987,Hochzeit Müller,Köln,Dia 24x36\n"
      "B7,1990,Straße,Düsseldorf,6x6\n"
      "A3,1975,Hafen,Kiel,Kleinbild\n");
  std::ostringstream messages;
  ASSERT_EQ(tools::ImportTable("KAMBRI", csv, messages), 0) << messages.str();
  table::CloseDatabases();
  for (int n = 0; n < 5; ++n) {
    EXPECT_TRUE(platform_.memory_files().Has("KAMBRI" + std::to_string(n) + ".IND"));
  }

  std::ostringstream findings;
  EXPECT_EQ(tools::CheckCommand({}, findings), 0) << findings.str();
}

// A catalogue named with its directory (with or without ".DBF") keeps the
// indexes beside it in step; none are made where the tool was started.
TEST_F(CsvCatalogueTest, ImportIntoACatalogueElsewhereKeepsItsOwnIndexes) {
  support::DisableErrorHalt();
  auto& files = platform_.memory_files();
  ASSERT_EQ(files.MakeDir("Fotos"), 0);
  ASSERT_EQ(files.ChangeDir("Fotos"), 0);
  app::CreateCatalogue(app::kCatalogueName);
  app::UseCatalogue();
  app::OpenCatalogueIndexes();
  table::CloseDatabases();
  int row = 0;
  for (const char* name : {"Fotos/KAMBRI.DBF", "Fotos/KAMBRI", "Fotos/kambri"}) {
    SCOPED_TRACE(name);
    ASSERT_EQ(files.ChangeDir("\\"), 0);
    std::istringstream csv("NR,MOTIV\nA" + std::to_string(++row) + ",Hafen\n");
    std::ostringstream messages;
    ASSERT_EQ(tools::ImportTable(name, csv, messages), 0) << messages.str();
    table::CloseDatabases();
    ASSERT_EQ(files.ChangeDir("\\"), 0);
    for (int n = 0; n < 5; ++n) {
      EXPECT_FALSE(files.Has("KAMBRI" + std::to_string(n) + ".IND")) << n;
    }
    std::ostringstream findings;
    EXPECT_EQ(tools::CheckCommand({"Fotos"}, findings), 0) << findings.str();
  }
}

// An import into a catalogue whose indexes cannot be made (a full disk)
// reports the error and leaves nothing open: no table buffer outlives the
// command and the platform whose heap budget it came from.
TEST_F(CsvCatalogueTest, ImportWhoseIndexesCannotBeMadeClosesTheCatalogue) {
  support::DisableErrorHalt();
  app::CreateCatalogue(app::kCatalogueName);
  std::istringstream csv("NR\nA12\n");
  std::ostringstream messages;
  platform_.memory_files().FailWriteAfter(0, platform::FaultKind::kDiskFull, true);
  EXPECT_EQ(tools::ImportTable("KAMBRI", csv, messages), 2);
  platform_.memory_files().ClearFaults();
  EXPECT_NE(messages.str().find("Fehler Nr. 101"), std::string::npos) << messages.str();
  table::Select(1);
  EXPECT_EQ(table::CurrentWorkArea(), nullptr);
}

// Many rows against few records: the indexes are built once at the end,
// and each file is what a build of the imported table writes; few rows
// against many records are kept in step one by one. Either way check finds
// the catalogue right.
TEST_F(CsvCatalogueTest, ManyRowsAreIndexedByOneBuildAtTheEnd) {
  support::DisableErrorHalt();
  app::CreateCatalogue(app::kCatalogueName);
  auto& files = platform_.memory_files();
  const auto rows = [](int from, int count) {
    std::string csv = "NR,MOTIV,ORT,FORMAT\n";
    for (int n = from; n < from + count; ++n) {
      csv += "N" + std::to_string(n * 7919 % 5000) + ",Motiv " + std::to_string(n % 13) + ",Ort " +
             std::to_string(n % 3) + ",6x6\n";
    }
    return csv;
  };
  const auto indexes = [&] {
    std::vector<std::string> all;
    for (int n = 0; n < 5; ++n) all.push_back(files.Get("KAMBRI" + std::to_string(n) + ".IND"));
    return all;
  };
  for (const auto& [from, count] : {std::pair{0, 2500}, std::pair{2500, 300}}) {
    std::istringstream csv(rows(from, count));
    std::ostringstream messages;
    ASSERT_EQ(tools::ImportTable("KAMBRI", csv, messages), 0) << messages.str();
    table::CloseDatabases();
    const std::vector<std::string> imported = indexes();
    app::UseCatalogue();
    app::BuildCatalogueIndexes();
    ASSERT_EQ(support::ErrorResult, 0) << support::ErrorContext;
    table::CloseDatabases();
    // 2500 rows into an empty catalogue: built; 300 more: kept in step.
    EXPECT_EQ(imported == indexes(), from == 0) << from;
    files.Put("KAMBRI0.IND", imported[0]);
    std::ostringstream findings;
    EXPECT_EQ(tools::CheckCommand({}, findings), 0) << findings.str();
  }
}

// An import stopped by a full disk keeps what it appended, and says how
// many: the records left in the table are the ones the message counts.
TEST_F(CsvCatalogueTest, AStoppedImportCountsTheRecordsItKept) {
  support::DisableErrorHalt();
  app::CreateCatalogue(app::kCatalogueName);
  std::string rows = "NR,MOTIV\n";
  for (int n = 1; n <= 40; ++n) rows += "A" + std::to_string(n) + ",Hafen\n";
  auto& files = platform_.memory_files();
  const std::string empty_table = files.Get("KAMBRI.DBF");
  for (const int writes : {0, 5, 30, 120}) {
    SCOPED_TRACE(writes);
    files.Put("KAMBRI.DBF", empty_table);
    for (int n = 0; n < 5; ++n) files.Delete("KAMBRI" + std::to_string(n) + ".IND");
    std::istringstream csv(rows);
    std::ostringstream messages;
    files.FailWriteAfter(writes, platform::FaultKind::kDiskFull, true);
    EXPECT_EQ(tools::ImportTable("KAMBRI", csv, messages), 2);
    files.ClearFaults();
    table::CloseDatabases();
    app::UseCatalogue();
    ASSERT_EQ(support::ErrorResult, 0) << support::ErrorContext;
    const std::int32_t kept = table::RecCount();
    table::CloseDatabases();
    const std::string counted =
        tools::RecordCount(kept) + " importiert, 0 Zeilen abgewiesen; die importierten";
    EXPECT_EQ(messages.str().find(counted) != std::string::npos, kept > 0) << messages.str();
  }
}

}  // namespace
