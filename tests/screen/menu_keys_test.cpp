// Running menus: keys, wrap-around, exits, results, hooks, the bar and the
// timeout.
#include <gtest/gtest.h>

#include <vector>

#include "menu_fixture.h"

namespace screen_test {
namespace {

using namespace std::string_literals;

// Runs a vertical and a horizontal menu on the test platform and checks what the keys leave
// behind. A test normally draws the items, queues its keys and then calls Run, because RunMenu
// reads the queue before it returns. The outcome comes back through globals of the screen
// namespace: the number, letter and text of the choice, the last key, and the item the next run
// starts on. Those globals carry over between runs, so the two key tables call StartMenus before
// each case. Hooks, the idle procedure and the fake clock show what happens while a menu is still
// open.
struct Result {
  int number;
  // A blank together with number 0 and an empty text means that nothing was chosen.
  char letter;
  std::string text;
  // A typed letter is reported in upper case ('d' gives 'D'), a cursor key that ends the menu as a
  // control code rather than its scan code: Right has scan code 4Dh but gives 04h.
  int last_key;
};

// The keys are queued in this order and the last one has to end the menu, since nothing is queued
// after it.
struct KeyCase {
  const char* name;
  std::vector<platform::BiosKey> keys;
  Result result;
};

class VerticalMenuTest : public MenuTest {
 protected:
  // The base class has to set up the screen before anything can be drawn on it.
  void SetUp() override {
    MenuTest::SetUp();
    Draw();
  }
  // Rows 5-9: four items, row 7 blank. A chosen item keeps the bar, so a
  // menu run again over the same cells needs them drawn again.
  void Draw() {
    FillAll(' ', kItemAttr);
    Put(5, 11, "^Suchen nach");
    Put(6, 11, "^Drucken");
    Put(8, 11, "^Ende");
    // The marked x gives this item a letter of its own; with its first letter it would share E
    // with "Ende".
    Put(9, 11, "E^xtra");
  }
  // Columns 10-30 and rows 5-9, so the bar starts one column left of the text. The last two
  // numbers are the bar's text and background colours: 0 on 7 is attribute 70h.
  void Run() { screen::RunMenu(10, 5, 30, 9, 0, 7); }
};

// Items are counted without the blank row, so "Ende" on row 8 is number 3. From item 1, two Downs
// pass row 7 and stop there.
TEST_F(VerticalMenuTest, KeysChooseItems) {
  const KeyCase cases[] = {
      {"Enter takes the first item", {key::kEnter}, {1, 'S', "SUCHEN", 13}},
      {"Down skips the blank row", {key::kDown, key::kDown, key::kEnter}, {3, 'E', "ENDE", 13}},
      {"Down on the last item wraps", {key::kUp, key::kDown, key::kEnter}, {1, 'S', "SUCHEN", 13}},
      {"Up on the first item wraps", {key::kUp, key::kEnter}, {4, 'X', "EXTRA", 13}},
      {"Shift-Tab moves up", {key::kShiftTab, key::kEnter}, {4, 'X', "EXTRA", 13}},
      {"Space and Tab move down", {key::kSpace, key::kTab, key::kEnter}, {3, 'E', "ENDE", 13}},
      {"a letter chooses", {key::Typed('d')}, {2, 'D', "DRUCKEN", 'D'}},
      {"an unknown letter does nothing", {key::Typed('q'), key::kEnter}, {1, 'S', "SUCHEN", 13}},
      {"^A never picks the blank row", {key::Typed(0x01), key::kEnter}, {1, 'S', "SUCHEN", 13}},
      {"Home, End, PgUp and PgDn do nothing",
       {key::kHome, key::kEnd, key::kPgUp, key::kPgDn, key::kEnter},
       {1, 'S', "SUCHEN", 13}},
      {"Right ends on the highlighted item", {key::kDown, key::kRight}, {2, 'D', "DRUCKEN", 0x04}},
      {"Left ends on the highlighted item", {key::kLeft}, {1, 'S', "SUCHEN", 0x13}},
      {"Esc clears the results", {key::kDown, key::kEsc}, {0, ' ', "", 27}},
      {"a pasted letter does nothing", {key::Pasted('d'), key::kEnter}, {1, 'S', "SUCHEN", 13}},
      {"a typed ← is no Esc", {key::Glyph(0x1B), key::kEnter}, {1, 'S', "SUCHEN", 13}},
  };
  for (const KeyCase& c : cases) {
    // The case before may have moved DefaultChoice and left its bar on the screen. Without the
    // reset and the new drawing this case would start on another item or read changed colours.
    screen::StartMenus();
    Draw();
    for (const auto& k : c.keys) platform_.keys().Add(k);
    Run();
    EXPECT_EQ(screen::ChoiceNumber, c.result.number) << c.name;
    EXPECT_EQ(screen::ChoiceLetter, static_cast<std::uint8_t>(c.result.letter)) << c.name;
    EXPECT_EQ(screen::ChoiceText, c.result.text) << c.name;
    EXPECT_EQ(screen::LastKey, c.result.last_key) << c.name;
    // A choice becomes the next start item. Esc reports 0, and DefaultChoice then keeps the 1 it
    // started with.
    EXPECT_EQ(screen::DefaultChoice, c.result.number == 0 ? 1 : c.result.number) << c.name;
    // Every queued key must have been read, including those that do nothing.
    EXPECT_TRUE(platform_.keys().Empty()) << c.name;
  }
}

// With the exit switched off, Right and Left neither end the menu nor move the bar, so the single
// Down leads to item 2.
TEST_F(VerticalMenuTest, LeftAndRightDoNothingWithoutTheirExit) {
  screen::MenuLeftRightExit = false;
  Press({key::kRight, key::kLeft, key::kDown, key::kEnter});
  Run();
  EXPECT_EQ(screen::ChoiceNumber, 2);
}

// A start value outside 1 to 4 is moved to the nearest item: 0 and -3 start on 1, 9 starts on 4.
// Enter alone then reports the start item, and DefaultChoice holds the corrected number.
TEST_F(VerticalMenuTest, TheStartItemFollowsDefaultChoice) {
  const std::pair<int, int> cases[] = {{0, 1}, {-3, 1}, {2, 2}, {4, 4}, {9, 4}};
  for (const auto& [default_choice, start] : cases) {
    screen::DefaultChoice = static_cast<std::int16_t>(default_choice);
    Press({key::kEnter});
    Run();
    EXPECT_EQ(screen::ChoiceNumber, start) << default_choice;
    EXPECT_EQ(screen::DefaultChoice, start);
  }
}

TEST_F(VerticalMenuTest, EscIsIgnoredWhenNotAllowed) {
  screen::MenuEscAllowed = false;
  Press({key::kEsc, key::kDown, key::kEnter});
  Run();
  EXPECT_EQ(screen::ChoiceNumber, 2);
}

// No key is queued, so the timeout is the one thing that can end this run. The results are those
// of Esc: number 0, last key 27, and a DefaultChoice that still holds 3.
TEST_F(VerticalMenuTest, TheTimeoutActsAsEsc) {
  screen::MenuTimeout = 5;
  screen::DefaultChoice = 3;
  auto& clock = platform_.fake_clock();
  const std::uint64_t start = clock.MonotonicMs();
  Run();
  const std::uint64_t waited = clock.MonotonicMs() - start;
  EXPECT_EQ(screen::ChoiceNumber, 0);
  EXPECT_EQ(screen::LastKey, 27);
  EXPECT_EQ(screen::DefaultChoice, 3);
  // More than five whole seconds of 18 ticks, about six seconds.
  EXPECT_GE(waited, 5900u);
  EXPECT_LE(waited, 6200u);
}

TEST_F(VerticalMenuTest, TheTimeoutDoesNothingWhenEscIsNotAllowed) {
  screen::MenuTimeout = 1;
  screen::MenuEscAllowed = false;
  std::string codes;
  // LastKey is noted at each call, so the string shows in order why the hook ran. A timeout that
  // may not end the menu appears as 'x'.
  screen::SetMenuMoveHook([&] { codes += static_cast<char>(screen::LastKey); });
  // The idle procedure runs at every look; after five seconds it lets the
  // user press Enter.
  auto& clock = platform_.fake_clock();
  const std::uint64_t start = clock.MonotonicMs();
  // The idle procedure runs again and again; the flag keeps it from queuing a second Enter.
  bool pressed = false;
  screen::MenuIdleProc = [&] {
    // Five seconds lies between the second timeout at about four seconds and a third at about six,
    // so exactly two are recorded.
    if (!pressed && clock.MonotonicMs() - start > 5000) {
      platform_.keys().Add(key::kEnter);
      pressed = true;
    }
  };
  Run();
  EXPECT_EQ(screen::ChoiceNumber, 1);
  EXPECT_EQ(screen::LastKey, 13);
  // Start, two timeouts of about two seconds each, the choice.
  EXPECT_EQ(codes, "\x00xx\x0D"s);
}

// MenuExitKeys lists scan codes, here F1 and F2. F1 calls the procedure and the menu goes on, Down
// moves to item 2, and F2 sets MenuStop, which ends the menu on that item with the scan code as
// LastKey.
TEST_F(VerticalMenuTest, AHotKeyCallsItsProcAndMenuStopEndsTheMenu) {
  screen::MenuExitKeys = "\x3B\x3C";
  int calls = 0;
  screen::MenuHotKeyProc = [&] {
    ++calls;
    if (screen::LastKey == 0x3C) screen::MenuStop = true;
  };
  Press({key::kF1, key::kDown, key::kF2});
  Run();
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(screen::ChoiceNumber, 2);
  EXPECT_EQ(screen::LastKey, 0x3C);
  EXPECT_EQ(screen::DefaultChoice, 2);
}

// If the scan code were also matched against the hot keys, F10 would choose "Drucken" and the
// number would be 2 instead of 1.
TEST_F(VerticalMenuTest, AHotKeyWhoseScanCodeIsALetterDoesNotChooseIt) {
  constexpr platform::BiosKey kF10{0, 0x44};  // 44h is also 'D'
  screen::MenuExitKeys = "\x44";
  int calls = 0;
  screen::MenuHotKeyProc = [&] { ++calls; };
  Press({kF10, key::kEnter});
  Run();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(screen::ChoiceNumber, 1);
}

TEST_F(VerticalMenuTest, OtherExtendedKeysDoNothing) {
  Press({key::kF1, key::kEnter});
  Run();
  EXPECT_EQ(screen::ChoiceNumber, 1);
}

TEST_F(VerticalMenuTest, TheMoveHookSeesEveryHighlightedItem) {
  std::string letters;
  screen::SetMenuMoveHook([&] {
    letters += static_cast<char>(screen::ChoiceLetter);
    // RunMenu has to put its own colour back after the hook, which is why 70h is expected at the
    // end.
    screen::MenuBarAttr = 0x4F;  // a hook's own menu leaves this menu's bar alone
  });
  Press({key::kDown, key::kDown, key::Typed('q'), key::Typed('d')});
  Run();
  // Start, two moves, the unknown letter, and the choice.
  EXPECT_EQ(letters, "SDEED");
  EXPECT_EQ(screen::MenuBarAttr, 0x70);
}

std::string Repeat(const std::string& pair, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += pair;
  return text;
}

// The hook runs at the start and after Down but not for Esc, so the noted values show the bar on
// row 6. Columns 10-30 are 21 cells, with one untouched cell on either side.
TEST_F(VerticalMenuTest, TheBarCoversTheRowAndStaysOnTheChoice) {
  std::string during;
  bool hidden = false;
  screen::SetMenuMoveHook([&] {
    during = Attrs(6, 9, 31);
    hidden = platform_.video().CursorShape() == platform::kCursorHidden;
  });
  Press({key::kDown, key::kEsc});
  Run();
  EXPECT_EQ(during, "1E" + Repeat("70", 21) + "1E");
  EXPECT_TRUE(hidden);
  // Esc removes the bar and shows the cursor again.
  EXPECT_EQ(Attrs(6, 10, 12), "1E1F1E");
  EXPECT_NE(platform_.video().CursorShape(), platform::kCursorHidden);

  // No new drawing is needed here, because Esc gave the cells their colours back. DefaultChoice is
  // still 1, so Down reaches row 6 again.
  Press({key::kDown, key::kEnter});
  Run();
  EXPECT_EQ(Attrs(6, 10, 30), Repeat("70", 21));
  EXPECT_EQ(Attrs(5, 10, 12), "1E1F1E");
}

// The first cell's 1Eh with the three colour bits of both halves flipped (1Eh xor 77h) is 69h. The
// hot key in column 11 was 1Fh and gets 69h too, so one colour serves the whole bar.
TEST_F(VerticalMenuTest, BarAttributeZeroInvertsTheFirstCell) {
  Press({key::kEnter});
  screen::RunMenu(10, 5, 30, 9, 0, 0);
  EXPECT_EQ(Attrs(5, 10, 30), Repeat("69", 21));
}

TEST_F(MenuTest, AnEmptyRectangleIsAnError) {
  FillAll(' ', 0x07);
  // Old results are planted first, to show that a menu without items clears them.
  screen::ChoiceNumber = 3;
  screen::ChoiceLetter = 'X';
  ExpectErrorLine();
  screen::RunMenu(10, 5, 30, 9, 0, 7);
  EXPECT_NE(Line(1).find("Fehler # 254 FEHLER: Keine Menüwahl gefunden."), std::string::npos);
  EXPECT_EQ(screen::ChoiceNumber, 0);
  EXPECT_EQ(screen::ChoiceLetter, ' ');
}

// Five items on row 24: "Neu" in columns 2-4, "Suchen" 7-12, "Drucken" 15-21, "Ende" 24-27 and
// "Zeigen" 30-35. The marked last letter of "Zeigen" gives it the same hot key as "Neu".
class HorizontalMenuTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    Draw();
  }
  void Draw() {
    FillAll(' ', kItemAttr);
    Put(24, 1, " ^Neu  ^Suchen  ^Drucken  ^Ende  Zeige^n");
  }
  void Run() { screen::RunMenu(1, 24, 80, 24, 15, 1); }
};

