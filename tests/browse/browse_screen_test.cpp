// Whole screens of the catalogue's table view over 1,000 records, and the
// layout the framed window gives.
#include "browse_fixture.h"
#include "screen/golden_screen.h"

namespace browse_test {
namespace {

std::string Repeat(const std::string& attr, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += attr;
  return out;
}

class BrowseScreenTest : public BrowseTest {
 protected:
  void SetUp() override {
    BrowseTest::SetUp();
    OpenPhotos(1000);
  }
};

TEST_F(BrowseScreenTest, TopOfTheTable) {
  Browse({});
  screen_test::ExpectGoldenScreen(platform_, "browse_top");
}

TEST_F(BrowseScreenTest, MiddleOfTheTable) {
  // 35 pages of 14 records (the bottom row becomes the top row), then a
  // few rows down and one column right.
  std::vector<platform::BiosKey> keys(35, kPgDn);
  keys.insert(keys.end(), {kDown, kDown, kDown, kRight});
  Browse(keys);
  EXPECT_EQ(RowRecord(0), 491);
  EXPECT_EQ(table::RecNo(), 494);
  screen_test::ExpectGoldenScreen(platform_, "browse_middle");
}

TEST_F(BrowseScreenTest, EndOfTheTable) {
  Browse({kEnd, kPgUp});
  EXPECT_EQ(RowRecord(0), 986);
  EXPECT_EQ(RowRecord(14), 1000);
  screen_test::ExpectGoldenScreen(platform_, "browse_end");
}

TEST_F(BrowseScreenTest, PlainCommandTakesTheInsideOfTheFrame) {
  Browse({});
  const browse::BrowseLayout& l = browse::State.layout;
  // Zero-based: headings on screen row 6, records on rows 7-21 (no menu,
  // no status line, no prompt row), columns 4-77.
  EXPECT_EQ(l.heading_row, 5);
  EXPECT_EQ(l.first_data_row, 6);
  EXPECT_EQ(l.last_data_row, 20);
  EXPECT_EQ(l.data_rows, 15);
  EXPECT_EQ(l.left, 3);
  EXPECT_EQ(l.right, 76);
  EXPECT_EQ(Text(5, 3, 3) + Text(5, 78, 78) + Text(22, 3, 3) + Text(22, 78, 78), "┌┐└┘");
  EXPECT_EQ(Text(6, 4, 20), "DATUM──────MOTIV─");
  EXPECT_EQ(Text(7, 4, 24), "02.02.1981│Motiv 1   ");
}

TEST_F(BrowseScreenTest, FrameGivesMenuHeadingsRecordsAndStatusRows) {
  Browse({}, "Fields [DATUM MOTIV]");
  const browse::BrowseLayout& l = browse::State.layout;
  EXPECT_EQ(l.menu_row + 1, 6);
  EXPECT_EQ(l.heading_row + 1, 7);
  EXPECT_EQ(l.first_data_row + 1, 8);
  EXPECT_EQ(l.last_data_row + 1, 19);
  EXPECT_EQ(l.status_row + 1, 20);
  EXPECT_EQ(l.message_row + 1, 21);
  EXPECT_EQ(Text(6, 4, 77),
            "^U=Lösch. Enter/ESC=Verlassen F2=Edit F3=Anhängen F4=Pack F5=Geh zu       ");
  EXPECT_EQ(Attrs(6, 4, 77), Repeat("0E", 74));
  // Cut to the window width of 74: the record number alone, no "Del".
  EXPECT_EQ(Text(20, 4, 77),
            "BROWSE ║<C:>║FOTOS       ║            ║KL:   ║         ║Rec:1" + std::string(13, ' '));
}

TEST_F(BrowseScreenTest, DeletedRecordsAndTheHighlightTakeTheirColours) {
  table::GO(2);
  table::DeleteRec();
  table::GoTop();
  Browse({kDown});
  // Record 1: normal cells 0 on 7; record 2 (deleted, highlighted): the
  // highlighted cell 0 on 7 from the deleted-current pair; the rest of the
  // row 14 on 4.
  EXPECT_EQ(Attrs(7, 4, 13), Repeat("70", 10));
  EXPECT_EQ(Attrs(8, 4, 13), Repeat("70", 10));
  EXPECT_EQ(Attrs(8, 15, 71), Repeat("4E", 57));
  // The separator: colour 8 on the background found there.
  EXPECT_EQ(Attrs(7, 14, 14), "78");
  EXPECT_EQ(Attrs(8, 14, 14), "78");
}

}  // namespace
}  // namespace browse_test
