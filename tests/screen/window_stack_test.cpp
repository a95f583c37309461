/*
 * Checks saving and restoring screen rectangles, both through the window stack and through a
 * WindowRec held by the caller. Most tests fill the screen with one letter, save, fill with
 * another and restore, so the letters show which cells came back. Saved cells come from the
 * platform's heap, whose use and limit show whether memory is returned and what happens when it
 * runs out. PlaceRow and PlaceCol apply to one pop only.
 */
#include "screen_fixture.h"

namespace screen_test {
namespace {

using WindowStackTest = ScreenTest;

TEST_F(WindowStackTest, PushAndPopRestoreTheRectangle) {
  FillAll('a');
  screen::PushWindow(10, 5, 20, 8);
  FillAll('b');
  screen::PopWindow();
  // Columns 9 and 21 lie just outside the rectangle and keep the later fill.
  EXPECT_EQ(Text(5, 9, 21), "baaaaaaaaaaab");
  EXPECT_EQ(Text(8, 10, 20), "aaaaaaaaaaa");
  EXPECT_EQ(Text(9, 10, 20), "bbbbbbbbbbb");
  EXPECT_EQ(screen::WindowStackDepth(), 0);
  EXPECT_EQ(platform_.heap().Used(), 0u);
}

// One 255 is enough to replace all four coordinates by the console window. The size is 11 columns
// by 3 rows at 2 bytes a cell, 66 bytes.
TEST_F(WindowStackTest, AnyCoordinate255SavesTheTextWindow) {
  platform_.console().SetWindow(30, 10, 40, 12);
  screen::WindowRec rec;
  screen::SaveScreenRect(rec, 255, 1, 80, 25);
  EXPECT_EQ(rec.left, 30);
  EXPECT_EQ(rec.top, 10);
  EXPECT_EQ(rec.right, 40);
  EXPECT_EQ(rec.bottom, 12);
  EXPECT_EQ(rec.size, 11 * 2 * 3);

  FillAll('a');
  screen::PushWindow(1, 1, 255, 25);
  FillAll('b');
  screen::PopWindow();
  EXPECT_EQ(Text(10, 29, 41), "baaaaaaaaaaab");
  EXPECT_EQ(Text(9, 30, 40), "bbbbbbbbbbb");
}

TEST_F(WindowStackTest, CellsThatDoNotFitLeaveTheStackUnchanged) {
  FillAll('a');
  screen::PushWindow(1, 1, 2, 1);
  // The limit is set from the present use, so the record still fits and only the cells fail; that
  // case stays silent, unlike a record that does not fit.
  platform_.heap().SetLimit(platform_.heap().Used() + 100);
  FillAll('b');
  screen::PushWindow(1, 1, 80, 25);  // 4,000 bytes do not fit
  EXPECT_EQ(screen::WindowStackDepth(), 1);
  EXPECT_EQ(Text(1, 1, 80), std::string(80, 'b'));  // no message
  screen::PopWindow();
  EXPECT_EQ(Text(1, 1, 3), "aab");
}

TEST_F(WindowStackTest, TooLittleHeapForTheRecordShowsError217) {
  platform_.heap().SetLimit(15);
  // The key is queued beforehand because the message waits for one.
  platform_.keys().Type("x");
  screen::PushWindow(1, 1, 2, 1);
  EXPECT_EQ(screen::WindowStackDepth(), 0);
  EXPECT_EQ(Line(1), "Fehler # 217 Arbeitsspeicher ungenügend [PushWindow] Taste drücken...");
}

TEST_F(WindowStackTest, PopOnAnEmptyStackShowsError218AndWaitsForAKey) {
  platform_.keys().Add(platform::BiosKey{0, 0x48});  // extended: both codes read
  platform_.keys().Type("z");
  screen::PopWindow();
  EXPECT_EQ(Line(1), "Fehler # 218 Empty Window Stack [PopWindow] Taste drücken...");
  EXPECT_EQ(platform_.memory_speaker().tones.empty(), false);  // the bell
  EXPECT_TRUE(platform_.keyboard().KeyPressed());              // "z" is left
}

// The restore goes to row 5, column 10 with the saved size; row 6 gets the dots of the saved
// second row.
TEST_F(WindowStackTest, PlacementMovesTheRestoreAndIsReset) {
  FillAll('.');
  for (int column = 1; column <= 3; ++column) {
    platform_.video().WriteChar(column - 1, static_cast<std::uint8_t>('0' + column));
  }
  screen::PushWindow(1, 1, 3, 2);
  screen::PlaceRow = 5;
  screen::PlaceCol = 10;
  screen::PopWindow();
  EXPECT_EQ(Text(5, 9, 13), ".123.");
  EXPECT_EQ(Text(6, 10, 12), "...");
  EXPECT_EQ(screen::PlaceRow, 255);
  EXPECT_EQ(screen::PlaceCol, 255);
}

// A placement needs both values. With PlaceCol unset the cell returns to its old place, and
// PlaceRow is still cleared so that it cannot affect a later pop.
TEST_F(WindowStackTest, OnlyOnePlacementValueIsIgnoredButStillReset) {
  FillAll('.');
  platform_.video().WriteChar(0, '1');
  screen::PushWindow(1, 1, 1, 1);
  screen::PlaceRow = 5;
  FillAll('.');
  screen::PopWindow();
  EXPECT_EQ(CellAt(1, 1).ch, '1');
  EXPECT_EQ(screen::PlaceRow, 255);
}

TEST_F(WindowStackTest, KeptCellsRestoreSeveralTimes) {
  FillAll('a');
  screen::WindowRec rec;
  screen::SaveScreenRect(rec, 1, 1, 4, 1);
  // While keep is set, a restore leaves the cells allocated for the next one. The restore after it
  // is cleared frees them.
  rec.keep = true;
  for (int i = 0; i < 2; ++i) {
    FillAll('b');
    screen::RestoreScreenRect(rec);
    EXPECT_EQ(Text(1, 1, 5), "aaaab");
  }
  rec.keep = false;
  screen::RestoreScreenRect(rec);
  EXPECT_FALSE(rec.Saved());
  EXPECT_EQ(platform_.heap().Used(), 0u);
}

// Restored rectangles that reach past the screen wrap as video memory does
// (column 81 is column 1 of the next row) and lose what lies past the
// last cell.
TEST_F(WindowStackTest, RestoresOffTheScreenStayInsideTheArray) {
  // The rectangle is 11 columns by 6 rows. Placed at column 75, six cells of its first row fit on
  // row 24 and five go on to row 25; its second row fills columns 75 to 80 there.
  FillAll('a');
  screen::PushWindow(70, 20, 80, 25);
  FillAll('b');
  screen::PlaceRow = 24;
  screen::PlaceCol = 75;
  screen::PopWindow();
  EXPECT_EQ(Text(24, 74, 80), "baaaaaa");
  EXPECT_EQ(Text(25, 1, 6), "aaaaab");  // columns 81-85 of row 24
  EXPECT_EQ(Text(25, 75, 80), "aaaaaa");
}

// Clearing does not restore anything: the later fill stays on the screen.
TEST_F(WindowStackTest, ClearWindowStackDropsEveryEntryAndItsMemory) {
  FillAll('a');
  screen::PushWindow(1, 1, 10, 10);
  screen::PushWindow(1, 1, 80, 25);
  FillAll('b');
  screen::ClearWindowStack();
  EXPECT_EQ(screen::WindowStackDepth(), 0);
  EXPECT_EQ(platform_.heap().Used(), 0u);
  EXPECT_EQ(CellAt(1, 1).ch, 'b');
}

}  // namespace
}  // namespace screen_test