// Left and Right move here, while Up, Down, PgUp, PgDn, Home and End leave the menu with the
// highlighted item as the result.
TEST_F(HorizontalMenuTest, KeysChooseItems) {
  const KeyCase cases[] = {
      {"Right moves", {key::kRight, key::kEnter}, {2, 'S', "SUCHEN", 13}},
      {"Left on the first item wraps", {key::kLeft, key::kEnter}, {5, 'N', "ZEIGEN", 13}},
      {"Right on the last item wraps", {key::kLeft, key::kRight, key::kEnter}, {1, 'N', "NEU", 13}},
      {"Shift-Tab moves left", {key::kShiftTab, key::kEnter}, {5, 'N', "ZEIGEN", 13}},
      {"Space and Tab move right", {key::kSpace, key::kTab, key::kEnter}, {3, 'D', "DRUCKEN", 13}},
      {"a shared letter takes the left item", {key::Typed('n')}, {1, 'N', "NEU", 'N'}},
      {"Up ends", {key::kRight, key::kUp}, {2, 'S', "SUCHEN", 0x05}},
      {"Down ends", {key::kDown}, {1, 'N', "NEU", 0x18}},
      {"PgUp ends", {key::kPgUp}, {1, 'N', "NEU", 0x12}},
      {"PgDn ends", {key::kPgDn}, {1, 'N', "NEU", 0x03}},
      {"Home ends", {key::kHome}, {1, 'N', "NEU", 0x01}},
      {"End ends", {key::kEnd}, {1, 'N', "NEU", 0x1A}},
      {"Esc", {key::kEsc}, {0, ' ', "", 27}},
  };
  for (const KeyCase& c : cases) {
    screen::StartMenus();
    Draw();
    for (const auto& k : c.keys) platform_.keys().Add(k);
    Run();
    EXPECT_EQ(screen::ChoiceNumber, c.result.number) << c.name;
    EXPECT_EQ(screen::ChoiceLetter, static_cast<std::uint8_t>(c.result.letter)) << c.name;
    EXPECT_EQ(screen::ChoiceText, c.result.text) << c.name;
    EXPECT_EQ(screen::LastKey, c.result.last_key) << c.name;
  }
}

