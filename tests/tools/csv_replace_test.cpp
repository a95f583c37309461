// import --replace: the catalogue holds exactly the CSV's rows afterwards,
// or, on any failure, exactly what it held before; a program stopped at any
// moment of the switch leaves one of the two, whole.
#include "tools/csv_replace.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/catalogue_table.h"
#include "platform/memory_platform.h"
#include "support/support.h"
#include "table/table.h"
#include "tools/check_command.h"
#include "tools/csv_export.h"
#include "tools/csv_import.h"
#include "tools/csv_tables.h"

namespace {

using Files = std::map<std::string, std::string>;

constexpr char kOldRows[] =
    "NR,MOTIV,NOTIZ\n"
    "A1,Hafen,Schiffe\n"
    "A2,Dom,\"Türme\nund Glocken\"\n"
    "A3,Markt,\n";
// The export header of the catalogue, as the rows below are compared.
constexpr char kHeader[] =
    "NR,VOM,DATUM,MOTIV,ORT,FARBE,FORMAT,FILM,BELICHT,BLENDE,FOTOMAG,FOTOLAG,NEGAMAG,NEGALAG,"
    "VERLIEHEN,NOTIZ\r\n";

class CsvReplaceTest : public ::testing::Test {
 protected:
  CsvReplaceTest() { support::DisableErrorHalt(); }
  ~CsvReplaceTest() override { Reset(); }

  void Reset() {
    table::CloseDatabases();
    table::EngineHooks = {};
    support::FourDigitYears = false;
    support::ErrorResult = 0;
  }

  platform::MemoryFileSystem& files() { return platform_.memory_files(); }

  Files Take() {
    Files taken;
    for (const std::string& name : files().Names()) taken[name] = files().Get(name);
    return taken;
  }
  void Restore(const Files& taken) {
    for (const std::string& name : files().Names()) files().Delete(name);
    for (const auto& [name, bytes] : taken) files().Put(name, bytes);
  }

  // The old catalogue: three records with notes, A2 marked deleted.
  Files OldCatalogue() {
    std::istringstream in(kOldRows);
    std::ostringstream messages;
    EXPECT_EQ(tools::ImportTable(app::kCatalogueFile, in, messages), 0) << messages.str();
    table::CloseDatabases();
    std::string dbf = files().Get(app::kCatalogueFile);
    const std::size_t header = static_cast<unsigned char>(dbf[8]) | dbf[9] << 8;
    const std::size_t length = static_cast<unsigned char>(dbf[10]) | dbf[11] << 8;
    dbf[header + length] = '*';
    files().Put(app::kCatalogueFile, dbf);
    Reset();
    return Take();
  }

  int Replace(const std::string& csv, bool skip_bad = false) {
    std::istringstream in(csv);
    messages_.str("");
    const int result = tools::ReplaceCatalogue(app::kCatalogueFile, in, messages_, {}, skip_bad);
    Reset();
    return result;
  }

  // Every record, deleted ones marked "*", as CSV rows.
  std::string Rows() {
    std::ostringstream out, messages;
    EXPECT_EQ(tools::ExportTable(app::kCatalogueFile, {.include_deleted = true}, out, messages), 0)
        << messages.str();
    Reset();
    return out.str().substr(std::string(kHeader).size());
  }

  int Check() {
    std::ostringstream findings;
    const int result = tools::CheckCommand({}, findings);
    Reset();
    return result;
  }

