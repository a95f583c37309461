/*
 * Drives screen output and key waiting against a simulated console and keyboard, then reads back
 * cells, attributes and cursor. The drawing tests first fill the screen with dots, so a surviving
 * dot marks a cell the call left alone. Coordinate mode, text window and color are shared state,
 * set before the call they affect.
 */
#include <vector>

#include "forms_fixture.h"

namespace forms_test {
namespace {

using SayTest = FormsTest;

TEST_F(SayTest, RowZeroIsRowOneAndTheCursorStandsOneBlankAfterTheText) {
  FillAll('.');
  forms::Say(10, 0, "abc");
  EXPECT_EQ(Text(1, 9, 13), ".abc.");
  EXPECT_EQ(Attrs(1, 10, 12), "070707");
  // The text fills columns 10 to 12; the cursor skips column 13, which keeps its dot, and lands on
  // 14.
  EXPECT_EQ(Cursor(), (std::pair{14, 1}));
}

struct CoordCase {
  // Row and column counted from 0, against the expected column and row from 1: {4, 9} lands in
  // column 10, row 5.
  int a, b;
  int column, row;
};

TEST_F(SayTest, CoordModeGivesRowAndColumnFromZeroClampedToTheScreen) {
  support::CoordMode = true;
  const std::vector<CoordCase> cases = {
      {0, 0, 1, 1},
      {30, 100, 80, 25},
      {4, 9, 10, 5},
      {24, 79, 80, 25},
  };
  for (const CoordCase& c : cases) {
    SCOPED_TRACE(c.a * 1000 + c.b);
    FillAll('.');
    forms::Say(c.a, c.b, "x");
    EXPECT_EQ(CellAt(c.row, c.column).ch, 'x');
  }
}

TEST_F(SayTest, PositionsAreRelativeToTheTextWindow) {
  FillAll('.');
  platform_.console().SetWindow(11, 6, 40, 20);
  forms::Say(2, 3, "ab");
  // Window column 2 is screen column 11 + 2 - 1 = 12; row 3 is 6 + 3 - 1 = 8.
  EXPECT_EQ(Text(8, 12, 13), "ab");
  EXPECT_EQ(Cursor(), (std::pair{15, 8}));
}

TEST_F(SayTest, SayPastTheLastCellIsDropped) {
  FillAll('.');
  forms::Say(78, 25, "abcdef");
  // Columns 78 to 80 take abc; the rest neither wraps nor scrolls the last row up.
  EXPECT_EQ(Text(25, 77, 80), ".abc");
}

TEST_F(SayTest, ClearToEolBlanksToTheWindowEdgeInSayColor) {
  FillAll('.');
  platform_.console().SetWindow(1, 1, 40, 25);
  screen::SayColor = 0x17;
  forms::ClearToEol(35, 25);
  EXPECT_EQ(Text(25, 34, 41), ".      .");
  EXPECT_EQ(Attrs(25, 35, 36), "1717");
  EXPECT_EQ(Cursor(), (std::pair{35, 25}));
}

TEST_F(SayTest, ColorAreaPaintsOnlyAttributes) {
  FillAll('.');
  forms::ColorArea(8, 4, 8, 0, 7);
  EXPECT_EQ(Attrs(4, 7, 16), "1F70707070707070701F");
  EXPECT_EQ(Text(4, 8, 15), "........");
}

TEST_F(SayTest, WriteAtUsesScreenCoordinatesAndItsAttribute) {
  FillAll('.');
  platform_.console().SetWindow(11, 6, 40, 20);
  forms::WriteAt("Hi", 2, 79, 0x4E);
  EXPECT_EQ(Text(2, 79, 80), "Hi");
  EXPECT_EQ(Attrs(2, 79, 80), "4E4E");
}

TEST_F(SayTest, ShowAndReadKeyReturnsTheFirstCodeAndDropsTheScanCode) {
  // A key with code 0 has its scan code as a second code; left unread, that would answer the next
  // call instead of q.
  platform_.keys().Add(platform::BiosKey{0, 0x3B});
  platform_.keys().Type("q");
  EXPECT_EQ(forms::ShowAndReadKey("?"), 0);
  EXPECT_EQ(CellAt(1, 1).ch, '?');
  EXPECT_EQ(forms::ShowAndReadKey(""), 'q');
}

TEST_F(SayTest, ShowAndWaitReadsEveryWaitingKey) {
  platform_.keys().Type("ab");
  platform_.keys().Add(platform::BiosKey{0, 0x48});
  forms::ShowAndWait("");
  EXPECT_FALSE(platform_.keyboard().KeyPressed());
  EXPECT_TRUE(platform_.keys().Empty());
}

// A notice that waits for a key is not answered by a paste, nor by a
// typed character that is no key ("←" is 1Bh, the code of Esc).
TEST_F(SayTest, ShowAndReadKeyTakesNoPasteForAKey) {
  platform_.keys().Paste("j\n");
  platform_.keys().Type("\x1B");
  platform_.keys().Add(platform::BiosKey{'x', 0x2D});
  platform_.keys().Paste("jj");
  EXPECT_EQ(forms::ShowAndReadKey(""), 'x');
  EXPECT_FALSE(platform_.keyboard().KeyPressed());
}

TEST_F(SayTest, SetCoordModeMovesTheMessageRow) {
  forms::SetCoordMode(1);
  EXPECT_EQ(forms::MessageRow, 1) << "0 is raised even when switching on";
  EXPECT_TRUE(support::CoordMode);
  forms::SetCoordMode(1);
  EXPECT_EQ(forms::MessageRow, 0);
  // Each call shifts the row even when the mode stays the same, so two calls with 0 take it from 0
  // to 2.
  forms::SetCoordMode(0);
  forms::SetCoordMode(0);
  EXPECT_EQ(forms::MessageRow, 2);
  EXPECT_FALSE(support::CoordMode);
  forms::MessageRow = 24;
  forms::SetCoordMode(2);  // only 1 switches on
  EXPECT_FALSE(support::CoordMode);
  EXPECT_EQ(forms::MessageRow, 25);
}

}  // namespace
}  // namespace forms_test
