/*
 * Checks cursor, adapter, blink, attribute and cell copy routines against the memory backend. The
 * tests set the video state through platform_, call the screen module and read the cells or
 * registers back. The fixture starts the module anew for each test, so a cursor shape saved in one
 * cannot reach the next.
 */
#include <vector>

#include "screen_fixture.h"

namespace screen_test {
namespace {

using VideoTest = ScreenTest;

// The second call finds the cursor already hidden and must not save that shape over 0x0607.
TEST_F(VideoTest, HideCursorTwiceStillRestoresTheVisibleCursor) {
  platform_.video().SetCursorShape(0x0607);
  screen::HideCursor();
  EXPECT_EQ(platform_.video().CursorShape(), platform::kCursorHidden);
  screen::HideCursor();
  screen::RestoreCursor();
  EXPECT_EQ(platform_.video().CursorShape(), 0x0607);
}

// Mode 7 gets 0x0C0D, whatever shape was saved.
TEST_F(VideoTest, RestoreCursorInMonochromeModeUsesTheMonoShape) {
  platform_.video().SetMode(7);
  platform_.video().SetCursorShape(0x0607);
  screen::HideCursor();
  screen::RestoreCursor();
  EXPECT_EQ(platform_.video().CursorShape(), 0x0C0D);
}

TEST_F(VideoTest, AdapterAndColourDisplayFollowTheVideoMode) {
  EXPECT_EQ(screen::AdapterType(), 0x0500);
  EXPECT_TRUE(screen::IsColorDisplay());
  EXPECT_EQ(screen::ScreenRows(), 25);
  platform_.video().SetMode(7);
  EXPECT_EQ(screen::AdapterType(), 0x0501);
  EXPECT_FALSE(screen::IsColorDisplay());
}

// The fixture leaves VgaBlinkControl off, so the first call changes nothing. Once it is on, 9
// turns blinking off and 0x29, which differs only in bit 0x20, turns it on.
TEST_F(VideoTest, SetBlinkModeActsOnAVgaOnlyWhenAllowed) {
  screen::SetBlinkMode(9);
  EXPECT_TRUE(platform_.video().BlinkMode());
  screen::VgaBlinkControl = true;
  screen::SetBlinkMode(9);
  EXPECT_FALSE(platform_.video().BlinkMode());
  screen::SetBlinkMode(0x29);
  EXPECT_TRUE(platform_.video().BlinkMode());
}

// Both positions count from 1, so one is taken off: 11 + 3 - 1 = 13 and 6 + 2 - 1 = 7.
TEST_F(VideoTest, AbsoluteCursorPositionAddsTheWindowCorner) {
  platform_.console().SetWindow(11, 6, 40, 20);
  platform_.console().GotoXY(3, 2);
  EXPECT_EQ(screen::AbsWhereX(), 13);
  EXPECT_EQ(screen::AbsWhereY(), 7);
}

TEST_F(VideoTest, PaintAttrContinuesOnTheNextRowAndStopsAtTheLastCell) {
  FillAll('.', 0x07);
  screen::PaintAttr(4, 1, 79, 0x70);
  EXPECT_EQ(Attrs(1, 78, 80), "077070");
  EXPECT_EQ(Attrs(2, 1, 3), "707007");
  screen::PaintAttr(100000, 25, 79, 0x4F);
  EXPECT_EQ(Attrs(25, 78, 80), "074F4F");
  screen::PaintAttr(5, 0, 1, 0x4F);  // row 0 lies before the screen
  EXPECT_EQ(Attrs(1, 1, 1), "07");
}

// From column 75 of row 25 only six of the ten cells are on the screen.
TEST_F(VideoTest, CopiesAreClippedToTheScreen) {
  FillAll('x', 0x07);
  std::vector<platform::Cell> cells(10, platform::Cell{'y', 0x70});
  screen::CopyToScreen(cells.data(), screen::ScreenAddress(25, 75), 10);
  EXPECT_EQ(Text(25, 74, 80), "xyyyyyy");
  std::vector<platform::Cell> back(10);
  screen::CopyFromScreen(screen::ScreenAddress(25, 75), back.data(), 10);
  EXPECT_EQ(back[5].ch, 'y');
  EXPECT_EQ(back[6], (platform::Cell{' ', 0x07})) << "past the screen reads blanks";
}

}  // namespace
}  // namespace screen_test
