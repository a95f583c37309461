// Message boxes: layout, options, key sets, timeouts and the no-wait form.
#include <gtest/gtest.h>

#include <vector>

#include "menu_fixture.h"
#include "screen/message_box.h"

namespace screen_test {
namespace {

using namespace std::string_literals;

// Shows message boxes over a screen filled with dots and reads the result back from the cells.
// MessageBox takes the text, with lines split at ';' and options among the words, and a set of
// answer keys. With an ordinary key set it waits, removes the box and returns the answer, so the
// keys must be queued before the call. With one of the no-wait keys it returns while the box is
// still shown, and the box stays until CloseMessageBox or the next MessageBox call.
const std::string kNoWait1(1, screen::NoWaitKey1);
// Unlike the first no-wait key, this one also hides the cursor until the box is closed.
const std::string kNoWait2(1, screen::NoWaitKey2);

class MessageBoxTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    screen::StartMessageBoxes();
    // Dots make the edge of a box visible and show whether the cells under it were restored.
    FillAll('.', 0x1E);
  }
  // Some tests end with a box still open or the idle procedure set. Both are cleared before the
  // base class takes the platform down.
  void TearDown() override {
    screen::CloseMessageBox();
    support::IdleProc = nullptr;
    MenuTest::TearDown();
  }

  std::vector<platform::Cell> Screen() const {
    std::vector<platform::Cell> cells(static_cast<std::size_t>(platform_.video().CellCount()));
    platform_.video().ReadCells(0, cells.data(), static_cast<int>(cells.size()));
    return cells;
  }
};

// 19 characters, a blank on each side and the frame make 23 columns. That leaves 57, of which 28
// go to the left, so the frame starts in column 29. Frame and blanks are 7 on 5 (57h), the text 15
// on 5 (5Fh).
TEST_F(MessageBoxTest, ASingleLineIsCentredInAFramedBox) {
  const auto before = Screen();
  screen::SetMessageColors(7, 5, 15, 5);
  screen::MessageBox("Bitte eine Taste...", kNoWait1);
  EXPECT_EQ(Text(11, 28, 52), ".........................");
  EXPECT_EQ(Text(12, 28, 52), ".┌─────────────────────┐.");
  EXPECT_EQ(Text(13, 28, 52), ".│ Bitte eine Taste... │.");
  EXPECT_EQ(Text(14, 28, 52), ".└─────────────────────┘.");
  EXPECT_EQ(Attrs(13, 29, 31), "57575F");
  EXPECT_EQ(screen::MsgInputCol, 29);
  EXPECT_EQ(screen::MsgInputRow, 12);
  EXPECT_TRUE(screen::MsgBoxOpen);
  screen::CloseMessageBox();
  EXPECT_FALSE(screen::MsgBoxOpen);
  EXPECT_EQ(Screen(), before);
}

// The longest line sets the width. When "Zwei" is centred in 11 columns, 7 are spare: 3 go to the
// left and 4 to the right. Option words are taken out in either case of letters and do not widen
// the box.
TEST_F(MessageBoxTest, LinesAndOptions) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> rows;  // rows 12.., columns 30-50
  };
  const std::string frame_top = "...┌─────────────┐...";
  const std::string frame_bottom = "...└─────────────┘...";
  const Case cases[] = {
      {"lines stand left-aligned",
       "Erste Zeile;Zwei",
       {frame_top, "...│ Erste Zeile │...", "...│ Zwei        │...", frame_bottom}},
      {"CENTERTEXT centres each line",
       "Erste Zeile;Zwei centertext",
       {frame_top, "...│ Erste Zeile │...", "...│    Zwei     │...", frame_bottom}},
      {"TIMEOUT= and its number do not show",
       "Erste Zeile;TIMEOUT=3 Zwei",
       {frame_top, "...│ Erste Zeile │...", "...│ Zwei        │...", frame_bottom}},
  };
  for (const Case& c : cases) {
    FillAll('.', 0x1E);
    screen::MessageBox(c.text, kNoWait1);
    for (std::size_t i = 0; i < c.rows.size(); ++i) {
      EXPECT_EQ(Text(12 + static_cast<int>(i), 30, 50), c.rows[i]) << c.name << " row " << i;
    }
    screen::CloseMessageBox();
  }
}

