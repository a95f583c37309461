#include <string>
#include <vector>

#include "screen_fixture.h"

namespace screen_test {
namespace {

using BoxTest = ScreenTest;

struct StyleCase {
  std::uint8_t style;
  std::string top, middle, bottom;
};

// A 5 x 3 box at (2, 2)-(6, 4) on a screen of dots.
TEST_F(BoxTest, FrameStyles) {
  const std::vector<StyleCase> cases = {
      {0, ".     .", ".     .", ".     ."}, {1, ".┌───┐.", ".│   │.", ".└───┘."},
      {2, ".╔═══╗.", ".║   ║.", ".╚═══╝."}, {3, ".█▀▀▀█.", ".█   █.", ".█▄▄▄█."},
      {4, ".╓───╖.", ".║   ║.", ".╙───╜."}, {5, ".╒═══╕.", ".│   │.", ".╘═══╛."},
      {8, ".┌───┐.", ".│   │.", ".└───┘."}, {0x46, ".┌───┐.", ".│   │.", ".└───┘."},
  };
  for (const StyleCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.style));
    FillAll('.', 0x07);
    screen::DrawBox(2, 2, 6, 4, c.style, "");
    EXPECT_EQ(Text(1, 1, 7), ".......");
    EXPECT_EQ(Text(2, 1, 7), c.top);
    EXPECT_EQ(Text(3, 1, 7), c.middle);
    EXPECT_EQ(Text(4, 1, 7), c.bottom);
    EXPECT_EQ(Attrs(5, 1, 8), "0707070707070707") << "no shadow";
  }
}

TEST_F(BoxTest, FrameAndTitleInSayColorAndTheCursorAtTheWindowCorner) {
  FillAll('.', 0x1F);
  screen::SayColor = 0x4E;
  platform_.console().SetWindow(10, 10, 20, 20);
  screen::DrawBox(2, 2, 6, 4, 1, "T");
  EXPECT_EQ(Attrs(2, 1, 7), "1F4E4E4E4E4E1F");
  EXPECT_EQ(Attrs(3, 2, 6), "4E4E4E4E4E");
  EXPECT_EQ(Text(2, 2, 6), "┌─T─┐");
  EXPECT_EQ(platform_.console().Window().left, 10);
  EXPECT_EQ(platform_.video().CursorX(), 9);
  EXPECT_EQ(platform_.video().CursorY(), 9);
  EXPECT_EQ(platform_.console().TextAttr(), 0x4E);
}

TEST_F(BoxTest, WithoutClearBoxInsideTheInsideStays) {
  FillAll('.', 0x07);
  screen::ClearBoxInside = false;
  screen::DrawBox(2, 2, 6, 4, 2, "");
  EXPECT_EQ(Text(3, 1, 7), ".║...║.");
}

struct ShadowCase {
  int right;
  std::string right_side;  // attributes of columns 79-80 of row 2
};

// Shadow in 08h: two columns right of the box (one at right = 79, none at
// 80) from the second row to the row below, and the row below from
// left + 2 on; characters stay.
TEST_F(BoxTest, ShadowsAtTheRightEdge) {
  const std::vector<ShadowCase> cases = {{78, "0808"}, {79, "0708"}, {80, "0707"}};
  for (const ShadowCase& c : cases) {
    SCOPED_TRACE(c.right);
    FillAll('.', 0x07);
    screen::DrawBox(70, 1, c.right, 10, 0x81, "");
    EXPECT_EQ(Attrs(2, 79, 80), c.right_side);
    EXPECT_EQ(Attrs(1, 79, 80), "0707") << "the top row has no shadow";
    EXPECT_EQ(Attrs(11, 70, 80), "0707080808080808080808") << "the row below";
    EXPECT_EQ(Attrs(12, 70, 80), "0707070707070707070707");
    EXPECT_EQ(Attrs(3, 1, 2), "0707") << "nothing continues on the next row";
    EXPECT_EQ(CellAt(11, 75).ch, '.');
  }
}

