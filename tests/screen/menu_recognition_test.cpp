// Items and hot keys read back from drawn screens, and the menus of the
// shipped library screens.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "library_fixture.h"
#include "menu_fixture.h"
#include "screen/menu_scan.h"

namespace screen_test {
namespace {

// Checks how menus are recognised from the characters and colours already on the screen. The first
// half draws rows and passes a rectangle to ScanMenu, which returns the items with their letter,
// text and position without running a menu. The second half loads the built libraries COLOR and
// MONO into the platform's memory files and runs their menus through PopLib, with keys queued
// beforehand. There the results are read from the same globals that RunMenu fills.
struct VerticalCase {
  const char* name;
  std::vector<const char*> rows;  // drawn from row 5, column 10
  std::string letters;            // UTF-8, one per item
  std::vector<std::string> texts;
  std::vector<int> item_rows;
};

class MenuScanTest : public MenuTest {
 protected:
  // The letters are joined as CP437 bytes and converted together, so the cases can be written in
  // UTF-8. The pointer "►" is code 10h and comes back as that control code, which is why a case
  // expects "\x10".
  static std::string Letters(const screen::MenuLayout& layout) {
    std::string letters;
    for (const auto& item : layout.items) letters += static_cast<char>(item.letter);
    return platform::Cp437ToUtf8(letters);
  }
  static std::vector<std::string> Texts(const screen::MenuLayout& layout) {
    std::vector<std::string> texts;
    for (const auto& item : layout.items) texts.push_back(platform::Cp437ToUtf8(item.text));
    return texts;
  }
};

// An item's text is its first word in upper case: "1  Sortierfolge" gives "1". With one marked
// letter that letter is the hot key; with none or several it is the first character, so
// "^D^rucken" gives D.
TEST_F(MenuScanTest, VerticalItemsAndHotKeys) {
  const VerticalCase cases[] = {
      {"one marked letter, or the first when two are marked",
       {"^Suchen", "^D^rucken"},
       "SD",
       {"SUCHEN", "DRUCKEN"},
       {5, 6}},
      {"a marked letter inside the word",
       {"E^nde", "  ^Löschen"},
       "NL",
       {"ENDE", "LÖSCHEN"},
       {5, 6}},
      {"blank rows and box lines hold no item",
       {"│ ^1  Sortierfolge │", "│                  │", "│ ^2  Filter       │"},
       "12",
       {"1", "2"},
       {5, 7}},
      {"lower case and umlauts are upper-cased",
       {"ändern", "^über"},
       "ÄÜ",
       {"ÄNDERN", "ÜBER"},
       {5, 6}},
      {"the pointer starts an item but is not its text",
       {"► Suchen", "►Dr^ucken"},
       "\x10U",
       {"SUCHEN", "DRUCKEN"},
       {5, 6}},
      {"a first letter in its own colour keeps it", {"^1 Kurzliste", ""}, "1", {"1"}, {5}},
  };
  for (const VerticalCase& c : cases) {
    // Clears what the case before has drawn, which could otherwise be read as further items.
    FillAll(' ', kItemAttr);
    for (std::size_t i = 0; i < c.rows.size(); ++i) Put(5 + static_cast<int>(i), 10, c.rows[i]);
    // Three rows give the rectangle rows 5-7. The case with an empty second row is still two rows
    // high; a rectangle of a single row is read as a horizontal menu.
    const screen::MenuLayout layout = screen::ScanMenu(10, 5, 40, 5 + c.rows.size() - 1);
    EXPECT_TRUE(layout.vertical) << c.name;
    EXPECT_EQ(Letters(layout), c.letters) << c.name;
    EXPECT_EQ(Texts(layout), c.texts) << c.name;
    std::vector<int> rows;
    for (const auto& item : layout.items) rows.push_back(item.row);
    EXPECT_EQ(rows, c.item_rows) << c.name;
  }
}

// A run of line characters is no item, and a hyphen does not split a word: "Gehe-zu" is one item
// in columns 15-21.
TEST_F(MenuScanTest, HorizontalWordsAndHotKeys) {
  FillAll(' ', kItemAttr);
  Put(24, 1, " ^Neu  ^Ändern  Ge^he-zu  ^E^nde  ─── x");
  const screen::MenuLayout layout = screen::ScanMenu(1, 24, 80, 24);
  EXPECT_FALSE(layout.vertical);
  EXPECT_EQ(Letters(layout), "NÄHEX");
  EXPECT_EQ(Texts(layout), (std::vector<std::string>{"NEU", "ÄNDERN", "GEHE-ZU", "ENDE", "X"}));
  // Stops the test before the items are indexed if the count is wrong.
  ASSERT_EQ(layout.items.size(), 5u);
  EXPECT_EQ(layout.items[0].first, 2);
  EXPECT_EQ(layout.items[0].last, 4);
  EXPECT_EQ(layout.items[2].first, 15);
  EXPECT_EQ(layout.items[2].last, 21);
}

TEST_F(MenuScanTest, HorizontalMenusStopAtTwentyFourItems) {
  FillAll(' ', kItemAttr);
  // One letter every third column: A stands in column 1 and Z in column 76, so all 26 fit on the
  // row and the limit, not the screen edge, ends the list at X.
  for (int i = 0; i < 26; ++i) Put(3, 1 + 3 * i, std::string(1, static_cast<char>('A' + i)));
  const screen::MenuLayout layout = screen::ScanMenu(1, 3, 80, 3);
  EXPECT_EQ(Letters(layout), "ABCDEFGHIJKLMNOPQRSTUVWX");
}

TEST_F(MenuScanTest, ARectangleBeyondTheScreenIsCutToIt) {
  FillAll(' ', kItemAttr);
  Put(25, 70, "Ende");
  const screen::MenuLayout layout = screen::ScanMenu(-5, 20, 200, 40);
  EXPECT_EQ(layout.left, 1);
  EXPECT_EQ(layout.right, 80);
  EXPECT_EQ(layout.bottom, 25);
  EXPECT_EQ(Letters(layout), "E");
  // A rectangle that lies wholly to the right of column 80 has nothing left after the cut and
  // gives no items.
  EXPECT_TRUE(screen::ScanMenu(81, 3, 90, 3).items.empty());
}

// The shipped libraries, shown as the catalogue shows them, with their menus
// run by PopLib.
class ShippedMenuTest : public LibraryTest {
 protected:
  void SetUp() override {
    LibraryTest::SetUp();
    screen::StartMenus();
  }