// A top of 255 asks for a centred box. Two lines need four rows, so a box set to row 24 would end
// on row 27; it is moved up to rows 22-25, but MsgBoxTop still holds 24.
TEST_F(MessageBoxTest, TheBoxTopIsSetCentredOrMovedUp) {
  struct Case {
    int top;
    const char* text;
    int frame_top, frame_bottom;
  };
  const Case cases[] = {
      {255, "a;b;c", 9, 13}, {12, "a;b;c", 12, 16}, {24, "a;b", 22, 25}, {1, "x", 1, 3}};
  for (const Case& c : cases) {
    FillAll('.', 0x1E);
    screen::SetMessageBox(c.top, 1, "");
    screen::MessageBox(c.text, kNoWait1);
    EXPECT_EQ(Text(c.frame_top, 38, 38), "┌") << c.top << " " << c.text;
    EXPECT_EQ(Text(c.frame_bottom, 38, 38), "└") << c.top << " " << c.text;
    EXPECT_EQ(screen::MsgBoxTop, c.top) << "a centred box stays centred";
    screen::CloseMessageBox();
  }
}

// A key outside the set is read and ignored, and the box goes on waiting. An empty set accepts any
// real key: a character returns its upper-case code and a cursor key returns 0. The set is
// upper-cased as well, so ö in it matches a typed 99h (Ö).
TEST_F(MessageBoxTest, KeySetsAreMatchedInUpperCase) {
  struct Case {
    std::string keys;
    std::vector<platform::BiosKey> pressed;
    std::uint8_t result;
  };
  const std::string yes_no = "jn\x1b\r";
  const Case cases[] = {
      {yes_no, {key::Typed('j')}, 'J'},
      {yes_no, {key::Typed('J')}, 'J'},
      {yes_no, {key::Typed('x'), key::kDown, key::Typed('n')}, 'N'},
      {yes_no, {key::kEsc}, 27},
      {yes_no, {key::kEnter}, 13},
      {"", {key::Typed(0x84)}, 0x8E},
      {"", {key::kDown}, 0},
      {"äö"_cp437, {key::Typed('a'), key::Typed(0x99)}, 0x99},
      // Text that is no key never answers.
      {yes_no, {key::Pasted('j'), key::Typed('n')}, 'N'},
      {yes_no, {key::Glyph(0x1B), key::Glyph(0x0D), key::Typed('n')}, 'N'},
      {"", {key::Pasted('x'), key::Glyph(0x01), key::kDown}, 0},
  };
  for (const Case& c : cases) {
    for (const auto& k : c.pressed) platform_.keys().Add(k);
    const auto before = Screen();
    EXPECT_EQ(screen::MessageBox("Alle als gelöscht markierten Datensätze entfernen ? [j/N]"_cp437,
                                 c.keys),
              c.result);
    EXPECT_TRUE(platform_.keys().Empty());
    EXPECT_EQ(Screen(), before);
    EXPECT_FALSE(screen::MsgBoxOpen);
  }
}

// Row 13 as the idle procedure saw it while the box waited.
std::string shown_row;
void KeepRow13() {
  // TextRow counts from zero, so 12 is row 13, where the text of a one-line box stands.
  shown_row = static_cast<platform::MemoryPlatform&>(platform::Current()).TextRow(12);
}

// The box is gone when MessageBox returns, so its text has to be caught by the idle procedure
// during the wait. No key is queued, and the 0 comes from the timeout after about three seconds.
TEST_F(MessageBoxTest, TimeoutEndsTheWaitWithZero) {
  support::IdleProc = KeepRow13;
  auto& clock = platform_.fake_clock();
  const std::uint64_t start = clock.MonotonicMs();
  EXPECT_EQ(screen::MessageBox("TIMEOUT=3 Bitte warten", ""), 0);
  const std::uint64_t waited = clock.MonotonicMs() - start;
  EXPECT_GE(waited, 2950u);
  EXPECT_LE(waited, 3200u);
  EXPECT_NE(shown_row.find("│ Bitte warten │"), std::string::npos) << shown_row;
}

// A text of option words alone counts as empty. No key is queued, so the calls must return without
// waiting.
TEST_F(MessageBoxTest, AnEmptyTextShowsNothing) {
  const auto before = Screen();
  EXPECT_EQ(screen::MessageBox("", ""), 0);
  EXPECT_EQ(screen::MessageBox("CENTERTEXT", ""), 0);
  EXPECT_EQ(Screen(), before);
}

// The first box is much wider than the second. If it were not removed first, parts of it would
// remain on either side of "Kurz".
TEST_F(MessageBoxTest, TheNextBoxRemovesANoWaitBoxFirst) {
  const auto before = Screen();
  screen::MessageBox("Index 1 wird erstellt .. ;mit einer langen zweiten Zeile", kNoWait1);
  Press({key::kSpace});
  screen::MessageBox("Kurz", "");
  EXPECT_EQ(Screen(), before);
  EXPECT_FALSE(screen::MsgBoxOpen);
  EXPECT_EQ(screen::WindowStackDepth(), 0);
  // An empty text also removes it.
  screen::MessageBox("Offen", kNoWait1);
  screen::MessageBox("", "");
  EXPECT_EQ(Screen(), before);
}