TEST_F(BoxTest, BoxOnTheLastRowHasNoBottomShadowAndWritesNothingPastTheScreen) {
  FillAll('.', 0x07);
  screen::DrawBox(60, 20, 80, 25, 0x82, "");
  screen::DrawBox(10, 20, 30, 25, 0x82, "");
  EXPECT_EQ(Attrs(25, 31, 32), "0808");
  EXPECT_EQ(Attrs(21, 31, 32), "0808");
  EXPECT_EQ(Text(25, 10, 30), "╚═══════════════════╝");
}

TEST_F(BoxTest, WideBoxesContinueOnTheNextRowAndStopAtTheLastCell) {
  FillAll('.', 0x07);
  // A box 80 wide starting at column 5: columns 81-84 are the start of the
  // next row, as in video memory; the shadow below the last row is dropped.
  screen::DrawBox(5, 24, 84, 25, 0x82, "");
  EXPECT_EQ(Text(25, 1, 4), "═══╗");
  EXPECT_EQ(Text(24, 79, 80), "══");
}

TEST_F(BoxTest, TitleIsCentredAndCutToTheBox) {
  FillAll('.', 0x07);
  screen::DrawBox(1, 1, 10, 3, 1, "Hallo");
  EXPECT_EQ(Text(1, 1, 10), "┌──Hallo─┐");
  FillAll('.', 0x07);
  screen::DrawBox(1, 1, 6, 3, 1, "Abcdefghij");
  EXPECT_EQ(Text(1, 1, 7), "┌Abcde.");
  screen::DrawBox(1, 5, 10, 7, 0, "Mitte");
  EXPECT_EQ(Text(5, 1, 10), "   Mitte  ");
}

struct ExplodeCase {
  std::uint8_t mode;
  std::uint8_t style;
  std::uint64_t elapsed_ms;
};

// Box (1, 1)-(41, 21): steps of 2 columns and 1 row from the centre reach
// the edges after nine drawings, each followed by ExplodeDelay.
TEST_F(BoxTest, ExplodeBoxAnimatesAsExplodeModeSays) {
  const std::vector<ExplodeCase> cases = {
      {2, 0x41, 9 * 20},
      {2, 0x01, 0},
      {0, 0x01, 9 * 20},
      {1, 0x41, 0},
  };
  for (const ExplodeCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode) * 1000 + c.style);
    screen::ExplodeMode = c.mode;
    const std::uint64_t before = platform_.fake_clock().MonotonicMs();
    screen::ExplodeBox(1, 1, 41, 21, c.style, "");
    EXPECT_EQ(platform_.fake_clock().MonotonicMs() - before, c.elapsed_ms);
    EXPECT_EQ(Text(1, 1, 2), "┌─");
    EXPECT_EQ(Text(21, 40, 41), "─┘");
  }
}

TEST_F(BoxTest, ExplodeBoxTakesItsDelayPerStep) {
  screen::ExplodeDelay = 7;
  const std::uint64_t before = platform_.fake_clock().MonotonicMs();
  screen::ExplodeBox(1, 1, 41, 21, 0x41, "");
  EXPECT_EQ(platform_.fake_clock().MonotonicMs() - before, 9u * 7);
}

TEST_F(BoxTest, ExplodeBoxHonoursTheCoordinateModeAndKeepsTheCursor) {
  FillAll('.', 0x07);
  support::CoordMode = true;
  platform_.video().SetCursor(33, 11);
  // (row, column), 0-based: rows 2-4, columns 5-9 on the screen.
  screen::ExplodeBox(1, 4, 3, 8, 1, "");
  EXPECT_EQ(Text(2, 4, 10), ".┌───┐.");
  EXPECT_EQ(Text(4, 5, 9), "└───┘");
  EXPECT_TRUE(support::CoordMode);
  EXPECT_EQ(platform_.video().CursorX(), 33);
  EXPECT_EQ(platform_.video().CursorY(), 11);
}

}  // namespace
}  // namespace screen_test
