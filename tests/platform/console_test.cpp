/*
 * Drives the text console on the memory platform and reads the result back from its video memory.
 * The tests write through Console and then look at characters, attributes and the cursor, which
 * both sides must agree on. Console positions count from 1 and relative to the current window,
 * while rows, columns and the video cursor count from 0 on the whole screen. Writing, wrapping and
 * scrolling must stay inside the window.
 */
#include "platform/console.h"

#include <gtest/gtest.h>

#include "platform/memory_platform.h"

namespace platform {
namespace {

class ConsoleTest : public ::testing::Test {
 protected:
  std::string Row(int row) const { return platform_.TextRow(row); }
  // TextRow gives UTF-8, so from and count are bytes; they equal columns only while the row holds
  // nothing but ASCII.
  std::string Row(int row, int from, int count) const {
    return platform_.TextRow(row).substr(from, count);
  }

  MemoryPlatform platform_;
  Console& console_ = platform_.console();
  Video& video_ = platform_.video();
};

TEST_F(ConsoleTest, WritesAtTheCursorInTextAttr) {
  console_.SetTextAttr(0x1E);
  console_.GotoXY(10, 3);
  console_.Write("Hallo");
  EXPECT_EQ(Row(2, 9, 5), "Hallo");
  // AttrRow has two hex digits for each cell, so column 9 starts at 18 and five cells take 10
  // digits.
  EXPECT_EQ(platform_.AttrRow(2).substr(18, 10), "1E1E1E1E1E");
  EXPECT_EQ(console_.WhereX(), 15);
  EXPECT_EQ(console_.WhereY(), 3);
  EXPECT_EQ(video_.CursorX(), 14);
  EXPECT_EQ(video_.CursorY(), 2);
}

TEST_F(ConsoleTest, ControlCharacters) {
  // Backspace moves the cursor without erasing: two steps back from column 4 lead to the b, and
  // the c stays.
  console_.Write("abc\b\bX");
  EXPECT_EQ(Row(0, 0, 3), "aXc");
  console_.Write("\rZ");
  EXPECT_EQ(Row(0, 0, 3), "ZXc");
  console_.Write("\nY");
  EXPECT_EQ(Row(1, 0, 3), " Y ");  // line feed keeps the column
  console_.GotoXY(1, 3);
  console_.Write("\b");
  EXPECT_EQ(console_.WhereX(), 1);  // no backspace past the left edge
  console_.Write("\a");
  EXPECT_EQ(platform_.memory_speaker().tones, (std::vector<int>{800, 0}));
  EXPECT_EQ(console_.WhereX(), 1);
  // Codes without a control function are drawn as their code page 437 glyphs.
  console_.Write("\x01\x7F");
  EXPECT_TRUE(Row(2).starts_with("☺⌂ ")) << Row(2);
}

TEST_F(ConsoleTest, WrapsAndScrollsInsideTheWindow) {
  for (int row = 1; row <= 25; ++row) {
    console_.GotoXY(1, row);
    // Each row gets its own letter in column 1, A to Y, so a row moved outside the window would
    // show.
    console_.Write(std::string(1, static_cast<char>('A' + row - 1)));
  }
  console_.SetWindow(11, 5, 20, 7);
  console_.SetTextAttr(0x30);
  EXPECT_EQ(console_.WhereX(), 1);
  EXPECT_EQ(console_.WhereY(), 1);
  console_.ClrScr();
  console_.Write("0123456789abc");
  EXPECT_EQ(Row(4, 10, 10), "0123456789");
  EXPECT_EQ(Row(5, 10, 10), "abc       ");
  EXPECT_EQ(console_.WhereX(), 4);
  EXPECT_EQ(console_.WhereY(), 2);
  console_.WriteLn("");
  // "last" is written in the window's third row; the line end after it then scrolls the window,
  // which lifts the text to the second row and leaves a blank row in the current attribute 0x30.
  console_.WriteLn("last");
  // The window scrolled once: row 5 now holds what row 6 held.
  EXPECT_EQ(Row(4, 10, 10), "abc       ");
  EXPECT_EQ(Row(6, 10, 10), "          ");
  EXPECT_EQ(platform_.AttrRow(6).substr(20, 20), "30303030303030303030");
  EXPECT_EQ(Row(5, 10, 4), "last");
  EXPECT_EQ(console_.WhereY(), 3);
  // Outside the window nothing moved.
  EXPECT_EQ(Row(4, 0, 1), "E");
  EXPECT_EQ(Row(7, 0, 1), "H");
  EXPECT_EQ(Row(4, 20, 1), " ");
}

TEST_F(ConsoleTest, WritingTheLastCellScrollsTheWholeScreen) {
  console_.GotoXY(1, 1);
  console_.Write("top");
  console_.GotoXY(80, 25);
  // The character goes into the last cell first. The cursor then wraps past row 25, so everything
  // moves up one row and "!" ends in row 24.
  console_.Write("!");
  EXPECT_EQ(Row(0, 0, 3), "   ");
  EXPECT_EQ(Row(23, 79, 1), "!");
  EXPECT_EQ(console_.WhereX(), 1);
  EXPECT_EQ(console_.WhereY(), 25);
}

TEST_F(ConsoleTest, InvalidWindowsAndPositionsAreIgnored) {
  console_.SetWindow(5, 5, 10, 10);
  console_.GotoXY(3, 4);
  struct Case {
    int left, top, right, bottom;
  };
  for (const Case c : {Case{0, 1, 10, 10}, Case{1, 1, 81, 10}, Case{1, 1, 10, 26},
                       Case{10, 1, 9, 10}, Case{1, 10, 10, 9}}) {
    console_.SetWindow(c.left, c.top, c.right, c.bottom);
    EXPECT_EQ(console_.Window().left, 5);
  }
  // The window is 6 by 6, so 0 and 7 lie just outside in either direction.
  for (const auto& [x, y] : {std::pair{0, 1}, {1, 0}, {7, 1}, {1, 7}}) {
    console_.GotoXY(x, y);
    EXPECT_EQ(console_.WhereX(), 3);
    EXPECT_EQ(console_.WhereY(), 4);
  }
  console_.GotoXY(6, 6);
  // Window position 6 in a window that starts at 5 is screen position 10, or 9 counted from 0.
  EXPECT_EQ(video_.CursorX(), 9);
  EXPECT_EQ(video_.CursorY(), 9);
  console_.ResetWindow();
  EXPECT_EQ(console_.Window().right, 80);
  EXPECT_EQ(console_.Window().bottom, 25);
}

TEST_F(ConsoleTest, ClrEolInsLineDelLine) {
  console_.SetWindow(3, 2, 8, 4);
  console_.Write("aaaaaa");
  console_.Write("bbbbbb");
  console_.Write("cccccc");  // the last cell scrolls: rows b, c, blank
  console_.GotoXY(1, 1);
  EXPECT_EQ(Row(1, 2, 6), "bbbbbb");
  console_.InsLine();
  EXPECT_EQ(Row(1, 2, 6), "      ");
  EXPECT_EQ(Row(2, 2, 6), "bbbbbb");
  EXPECT_EQ(Row(3, 2, 6), "cccccc");
  console_.DelLine();
  EXPECT_EQ(Row(1, 2, 6), "bbbbbb");
  EXPECT_EQ(Row(2, 2, 6), "cccccc");
  EXPECT_EQ(Row(3, 2, 6), "      ");
  console_.GotoXY(4, 2);
  // Clearing starts at the cursor's own cell, column 4, and leaves the cursor there.
  console_.ClrEol();
  EXPECT_EQ(Row(2, 2, 6), "ccc   ");
  EXPECT_EQ(console_.WhereX(), 4);
}

}  // namespace
}  // namespace platform