// Two Rights reach item 3 and Down leaves the menu there, yet DefaultChoice stays 1. In the
// vertical menu an exit with Right does move it.
TEST_F(HorizontalMenuTest, AnExitKeyKeepsDefaultChoiceAndTheBar) {
  Press({key::kRight, key::kRight, key::kDown});
  Run();
  EXPECT_EQ(screen::DefaultChoice, 1);
  EXPECT_EQ(screen::ChoiceNumber, 3);
  // "Drucken" (columns 15-21) with one column either side.
  EXPECT_EQ(Attrs(24, 13, 23), "1E1F1F1F1F1F1F1F1F1F1E");
}

TEST_F(HorizontalMenuTest, UpAndDownDoNothingWithoutTheirExit) {
  screen::MenuUpDownExit = false;
  Press({key::kUp, key::kDown, key::kHome, key::kEnd, key::kRight, key::kEnter});
  Run();
  EXPECT_EQ(screen::ChoiceNumber, 2);
  EXPECT_EQ(screen::LastKey, 13);
}

// The bar normally adds a column on each side of the word. "Neu" at column 1 has none on its left,
// so the bar is 1-4; "Ende" in 77-80 has none on its right, so it is 76-80.
TEST_F(HorizontalMenuTest, TheBarStartsAtTheLeftColumnAndStopsAtTheScreenEdge) {
  FillAll(' ', kItemAttr);
  Put(3, 1, "Neu");
  Put(3, 77, "Ende");
  Press({key::kEnter});
  screen::RunMenu(1, 3, 80, 3, 15, 1);
  EXPECT_EQ(Attrs(3, 1, 4), "1F1F1F1F");
  Press({key::kLeft, key::kEnter});
  screen::RunMenu(1, 3, 80, 3, 15, 1);
  EXPECT_EQ(Attrs(3, 76, 80), "1F1F1F1F1F");
  // Column 81 would be column 1 of the next row.
  EXPECT_EQ(Attrs(4, 1, 1), "1E");
}

