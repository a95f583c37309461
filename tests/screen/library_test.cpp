/*
 * Drives OpenLibrary, PopLib and CloseLibrary against the in-memory platform and reads the result
 * back from the display. Tests usually store a small library, open it as library 1, pop a screen
 * and compare text and attributes; messages are read from rows 1 and 2. The background of dots in
 * 07h shows which cells were left alone. Options such as ReserveTopLine, PlaceRow and MonoMapping
 * are globals that PopLib consults, so they are set before it runs. The last part damages library
 * files byte by byte and expects a message and an untouched window area.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>

#include "library_fixture.h"

namespace screen_test {
namespace {

using ::testing::HasSubstr;

std::string Repeated(const std::string& pair, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += pair;
  return out;
}

// Holds a copy of the menu PopLib passed to LibraryMenuRunner. An empty value means the runner was
// not called.
std::optional<screen::LibraryMenu> handed_menu;
void RecordMenu(const screen::LibraryMenu& menu) {
  handed_menu = menu;
}

class PopLibTest : public LibraryTest {
 protected:
  // The base class goes first, since FillAll draws on the platform it prepares. handed_menu is a
  // global and would otherwise carry over from an earlier test.
  void SetUp() override {
    LibraryTest::SetUp();
    handed_menu.reset();
    FillAll('.', 0x07);
  }

  // Puts a one-screen library "TEST.LIB" and opens it as library 1.
  void OpenWith(const screen::ScreenImage& image, bool keep_open = true) {
    // Replaces an earlier TEST.LIB, and opening number 1 again takes the place of the library
    // before it. Tests rely on this to call OpenWith repeatedly without closing.
    PutLibrary("TEST.LIB", {{Name("WIN"), image}});
    screen::OpenLibrary(1, "TEST.LIB", keep_open);
  }

  // The error line (and the row it may run on into).
  std::string ErrorText() { return Line(1) + Line(2); }
};

TEST_F(PopLibTest, WindowRowsFollowRowShift) {
  struct Case {
    bool reserve_top_line;
    int first_row;
  };
  // A window stored on row 5 stays there when the top line is reserved (RowShift 0) and moves up
  // to row 4 when it is not (RowShift 1).
  for (const Case c : {Case{true, 5}, Case{false, 4}}) {
    FillAll('.', 0x07);
    screen::ReserveTopLine = c.reserve_top_line;
    OpenWith(Image(5, 10, 10, 19));
    screen::PopLib(1, "win");
    EXPECT_EQ(screen::RowShift, c.reserve_top_line ? 0 : 1);
    // Columns 9 to 20 reach one cell beyond the window on either side, so the dots prove its
    // edges. The rows just above and below are checked the same way.
    EXPECT_EQ(Text(c.first_row - 1, 9, 20), "............");
    for (int row = c.first_row; row < c.first_row + 6; ++row) {
      EXPECT_EQ(Text(row, 9, 20), ".xxxxxxxxxx.") << row;
      EXPECT_EQ(Attrs(row, 10, 10), "1E");
    }
    EXPECT_EQ(Text(c.first_row + 6, 9, 20), "............");
  }
}

TEST_F(PopLibTest, WindowStoredOnRowOneLosesThatRowAboveTheScreen) {
  screen::ReserveTopLine = false;
  // With RowShift 1, stored rows 1 and 2 become rows 0 and 1. Row 0 does not exist, so only the
  // second stored row shows.
  OpenWith(Image(1, 1, 2, 80));
  screen::PopLib(1, "WIN");
  EXPECT_EQ(Line(1), std::string(80, 'x'));
  EXPECT_EQ(Line(2), std::string(80, '.'));
}

TEST_F(PopLibTest, FullScreenOf24LinesBlanksTheSpareLineInTheBorderColour) {
  struct Case {
    bool reserve_top_line;
    int first_row, spare_row;
  };
  // A full screen of 24 lines is placed as a whole: on rows 2 to 25 with row 1 spare, or on rows 1
  // to 24 with row 25 spare. No stored row is lost, unlike with the two-line window above.
  for (const Case c : {Case{true, 2, 1}, Case{false, 1, 25}}) {
    FillAll('.', 0x07);
    screen::ReserveTopLine = c.reserve_top_line;
    screen::ScreenImage full = Image(1, 1, 24, 80);
    full.border = 4;
    OpenWith(full);
    screen::PopLib(1, "WIN");
    EXPECT_EQ(Line(c.first_row), std::string(80, 'x'));
    EXPECT_EQ(Line(c.first_row + 23), std::string(80, 'x'));
    EXPECT_EQ(Line(c.spare_row), "");
    // The border colour becomes the background, the high digit of the attribute: border 4 gives
    // 40h.
    EXPECT_EQ(Attrs(c.spare_row, 1, 80), Repeated("40", 80));
    EXPECT_EQ(platform_.video().Border(), 4);
  }
}

TEST_F(PopLibTest, FullScreenOf25LinesCoversTheWholeScreen) {
  OpenWith(Image(1, 1, 25, 80));
  screen::PopLib(1, "WIN");
  // RowShift is 1 here, yet stored rows 1 to 25 land on rows 1 to 25: a screen of full height has
  // no room to move.
  EXPECT_EQ(screen::RowShift, 1);
  EXPECT_EQ(Line(1), std::string(80, 'x'));
  EXPECT_EQ(Line(25), std::string(80, 'x'));
}

TEST_F(PopLibTest, PlacementMovesScreenAndMenuOnce) {
  screen::LibraryMenuRunner = RecordMenu;
  screen::ScreenImage window = Image(10, 40, 14, 49);
  window.has_menu = true;
  window.menu = {11, 41, 13, 48};
  window.bar_attr = 0x1F;
  OpenWith(window);
  // Moving the corner from row 10, column 40 to row 3, column 20 means 7 rows up and 20 columns
  // left. The menu must follow by the same amount: rows 11 to 13 become 4 to 6, columns 41 to 48
  // become 21 to 28.
  screen::PlaceRow = 3;
  screen::PlaceCol = 20;
  screen::PopLib(1, "WIN");
  for (int row = 3; row <= 7; ++row) EXPECT_EQ(Text(row, 19, 30), ".xxxxxxxxxx.") << row;
  EXPECT_EQ(Text(8, 20, 29), "..........");
  EXPECT_EQ(screen::PlaceRow, screen::kNoPlacement);
  EXPECT_EQ(screen::PlaceCol, screen::kNoPlacement);
  ASSERT_TRUE(handed_menu);
  EXPECT_EQ(handed_menu->left, 21);
  EXPECT_EQ(handed_menu->top, 4);
  EXPECT_EQ(handed_menu->right, 28);
  EXPECT_EQ(handed_menu->bottom, 6);
  EXPECT_EQ(handed_menu->bar_attr, 0x1F);
  EXPECT_EQ(handed_menu->row_shift, 0);

  // The placement is spent: the next screen comes at its stored place.
  handed_menu.reset();
  screen::PopLib(1, "WIN");
  EXPECT_EQ(Text(10, 39, 50), ".xxxxxxxxxx.");
  ASSERT_TRUE(handed_menu);
  // Column 41 again shows that the first placement did not change the stored menu rectangle.
  EXPECT_EQ(handed_menu->left, 41);
}

TEST_F(PopLibTest, MenuRunsOnlyForMenuScreensWithTheirRowShift) {
  screen::LibraryMenuRunner = RecordMenu;
  screen::ReserveTopLine = false;
  OpenWith(Image(5, 5, 6, 6));
  screen::PopLib(1, "WIN");
  EXPECT_FALSE(handed_menu);

  // The screen is drawn on row 24, but the runner receives the stored top row 25 together with
  // row_shift 1. The coordinates are not shifted yet, so a runner has to apply row_shift itself.
  screen::ScreenImage menu_screen = Image(25, 1, 25, 80);
  menu_screen.has_menu = true;
  menu_screen.menu = {25, 1, 25, 80};
  OpenWith(menu_screen);
  screen::PopLib(1, "WIN");
  ASSERT_TRUE(handed_menu);
  EXPECT_EQ(handed_menu->top, 25);
  EXPECT_EQ(handed_menu->row_shift, 1);
  EXPECT_EQ(Line(24), std::string(80, 'x'));
}

TEST_F(PopLibTest, AttributesAreTranslatedOrMappedToMonochrome) {
  OpenWith(Image(3, 1, 3, 2, 'x', 0x1E));
  screen::MonoMapping = true;
  screen::PopLib(1, "WIN");
  EXPECT_EQ(Attrs(3, 1, 2), "7070");

  // The table is indexed by the stored attribute. MonoMapping is still on at this point, so 4Fh
  // instead of 70h shows that a table takes precedence.
  std::array<std::uint8_t, 128> table{};
  table[0x1E] = 0x4F;
  screen::AttrTable = table.data();
  screen::PopLib(1, "WIN");
  EXPECT_EQ(Attrs(3, 1, 2), "4F4F");
}

TEST_F(PopLibTest, AutoSaveKeepsTheAreaForPopWindow) {
  screen::AutoSaveScreens = true;
  screen::ReserveTopLine = false;
  OpenWith(Image(5, 10, 6, 12));
  screen::PopLib(1, "WIN");
  // The area saved must be the one drawn, not the one stored: rows 5 and 6 are drawn on 4 and 5,
  // and PopWindow has to bring the dots back there.
  EXPECT_EQ(screen::WindowStackDepth(), 1);
  EXPECT_EQ(Text(4, 10, 12), "xxx");
  screen::PopWindow();
  EXPECT_EQ(Text(4, 10, 12), "...");
  EXPECT_EQ(Text(5, 10, 12), "...");
}

TEST_F(PopLibTest, ShadowLiesRightOfAndBelowTheScreen) {
  screen::ShadowScreens = true;
  OpenWith(Image(5, 10, 7, 19));
  screen::PopLib(1, "WIN");
  // The shadow lies one row down and two columns to the right. For rows 5 to 7 and columns 10 to
  // 19 it covers columns 20 and 21 from row 6 on, and columns 12 to 21 of row 8, so row 5 keeps
  // 07h beside the window.
  EXPECT_EQ(Attrs(5, 20, 21), "0707");
  EXPECT_EQ(Attrs(6, 20, 22), "080807");
  EXPECT_EQ(Attrs(7, 20, 21), "0808");
  EXPECT_EQ(Attrs(8, 11, 22), "070808080808080808080807");

  // At the right edge there is no room on the right, only below.
  FillAll('.', 0x07);
  OpenWith(Image(24, 71, 25, 80));
  screen::PopLib(1, "WIN");
  EXPECT_EQ(Attrs(25, 70, 70), "07");
  EXPECT_EQ(Attrs(25, 71, 80), Repeated("1E", 10));
}

TEST_F(PopLibTest, WrongSignatureDrawsNothingAndSaysNothing) {
  std::string bytes = LibraryBytes({{Name("WIN"), Image(5, 5, 5, 5)}});
  bytes[61] = 'X';  // the first record starts after the one-entry directory
  platform_.memory_files().Put("TEST.LIB", bytes);
  screen::OpenLibrary(1, "TEST.LIB", true);
  // No key is queued, because a wrong signature raises no error line that would wait for one.
  screen::PopLib(1, "WIN");
  EXPECT_EQ(Line(1), std::string(80, '.'));
  EXPECT_EQ(Line(5), std::string(80, '.'));
}

TEST_F(PopLibTest, NamesAreFoundByBisection) {
  std::vector<screen::NamedScreen> screens;
  for (const char* name : {"SCR0", "SCR1", "SCR10", "SCR4", "SCR8", "SW"}) {
    // Fills the image with the last character of its name, such as eight '4's for SCR4, so the row
    // tells what was found.
    screens.push_back({Name(name), Image(3, 1, 3, 8, name[std::string(name).size() - 1])});
  }
  PutLibrary("TEST.LIB", screens);
  screen::OpenLibrary(1, "TEST.LIB", false);
  for (const char* name : {"SCR0", "scr4", "SCR10 und mehr", "SW", "sw"}) {
    FillAll('.', 0x07);
    screen::PopLib(1, name);
    // The expected character comes from the name as it is looked up: "SCR10 und mehr" becomes
    // "SCR10" and gives '0', "sw" gives 'W'.
    const std::string padded(screen::LookupName(name).data(), 8);
    const char last = padded[padded.find_last_not_of(' ')];
    EXPECT_EQ(Text(3, 1, 8), std::string(8, last)) << name;
  }
  // "A" sorts before the first entry and "ZZ" after the last, so the search has to end cleanly at
  // both ends of the directory.
  for (const char* name : {"A", "ZZ"}) {
    FillAll('.', 0x07);
    // The key must be in the queue before PopLib runs, since the error line waits for it.
    ExpectErrorLine();
    screen::PopLib(1, name);
    EXPECT_THAT(ErrorText(), HasSubstr("Fehler #   2 FEHLER: Bildschirm " +
                                       std::string(screen::LookupName(name).data(), 8) +
                                       " nicht in der Bibliothek TEST.LIB [PopLib]"));
  }
}

TEST_F(PopLibTest, ClosedLibraryShowsNothingWithoutAMessage) {
  // Neither number has been opened yet; after the block below, number 1 has been opened and closed
  // again. All of these calls must stay silent.
  screen::PopLib(1, "WIN");
  screen::PopLib(11, "WIN");
  OpenWith(Image(5, 5, 5, 5));
  screen::CloseLibrary(1);
  screen::PopLib(1, "WIN");
  EXPECT_EQ(Line(1), std::string(80, '.'));
  EXPECT_EQ(Line(5), std::string(80, '.'));
}

TEST_F(PopLibTest, ALibraryBelowALongPathOpens) {
  // The path is 79 characters long. Because the library is not kept open, PopLib needs the whole
  // name again to reopen the file.
  const std::string name = std::string(70, 'x') + "/TEST.LIB";
  PutLibrary(name, {{Name("WIN"), Image(5, 5, 5, 5)}});
  screen::OpenLibrary(1, name, false);
  screen::PopLib(1, "WIN");
  EXPECT_EQ(Text(5, 5, 5), "x");
}

TEST_F(PopLibTest, MissingFileIsReportedAndLeavesTheLibraryClosed) {
  ExpectErrorLine();
  screen::OpenLibrary(1, "FEHLT.LIB", true);
  EXPECT_THAT(ErrorText(),
              HasSubstr("Fehler #   2 Library: FEHLT.LIB nicht gefunden. [OpenLibrary]"));
  FillAll('.', 0x07);
  // After the failed open, the number behaves like a closed library: nothing is drawn and no
  // second key is needed.
  screen::PopLib(1, "WIN");
  EXPECT_EQ(Line(1), std::string(80, '.'));
}

TEST_F(PopLibTest, FileGoneBeforePopLibClosesTheLibrary) {
  // Without keep_open the loss of the file is noticed only when PopLib tries to open it again.
  OpenWith(Image(5, 5, 5, 5), false);
  platform_.memory_files().Delete("TEST.LIB");
  ExpectErrorLine();
  screen::PopLib(1, "WIN");
  EXPECT_THAT(ErrorText(),
              HasSubstr("FEHLER: Bildschirmbibliothek kann nicht wieder geöffnet werden (TEST.LIB) "
                        "[PopLib]"));
  FillAll('.', 0x07);
  // The failure above closed the library, so this call neither draws nor reports.
  screen::PopLib(1, "WIN");
  EXPECT_EQ(Line(1), std::string(80, '.'));
}

TEST_F(PopLibTest, LibraryWithoutKeepOpenReadsTheFileAnewEachTime) {
  OpenWith(Image(5, 5, 5, 5, 'a'), false);
  screen::PopLib(1, "WIN");
  EXPECT_EQ(Text(5, 5, 5), "a");
  // Same layout, other cells: the next PopLib opens the file again.
  PutLibrary("TEST.LIB", {{Name("WIN"), Image(5, 5, 5, 5, 'b')}});
  screen::PopLib(1, "WIN");
  EXPECT_EQ(Text(5, 5, 5), "b");
}

TEST_F(PopLibTest, DescriptorNeedsHeapAndStaysAfterClose) {
  // An open charges 600 bytes for the descriptor, so 599 is just too little. TEST.LIB does not
  // exist yet, and the message is still about memory: the heap is checked before the file.
  platform_.heap().SetLimit(599);
  ExpectErrorLine();
  screen::OpenLibrary(1, "TEST.LIB", true);
  EXPECT_THAT(ErrorText(),
              HasSubstr("Fehler # 217 Arbeitsspeicher ungenügend zum Öffnen der Masken-Bibliothek: "
                        "TEST.LIB [OpenLibrary]"));

  platform_.heap().SetLimit(platform::HeapBudget::kDefaultLimit);
  OpenWith(Image(5, 5, 5, 5));
  // An open library uses more than its descriptor. Closing gives the rest back and leaves the 600
  // bytes charged.
  EXPECT_GT(platform_.heap().Used(), 600u);
  screen::CloseLibrary(1);
  EXPECT_EQ(platform_.heap().Used(), 600u);
}

// Corrupt libraries: the reader names the fault and draws nothing.
struct Corruption {
  const char* what;
  // Changes the bytes of an intact one-screen library in place, before it is stored.
  void (*damage)(std::string& bytes);
  const char* message;
};

void SetCount(std::string& bytes, int count) {
  // The screen count sits at bytes 22 and 23 of the header, low byte first: 101 is stored as 65h
  // 00h.
  bytes[22] = static_cast<char>(count & 0xFF);
  bytes[23] = static_cast<char>(count >> 8);
}

void SetLength(std::string& bytes, int length) {
  // The only directory entry starts at byte 46 and holds its length at 11 and 12, low byte first:
  // 4001 is stored as A1h 0Fh.
  bytes[46 + 11] = static_cast<char>(length & 0xFF);
  bytes[46 + 12] = static_cast<char>(length >> 8);
}

// Faults in the header or directory are found by OpenLibrary, faults in a record only by PopLib,
// as the messages show. Size 20 ends within the 46-byte header and 50 within the directory entry.
// Length 14 leaves the 12-byte head and half of the four-byte repeat unit. Byte 61 + 12 is the
// count of that unit, raised from 10 to 127 for a rectangle of 10 cells.
const Corruption kCorruptions[] = {
    {"more than 100 screens", [](std::string& b) { SetCount(b, 101); },
     "Fehler #   0 FEHLER beim Lesen der Bildschirmbibliothek: TEST.LIB [OpenLibrary]"},
    {"directory cut short", [](std::string& b) { b.resize(50); },
     "Fehler #   0 FEHLER beim Lesen der Bildschirmbibliothek: TEST.LIB [OpenLibrary]"},
    {"header cut short", [](std::string& b) { b.resize(20); },
     "Fehler #   0 FEHLER beim Lesen der Bildschirmbibliothek: TEST.LIB [OpenLibrary]"},
    {"record over 4,000 bytes", [](std::string& b) { SetLength(b, 4001); },
     "Fehler #   0 FEHLER: beschädigte Bildschirmbibliothek: (TEST.LIB) [PopLib]"},
    {"record beyond the end of the file", [](std::string& b) { b.resize(b.size() - 2); },
     "Fehler #   0 FEHLER: beschädigte Bildschirmbibliothek: (TEST.LIB) [PopLib]"},
    {"record shorter than its cells", [](std::string& b) { SetLength(b, 14); },
     "Fehler #   0 FEHLER: beschädigte Bildschirmbibliothek: (TEST.LIB) [PopLib]"},
    {"repeat beyond the rectangle", [](std::string& b) { b[61 + 12] = '\x7F'; },
     "Fehler #   0 FEHLER: beschädigte Bildschirmbibliothek: (TEST.LIB) [PopLib]"},
};

class CorruptLibraryTest : public PopLibTest, public ::testing::WithParamInterface<Corruption> {};

TEST_P(CorruptLibraryTest, IsReportedAndNothingIsDrawn) {
  // A library kept open and one reopened by PopLib must both report the damage and release the
  // file.
  for (const bool keep_open : {true, false}) {
    FillAll('.', 0x07);
    // One window of 10 equal cells on row 5: a single repeat unit.
    std::string bytes = LibraryBytes({{Name("WIN"), Image(5, 1, 5, 10)}});
    GetParam().damage(bytes);
    platform_.memory_files().Put("TEST.LIB", bytes);
    ExpectErrorLine();  // either OpenLibrary or PopLib reports it
    screen::OpenLibrary(1, "TEST.LIB", keep_open);
    // When OpenLibrary has already failed, this call finds a closed library and stays silent, so
    // one queued key is enough for either case.
    screen::PopLib(1, "WIN");
    EXPECT_THAT(ErrorText(), HasSubstr(GetParam().message)) << GetParam().what;
    EXPECT_EQ(Line(5), std::string(80, '.')) << GetParam().what;
    // The file was given back: it can be replaced and read again.
    PutLibrary("TEST.LIB", {{Name("WIN"), Image(5, 1, 5, 10)}});
    screen::OpenLibrary(1, "TEST.LIB", keep_open);
    screen::PopLib(1, "WIN");
    EXPECT_EQ(Text(5, 1, 10), std::string(10, 'x')) << GetParam().what;
    // An empty queue shows that the error line took its key and that the repaired library was read
    // without needing another.
    EXPECT_TRUE(platform_.keys().Empty());
  }
}

// Each row of the table becomes a test of its own, so a new kind of damage needs only a new row.
INSTANTIATE_TEST_SUITE_P(Library, CorruptLibraryTest, ::testing::ValuesIn(kCorruptions));

}  // namespace
}  // namespace screen_test