  // Copies the built library from disk into the memory files and opens it in slot 1. The colour
  // mapping has to be set before the screens are shown, and only MONO uses it.
  void Open(const std::string& library) {
    std::ifstream in(std::string(KAMBRI_BUILT_DATA_DIR) + "/" + library + ".LIB", std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_FALSE(bytes.empty()) << library << ".LIB was not built";
    platform_.memory_files().Put(library + ".LIB", bytes);
    screen::ReserveTopLine = false;
    screen::MonoMapping = library == "MONO";
    screen::OpenLibrary(1, library + ".LIB", true);
  }

  // Repeated from MenuTest, because this class derives from LibraryTest instead.
  void Press(std::initializer_list<platform::BiosKey> keys) {
    for (const platform::BiosKey& k : keys) platform_.keys().Add(k);
  }
};

TEST_F(ShippedMenuTest, TheCommandLineHasItsTenCommandLetters) {
  // In CP437 each letter is one byte, so the index is also the item's place: Ä at index 1 has to
  // report number 2.
  const std::string letters = "NÄLSGTMDOE"_cp437;
  for (const char* library : {"COLOR", "MONO"}) {
    Open(library);
    for (std::size_t i = 0; i < letters.size(); ++i) {
      // The choice before has moved DefaultChoice; starting on item 1 again shows that the letter
      // alone picks the item.
      screen::DefaultChoice = 1;
      platform_.keys().Add(key::Typed(static_cast<std::uint8_t>(letters[i])));
      screen::PopLib(1, "SCR6");
      EXPECT_EQ(screen::ChoiceLetter, static_cast<std::uint8_t>(letters[i])) << library << " " << i;
      EXPECT_EQ(screen::ChoiceNumber, static_cast<int>(i) + 1) << library;
    }
    // Lower case chooses too, ä as Ä.
    platform_.keys().Add(key::Typed(0x84));
    screen::PopLib(1, "SCR6");
    EXPECT_EQ(screen::ChoiceLetter, 0x8E) << library;
    EXPECT_EQ(screen::ChoiceText, "ÄNDERN"_cp437) << library;
    // The next library is opened in the same slot.
    screen::CloseLibrary(1);
  }
}

// Starting on N, the keys lead to Ä, L, Ä and N, and the third Left wraps to the last item, E. Esc
// adds no call of the hook. Afterwards the hot key in column 2 has its own colour 74h back.
TEST_F(ShippedMenuTest, TheCommandLineBarFollowsLeftAndRightOnRow24) {
  Open("COLOR");
  std::vector<std::uint8_t> letters;
  screen::SetMenuMoveHook([&] { letters.push_back(screen::ChoiceLetter); });
  Press({key::kRight, key::kRight, key::kLeft, key::kLeft, key::kLeft, key::kEsc});
  screen::PopLib(1, "SCR6");
  EXPECT_EQ(std::string(letters.begin(), letters.end()), "NÄLÄNE"_cp437);
  EXPECT_EQ(screen::LastKey, 27);
  EXPECT_EQ(screen::ChoiceNumber, 0);
  // Esc leaves the line as drawn: no bar.
  EXPECT_EQ(Attrs(24, 1, 6), "707470707070");
}

TEST_F(ShippedMenuTest, TheCommandLineEndsOnUpAndDown) {
  Open("COLOR");
  Press({key::kRight, key::kUp});
  screen::PopLib(1, "SCR6");
  EXPECT_EQ(screen::LastKey, 0x05);
  EXPECT_EQ(screen::ChoiceLetter, 0x8E);
  // The bar stays on the highlighted item: columns 6-13 around "Ändern".
  EXPECT_EQ(Attrs(24, 6, 13), "1F1F1F1F1F1F1F1F");
  EXPECT_EQ(Attrs(24, 5, 5), "70");
}

// Each digit is typed from item 1, and the digit is both the letter and the number of its item. No
// menu here has more than seven items, so '0' + n stays a digit.
TEST_F(ShippedMenuTest, VerticalMenusChooseByDigitAndByBar) {
  struct Case {
    const char* screen;
    int items;
  };
  const Case cases[] = {{"SCR0", 6}, {"SCR2", 6}, {"SCR3", 7}, {"SCR4", 5}, {"SCR7", 3}};
  for (const char* library : {"COLOR", "MONO"}) {
    Open(library);
    for (const Case& c : cases) {
      for (int n = 1; n <= c.items; ++n) {
        screen::DefaultChoice = 1;
        platform_.keys().Add(key::Typed(static_cast<std::uint8_t>('0' + n)));
        screen::PopLib(1, c.screen);
        EXPECT_EQ(screen::ChoiceNumber, n) << library << " " << c.screen;
        EXPECT_EQ(screen::ChoiceLetter, '0' + n) << library << " " << c.screen;
      }
      // Down from the last item wraps to the first.
      screen::DefaultChoice = static_cast<std::int16_t>(c.items);
      Press({key::kDown, key::kEnter});
      screen::PopLib(1, c.screen);
      EXPECT_EQ(screen::ChoiceNumber, 1) << library << " " << c.screen;
      EXPECT_EQ(screen::LastKey, 13);
    }
    screen::CloseLibrary(1);
  }
}

TEST_F(ShippedMenuTest, TheOptionsMenuBarCoversTheMenuRectangleOneRowUp) {
  for (const char* library : {"COLOR", "MONO"}) {
    Open(library);
    // Enter without a move chooses the start item, so the bar is left on item 2.
    screen::DefaultChoice = 2;
    Press({key::kEnter});
    screen::PopLib(1, "SCR0");
    EXPECT_EQ(screen::ChoiceNumber, 2);
    // Menu rows 5-10, columns 18-39, drawn with RowShift 1: item 2 on row 5.
    const std::string bar = std::string(library) == "MONO" ? "70" : "1F";
    std::string expected;
    // The bar fills all 22 columns of the menu rectangle, not just the item's text, and Attrs
    // gives two hex digits for each cell.
    for (int i = 18; i <= 39; ++i) expected += bar;
    EXPECT_EQ(Attrs(5, 18, 39), expected) << library;
    EXPECT_EQ(Attrs(5, 17, 17), std::string(library) == "MONO" ? "07" : "70") << library;
    screen::CloseLibrary(1);
  }
}

}  // namespace
}  // namespace screen_test
