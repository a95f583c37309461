/*
 * Moves through a small photo table and checks the record number, the end flags, the user's record
 * and the error state after each step. A move finds its target in file order or through the index
 * hooks, passes over records hidden by deletion or filter, loads the record and then runs the
 * area's relation step. Past the end, the record number is one more than the count. The tests
 * share the engine's global selection, error variables and hooks, so the order of calls within a
 * test matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_fixture.h"

namespace table_test {
namespace {

using NavigationTest = EngineTest;

// Records 1, 4 and 5 stay visible, so a skip counts visible records, not file positions. The first
// step past record 5 is no error: it lands on number 6 with a blank user record. Only a further
// step forward gives 212.
TEST_F(NavigationTest, HiddenDeletedRecordsAreSkippedBothWays) {
  OpenPhotos(5, {2, 3});
  table::HideDeletedRecords();
  table::GoTop();
  EXPECT_EQ(table::RecNo(), 1);
  table::SKIP(1);
  EXPECT_EQ(table::RecNo(), 4);
  EXPECT_EQ(record_.nr(), 4);
  table::SKIP(-1);
  EXPECT_EQ(table::RecNo(), 1);
  table::GoBottom();
  EXPECT_EQ(table::RecNo(), 5);
  table::SKIP(1);
  EXPECT_EQ(support::ErrorResult, 0);
  EXPECT_EQ(table::RecNo(), 6);
  EXPECT_TRUE(table::dEOF());
  EXPECT_EQ(record_.nr(), 0);
  EXPECT_EQ(record_.name(), std::string(10, ' '));

  table::SKIP(1);
  EXPECT_EQ(support::ErrorResult, 212);
  EXPECT_EQ(support::ErrorContext, "Datenbank \"/FOTOS.DBF\" is past EOF. [SKIP]");
  // From the end position, the first step back reaches 5 and the second 4.
  table::SKIP(-2);
  EXPECT_EQ(table::RecNo(), 4);
  EXPECT_FALSE(table::dEOF());
}

TEST_F(NavigationTest, DeletedRecordsAreVisibleUntilHidden) {
  OpenPhotos(3, {2});
  table::SKIP(1);
  EXPECT_EQ(table::RecNo(), 2);
  EXPECT_TRUE(table::Deleted());
  EXPECT_TRUE(record_.deleted());
}

// Each round starts on a real record, which GO reaches although it is hidden, so the end state
// must come from the move itself. The user record must be blank and not keep the deleted record
// read last.
TEST_F(NavigationTest, NoVisibleRecordEndsPastTheEnd) {
  OpenPhotos(3, {1, 2, 3});
  table::HideDeletedRecords();
  for (auto move : {table::GoTop, table::GoBottom}) {
    table::GO(2);
    move();
    EXPECT_EQ(support::ErrorResult, 0);
    EXPECT_EQ(table::RecNo(), 4);
    EXPECT_TRUE(table::dEOF());
    EXPECT_FALSE(record_.deleted());
    EXPECT_EQ(record_.nr(), 0);
  }
}

// Record 1 is hidden, so the beginning is record 2. A step back that finds nothing visible stays
// there and only sets the flag; the next move forward counts from record 2 and clears it.
TEST_F(NavigationTest, SkipBackFromTheFirstVisibleRecordSetsBof) {
  OpenPhotos(4, {1});
  table::HideDeletedRecords();
  table::GoTop();
  EXPECT_EQ(table::RecNo(), 2);
  EXPECT_FALSE(table::dBOF());
  table::SKIP(-1);
  EXPECT_EQ(table::RecNo(), 2);
  EXPECT_TRUE(table::dBOF());
  table::SKIP(-1);  // already at the beginning: nothing moves
  EXPECT_EQ(table::RecNo(), 2);
  table::SKIP(2);
  EXPECT_EQ(table::RecNo(), 4);
  EXPECT_FALSE(table::dBOF());
}

TEST_F(NavigationTest, FilterHidesRecordsFromEveryMove) {
  OpenPhotos(6);
  // The filter looks at the user's record, so a candidate must be loaded there before the filter
  // is asked. SKIP(2) from record 2 then passes 4 and stops at 6.
  table::Set_Filter_To([this] { return record_.nr() % 2 == 0; });
  table::GoTop();
  EXPECT_EQ(table::RecNo(), 2);
  table::SKIP(2);
  EXPECT_EQ(table::RecNo(), 6);
  table::GoBottom();
  EXPECT_EQ(table::RecNo(), 6);
  table::GO(3);  // GO ignores visibility
  EXPECT_EQ(table::RecNo(), 3);
  table::Set_Filter_To(nullptr);
  table::SKIP(1);
  EXPECT_EQ(table::RecNo(), 4);
}

// Numbers below 1 end up past the end as well, not at the beginning: 0, 6 and -1 all leave record
// number 6 in a table of five.
TEST_F(NavigationTest, GoOutsideTheTableLeavesEofAnd212) {
  OpenPhotos(5, {3});
  for (int n : {0, 6, -1}) {
    SCOPED_TRACE(n);
    table::GO(2);
    table::GO(n);
    EXPECT_EQ(support::ErrorResult, 212);
    // Engine messages are in code page 437 while this source is UTF-8, so the expected text is
    // converted to match its umlaut.
    EXPECT_EQ(support::ErrorContext,
              platform::Utf8ToCp437("Ungültige Datensatznr. = " + std::to_string(n) +
                                    " Datenbank \"/FOTOS.DBF\" [GO]"));
    EXPECT_TRUE(table::dEOF());
    EXPECT_EQ(table::RecNo(), 6);
    EXPECT_EQ(record_.nr(), 2);  // the UserRecord keeps its contents
  }
  table::GO(3);
  EXPECT_EQ(support::ErrorResult, 0);
  EXPECT_TRUE(table::Deleted());
}

// GoTop on an empty table is no error, while SKIP and GO are refused with 212. Both end flags are
// set at once.
TEST_F(NavigationTest, EmptyTableRefusesMoves) {
  OpenPhotos(0);
  table::GoTop();
  EXPECT_EQ(support::ErrorResult, 0);
  table::SKIP(-1);
  EXPECT_EQ(support::ErrorResult, 212);
  EXPECT_EQ(support::ErrorContext, "Datenbank \"/FOTOS.DBF\" ist leer. [SKIP]");
  table::GO(1);
  EXPECT_EQ(support::ErrorResult, 212);
  EXPECT_TRUE(table::dEOF());
  EXPECT_TRUE(table::dBOF());
}

TEST_F(NavigationTest, SkipZeroReadsTheRecordAgainFromDisk) {
  OpenPhotos(3);
  table::GO(2);
  const std::string changed = PhotoImage(42);
  std::size_t written = 0;
  auto& fs = platform_.files();
  // Record n starts at the header length plus n - 1 record lengths, so this is record 2. Writing
  // through the file system leaves the engine's loaded copy stale, and SKIP(0) has to replace it.
  ASSERT_EQ(fs.Seek(Area().File, kPhotoHeaderLength + kPhotoRecordLength), 0);
  ASSERT_EQ(fs.Write(Area().File, changed.data(), changed.size(), written), 0);
  table::SKIP(0);
  EXPECT_EQ(table::RecNo(), 2);
  EXPECT_EQ(record_.nr(), 42);
}

TEST_F(NavigationTest, FailedReadKeepsThePosition) {
  OpenPhotos(3);
  // Reached from record 3, so that record 3 is not read ahead and SKIP
  // reads the file.
  table::GO(3);
  table::GO(2);
  // The very next read fails. Position and buffer must both stay at record 2, so the new number
  // may not be kept before its record has been read.
  files().FailReadAfter(0);
  table::SKIP(1);
  EXPECT_NE(support::ErrorResult, 0);
  EXPECT_EQ(support::ErrorContext, "Datei:  /FOTOS.DBF  [GetDbfRecord]");
  EXPECT_EQ(table::RecNo(), 2);
  EXPECT_EQ(Area().RecordBuffer, PhotoImage(2));
  table::GetDbfRecord(Area(), 9);
  EXPECT_EQ(support::ErrorResult, 212);
  EXPECT_EQ(support::ErrorContext,
            platform::Utf8ToCp437("Ungültige Datensatznr. = 9 (/FOTOS.DBF)  [GetDbfRecord]"));
}

// Hidden record 2 must be read to learn that it is deleted, so two moves make three reads.
TEST_F(NavigationTest, EveryRecordReadAdvancesTheProgressHook) {
  OpenPhotos(4, {2});
  std::vector<std::int32_t> reads;
  table::ProgressHook = [&](std::int32_t n) { reads.push_back(n); };
  table::HideDeletedRecords();
  table::GoTop();
  table::SKIP(1);
  EXPECT_EQ(reads, (std::vector<std::int32_t>{1, 2, 3}));
}

// A controlling index over the records in the order 3, 1, 2.
class IndexedNavigationTest : public EngineTest {
 protected:
  // The table is opened before the hooks are set, so opening it cannot call them.
  void SetUp() override {
    EngineTest::SetUp();
    OpenPhotos(3);
    table::IndexModulePresent = true;
    auto& hooks = table::EngineHooks;
    hooks.IxActive = [] { return true; };
    hooks.IxFirst = [this] { return Key(0); };
    hooks.IxLast = [this] { return Key(2); };
    hooks.IxNext = [this] { return Key(std::min(position_ + 1, 3)); };
    hooks.IxPrev = [this] { return Key(std::max(position_ - 1, -1)); };
    hooks.IxEof = [this] { return position_ == 3; };
    hooks.IxBof = [this] { return position_ == -1; };
    hooks.IxSync = [this] { synced_ = table::RecNo(); };
    hooks.IxRefreshKeys = [this] { ++refreshes_; };
  }

  // Positions -1 and 3 stand for before the first and after the last key, and IxBof and IxEof test
  // for them. position_ keeps such a value while the returned record is clamped to a valid one:
  // position 3 still returns record 2.
  std::int32_t Key(int position) {
    position_ = position;
    static constexpr std::int32_t kOrder[] = {3, 1, 2};
    return kOrder[std::clamp(position, 0, 2)];
  }

  int position_ = 0;
  std::int32_t synced_ = 0;
  int refreshes_ = 0;
};

TEST_F(IndexedNavigationTest, MovesFollowTheIndexOrder) {
  table::GoTop();
  EXPECT_EQ(table::RecNo(), 3);
  table::SKIP(1);
  EXPECT_EQ(table::RecNo(), 1);
  table::SKIP(1);
  EXPECT_EQ(table::RecNo(), 2);
  EXPECT_FALSE(table::dEOF());
  table::SKIP(1);
  EXPECT_TRUE(table::dEOF());
  // The index is told about the end position too, as record 4 of three. The stub only notes the
  // number and leaves position_ alone.
  EXPECT_EQ(synced_, 4);
  table::GoBottom();
  EXPECT_EQ(table::RecNo(), 2);
  table::GO(1);
  EXPECT_EQ(synced_, 1);
  EXPECT_GT(refreshes_, 0);
}

// The relation step runs once record_ holds the new record: SKIP(1) loads number 2, and the step
// takes area 2 to its record 2. It leaves area 2 selected, and the engine selects area 1 again.
TEST_F(NavigationTest, RelationStepRunsAfterEveryMoveAndGuardsItsOwnArea) {
  OpenPhotos(3);
  files().Put("DIAS.DBF", PhotoTable(3, {}));
  PhotoRecord dia;
  table::Select(2);
  table::USE("DIAS", dia.data(), PhotoRecord::kSize);
  table::Select(1);
  Area().RelationProc = [&] {
    const std::int32_t wanted = record_.nr();
    table::Select(2);
    table::GO(wanted);
  };
  table::SKIP(1);
  EXPECT_EQ(support::ErrorResult, 0);
  EXPECT_EQ(table::SelectedArea(), 1);
  EXPECT_EQ(dia.nr(), 2);

  // A step that moves the area it belongs to is refused with 224, as each such move would call for
  // the step again.
  Area().RelationProc = [] { table::GO(3); };
  table::GO(1);
  EXPECT_EQ(support::ErrorResult, 224);
  EXPECT_EQ(support::ErrorContext, "/FOTOS.DBF");
}

}  // namespace
}  // namespace table_test