// With MonoMapping on, the colours 15 on 1 are passed but not used: the first cell's 1Eh becomes
// 69h, just as with bar attribute zero.
TEST_F(HorizontalMenuTest, BarAttributeZeroAndMonochromeInvertTheFirstCell) {
  Press({key::kEnter});
  screen::RunMenu(1, 24, 80, 24, 0, 0);
  EXPECT_EQ(Attrs(24, 1, 5), "6969696969");
  screen::MonoMapping = true;
  Press({key::kRight, key::kEnter});
  screen::RunMenu(1, 24, 80, 24, 15, 1);
  EXPECT_EQ(Attrs(24, 6, 13), Repeat("69", 8));
}

TEST_F(HorizontalMenuTest, TheBarColourGoesThroughTheAttributeTable) {
  std::uint8_t table[128];
  // The table maps each attribute to itself except the bar's 1Fh, so only that entry can produce
  // 2Eh.
  for (int i = 0; i < 128; ++i) table[i] = static_cast<std::uint8_t>(i);
  table[0x1F] = 0x2E;
  screen::AttrTable = table;
  Press({key::kEnter});
  Run();
  // The table is a local array, so the global pointer has to be cleared before the test returns.
  screen::AttrTable = nullptr;
  EXPECT_EQ(Attrs(24, 1, 5), "2E2E2E2E2E");
}

}  // namespace
}  // namespace screen_test
