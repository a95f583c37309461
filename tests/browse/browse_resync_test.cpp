// The application's BrowseUserProc: when it runs, and how the display
// follows what it did to the table.
#include "browse_fixture.h"

namespace browse_test {
namespace {

using browse::State;

class BrowseResyncTest : public BrowseTest {
 protected:
  void SetUp() override {
    BrowseTest::SetUp();
    OpenPhotos(100);
  }
  void TearDown() override {
    browse::BrowseUserProc = nullptr;
    BrowseTest::TearDown();
  }

  // The procedure runs `action` once, at its call number `when` (the call
  // at the start is number 1).
  void OnCall(int when, std::function<void()> action) {
    browse::BrowseUserProc = [this, when, action] {
      if (++calls_ == when) action();
    };
  }

  int calls_ = 0;
};

TEST_F(BrowseResyncTest, CalledOnceAtTheStartAndAfterEveryRecordMove) {
  OnCall(0, [] {});
  Browse({kDown, kRight, kUp, kUp, kEnd});
  // Start, Down, Up, End; Right and the Up at the first record move no record.
  EXPECT_EQ(calls_, 4);
}

TEST_F(BrowseResyncTest, FollowsARecordMovedByTheProcedure) {
  OnCall(2, [] { table::GO(50); });
  Browse({kDown});
  // The current record stays one row below the top, with its predecessor
  // above it.
  EXPECT_EQ(table::RecNo(), 50);
  EXPECT_EQ(State.current - State.top, 1);
  EXPECT_EQ(RowRecord(0), 49);
  EXPECT_EQ(RowRecord(1), 50);
  EXPECT_EQ(Text(8, 15, 23), "Motiv 50 ");
}

TEST_F(BrowseResyncTest, AnAppendedRecordStandsOnTheBottomRow) {
  OnCall(2, [] {
    table::ClearRecord();
    table::Append();
  });
  Browse({kDown});
  EXPECT_EQ(table::RecNo(), 101);
  EXPECT_EQ(State.current - State.top, 14);
  EXPECT_EQ(RowRecord(0), 87);
  EXPECT_EQ(RowRecord(14), 101);
}

TEST_F(BrowseResyncTest, AHiddenDeletedRecordLeavesItsRow) {
  table::HideDeletedRecords();
  OnCall(3, [] { table::DeleteRec(); });
  Browse({kDown, kDown});
  EXPECT_EQ(table::RecNo(), 4);
  EXPECT_EQ(RowRecord(2), 4);
  EXPECT_EQ(RowRecord(13), 15);
  EXPECT_EQ(RowRecord(14), 16);
  EXPECT_EQ(Text(9, 15, 22), "Motiv 4 ");
  EXPECT_EQ(Text(21, 15, 23), "Motiv 16 ");
}

TEST_F(BrowseResyncTest, AShorterTableIsShownFromTheTop) {
  OnCall(2, [] {
    table::DeleteRec();
    table::Pack();
  });
  Browse({kPgDn});
  EXPECT_EQ(table::RecCount(), 99);
  EXPECT_EQ(table::RecNo(), 1);
  EXPECT_EQ(RowRecord(0), 1);
}

TEST_F(BrowseResyncTest, AnEmptyTableEndsTheBrowseAtOnce) {
  OnCall(2, [] {
    for (table::GoTop(); !table::dEOF(); table::SKIP(1)) table::DeleteRec();
    table::Pack();
  });
  Browse({kDown, kDown});
  EXPECT_EQ(table::RecCount(), 0);
  // The browse ended inside the procedure: the keys after it stay unread.
  EXPECT_FALSE(platform_.keys().Empty());
}

TEST_F(BrowseResyncTest, ProcedureRunsInTheCallersSetting) {
  int coord_mode_seen = -1;
  platform::TextWindow window_seen;
  browse::BrowseUserProc = [&] {
    coord_mode_seen = support::CoordMode;
    window_seen = platform_.console().Window();
  };
  platform_.console().SetWindow(2, 3, 60, 20);
  Browse({});
  EXPECT_EQ(coord_mode_seen, 0);
  EXPECT_EQ(window_seen.left, 2);
  EXPECT_EQ(window_seen.bottom, 20);
  EXPECT_FALSE(support::CoordMode);
  EXPECT_EQ(platform_.console().Window().right, 60);
}

TEST_F(BrowseResyncTest, HotKeysGoToTheProcedure) {
  std::vector<int> keys_seen;
  browse::HotKeys.set('h');
  browse::HotKeys.set(59 + 128);
  browse::BrowseUserProc = [&] { keys_seen.push_back(table::GetsExitKey); };
  Browse({{'h', 35}, {0, 59}});
  EXPECT_EQ(keys_seen, (std::vector<int>{0, 'h', 59 + 128}));
  browse::HotKeys.reset();
}

}  // namespace
}  // namespace browse_test