  platform::MemoryPlatform platform_;
  platform::ScopedPlatform scoped_{platform_};
  std::ostringstream messages_;
};

constexpr char kNewCsv[] =
    "NR;MOTIV;FOTOMAG;NOTIZ\n"
    "b1;Kirche;fach ä;Neue Notiz\n"
    "B2;Mühle;;\n";
constexpr char kNewRows[] =
    "B1,,,Kirche,,F,,,,,FACH Ä,,,,,Neue Notiz\r\n"
    "B2,,,Mühle,,F,,,,,,,,,,\r\n";

TEST_F(CsvReplaceTest, TheCatalogueHoldsExactlyTheRowsOrStaysAsItWas) {
  const struct {
    const char* name;
    std::string csv;
    bool skip_bad;
    int exit_code;
    std::string rows;  // empty: the old catalogue, byte for byte
  } kCases[] = {
      {"every row taken", kNewCsv, false, 0, kNewRows},
      {"a refused row", std::string(kNewCsv) + "C3,Zu lang: " + std::string(60, 'x') + ",,\n",
       false, 2, ""},
      {"a refused row skipped", std::string(kNewCsv) + "C3;" + std::string(60, 'x') + ";;\n", true,
       1, kNewRows},
      {"a line not UTF-8", std::string(kNewCsv) + "C3;M\xFChle;;\n", false, 2, ""},
      {"no header", "", false, 2, ""},
      {"an unknown column", "NR;WAS\nA1;x\n", false, 2, ""},
      {"no rows at all", "NR\n", false, 0, "\r\n"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    Restore({});
    const Files old = OldCatalogue();
    EXPECT_EQ(Replace(c.csv, c.skip_bad), c.exit_code) << messages_.str();
    if (c.rows.empty()) {
      EXPECT_EQ(Take(), old);
      continue;
    }
    EXPECT_EQ(Rows(), c.rows == "\r\n" ? "" : c.rows);
    EXPECT_EQ(Check(), 0);
    for (const std::string& name : files().Names()) {
      EXPECT_EQ(name.find("$R"), std::string::npos) << name;
    }
  }
}

// While another program holds the catalogue nothing is replaced.
TEST_F(CsvReplaceTest, RefusedWhileTheCatalogueIsOpen) {
  const Files old = OldCatalogue();
  platform::FileHandle held = platform::kNoHandle;
  ASSERT_EQ(files().Open(app::kCatalogueFile, platform::Access::kReadWrite,
                         platform::Share::kExclusive, held),
            0);
  EXPECT_EQ(Replace(kNewCsv), 2);
  EXPECT_NE(messages_.str().find("Katalog nicht ersetzt."), std::string::npos) << messages_.str();
  files().Close(held);
  EXPECT_EQ(Take(), old);
}

// A write that fails anywhere (a full disk) leaves the old catalogue or
// the new one, never a mixture, and says so.
TEST_F(CsvReplaceTest, AFailedWriteAnywhereLeavesOneCatalogueWhole) {
  const Files old = OldCatalogue();
  for (int countdown = 0;; ++countdown) {
    SCOPED_TRACE(countdown);
    Restore(old);
    files().FailWriteAfter(countdown, platform::FaultKind::kDiskFull);
    const int result = Replace(kNewCsv);
    files().ClearFaults();
    if (result == 0) break;
    EXPECT_EQ(result, 2);
    std::ostringstream messages;
    ASSERT_TRUE(tools::UseTableForCsv(app::kCatalogueFile, false, messages)) << messages.str();
    tools::CloseTableForCsv(messages);
    Reset();
    const std::string rows = Rows();
    EXPECT_TRUE(rows == kNewRows || Take() == old) << rows;
    ASSERT_LT(countdown, 500);
  }
}

// Killed after any change of the file system: the next use of the
// catalogue finds the old one or the new one, whole, and nothing of the
// switch left behind.
TEST_F(CsvReplaceTest, EveryKillPointLeavesOneCatalogueWhole) {
  const Files old = OldCatalogue();
  Restore(old);
  const std::string old_rows = Rows();
  int total = 0;
  files().SetChangeHook([&] { ++total; });
  ASSERT_EQ(Replace(kNewCsv), 0) << messages_.str();
  files().SetChangeHook(nullptr);
  ASSERT_GE(total, 20);

  std::set<std::string> seen;
  for (int point = 0; point <= total; ++point) {
    SCOPED_TRACE("killed after change " + std::to_string(point) + " of " + std::to_string(total));
    Restore(old);
    Files killed = old;
    int changes = 0;
    files().SetChangeHook([&] {
      if (++changes == point) killed = Take();
    });
    Replace(kNewCsv);
    files().SetChangeHook(nullptr);
    if (point == total) killed = Take();
    Restore(killed);
    std::ostringstream messages;
    ASSERT_TRUE(tools::UseTableForCsv(app::kCatalogueFile, false, messages)) << messages.str();
    tools::CloseTableForCsv(messages);
    Reset();
    const std::string rows = Rows();
    EXPECT_TRUE(rows == old_rows || rows == kNewRows) << rows;
    seen.insert(rows);
    EXPECT_EQ(Check(), 0);
    for (const std::string& name : files().Names()) {
      EXPECT_EQ(name.find("$R"), std::string::npos) << name << " was left behind";
    }
  }
  EXPECT_EQ(seen.size(), 2u);
}

}  // namespace