// The second no-wait box replaces the first and hides the cursor; closing it brings back the shape
// 0607h. A box that waits also restores the cursor's position.
TEST_F(MessageBoxTest, TheCursorShape) {
  auto& video = platform_.video();
  video.SetCursorShape(0x0607);
  screen::MessageBox("Eins", kNoWait1);
  EXPECT_EQ(video.CursorShape(), 0x0607);
  screen::MessageBox("Zwei", kNoWait2);
  EXPECT_EQ(video.CursorShape(), platform::kCursorHidden);
  screen::CloseMessageBox();
  EXPECT_EQ(video.CursorShape(), 0x0607);
  video.SetCursor(5, 7);
  Press({key::kSpace});
  screen::MessageBox("Drei", "");
  EXPECT_EQ(video.CursorShape(), 0x0607);
  EXPECT_EQ(video.CursorX(), 5);
  EXPECT_EQ(video.CursorY(), 7);
}

// Drawing a box needs its own colours and coordinates, so the caller's settings have to be back
// both while a no-wait box is open and after a waiting one.
TEST_F(MessageBoxTest, CoordinateModeAndColoursSurviveEveryForm) {
  support::CoordMode = true;
  screen::SayColor = 0x4E;
  screen::MessageBox("Offen", kNoWait1);
  EXPECT_TRUE(support::CoordMode);
  EXPECT_EQ(screen::SayColor, 0x4E);
  Press({key::kSpace});
  screen::MessageBox("Warten", "");
  EXPECT_TRUE(support::CoordMode);
  EXPECT_EQ(screen::SayColor, 0x4E);
  support::CoordMode = false;
}

// Row 5 counted from zero is row 6, but 255 is not a row and stays as it is. The title is centred
// in the 10 columns between the corners: of 5 spare ones, 3 go to the left.
TEST_F(MessageBoxTest, SetMessageBoxCountsRowsFromZeroInCoordinateMode) {
  support::CoordMode = true;
  screen::SetMessageBox(5, 2, "Titel");
  EXPECT_EQ(screen::MsgBoxTop, 6);
  screen::SetMessageBox(255, 2, "Titel");
  EXPECT_EQ(screen::MsgBoxTop, 255);
  support::CoordMode = false;
  screen::SetMessageBox(5, 2, "Titel");
  EXPECT_EQ(screen::MsgBoxTop, 5);
  EXPECT_EQ(screen::MsgInputRow, 5);
  screen::MessageBox("Ein Text", kNoWait1);
  EXPECT_EQ(Text(5, 35, 46), "╔═══Titel══╗");
}

// 76 characters plus two blanks and two frame columns fill the 80 columns exactly.
TEST_F(MessageBoxTest, AFullWidthBoxStaysInsideItsRows) {
  const std::string line(80, 'L');  // cut to 76
  screen::MessageBox(line, kNoWait1);
  EXPECT_EQ(Text(13, 1, 80), "│ " + std::string(76, 'L') + " │");
  // Columns 81 and 82 of the saved rows would be columns 1 and 2 of the
  // row below the box area; what the program writes there survives.
  platform_.video().Write(screen::ScreenAddress(16, 1), platform::Cell{'Z', 0x4F});
  screen::CloseMessageBox();
  EXPECT_EQ(Text(16, 1, 2), "Z.");
  EXPECT_EQ(Text(13, 1, 80), std::string(80, '.'));
}

TEST_F(MessageBoxTest, ABoxThatCouldNotBeSavedPopsNoOtherWindow) {
  screen::PushWindow(1, 1, 2, 1);
  // 64 more bytes are too few to save the screen under the box. Closing it must then leave the
  // window pushed above on the stack, and so must the box that waits.
  platform_.heap().SetLimit(platform_.heap().Used() + 64);
  screen::MessageBox("Zu wenig Platz für das Fenster"_cp437, kNoWait1);
  screen::CloseMessageBox();
  EXPECT_EQ(screen::WindowStackDepth(), 1);
  Press({key::kSpace});
  screen::MessageBox("Noch einmal", "");
  EXPECT_EQ(screen::WindowStackDepth(), 1);
}

// 30 lines and the frame need 32 rows. The frame starts on row 1 and line n stands on row n + 1,
// so 24 is the last line to be seen, on row 25.
TEST_F(MessageBoxTest, MoreLinesThanRowsStartAtTheTop) {
  std::string text = "1";
  for (int i = 2; i <= 30; ++i) text += ";" + std::to_string(i);
  screen::MessageBox(text, kNoWait1);
  EXPECT_EQ(Text(1, 38, 38), "┌");
  EXPECT_EQ(Text(25, 40, 41), "24");
  screen::CloseMessageBox();
  EXPECT_EQ(Text(1, 38, 38), ".");
}

}  // namespace
}  // namespace screen_test
