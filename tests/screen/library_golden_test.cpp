// The shipped libraries, drawn as the catalogue draws them (ReserveTopLine
// off; MONO.LIB with the monochrome mapping), against golden screens, and
// the rules every shipped screen keeps.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include "golden_screen.h"
#include "library_fixture.h"

namespace screen_test {
namespace {

// The length of this list is also the number of screens expected in each library. A new screen
// needs its name here and a golden file for each library.
const char* const kScreens[] = {"SCR0", "SCR1", "SCR2", "SCR3", "SCR4",
                                "SCR5", "SCR6", "SCR7", "SCR8", "SCR10"};
const char* const kLibraries[] = {"COLOR", "MONO"};

// A file that cannot be opened gives an empty string, which Open turns into a test failure.
std::string BuiltLibrary(const std::string& library) {
  std::ifstream in(std::string(KAMBRI_BUILT_DATA_DIR) + "/" + library + ".LIB", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

class ShippedLibraryTest : public LibraryTest {
 protected:
  // Copies the built file into the in-memory file system and opens it as library 1. The display
  // settings are set on every call because the two libraries need different values of MonoMapping.
  void Open(const std::string& library) {
    const std::string bytes = BuiltLibrary(library);
    ASSERT_FALSE(bytes.empty()) << library << ".LIB was not built";
    platform_.memory_files().Put(library + ".LIB", bytes);
    screen::ReserveTopLine = false;
    screen::MonoMapping = library == "MONO";
    screen::OpenLibrary(1, library + ".LIB", true);
  }

  // The screens as stored, decoded straight from the file.
  static std::vector<screen::NamedScreen> Decoded(const std::string& library) {
    const std::string bytes = BuiltLibrary(library);
    // Points into bytes, which therefore has to live until the last record is decoded.
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    std::vector<screen::NamedScreen> screens;
    const int count = screen::LibraryScreenCount(std::span(data, screen::kLibraryHeaderSize));
    for (int i = 0; i < count; ++i) {
      // Entries lie back to back behind the header. With a 46-byte header and 15-byte entries,
      // entry 2 starts at byte 76.
      const auto entry =
          screen::DecodeDirectoryEntry(std::span<const std::uint8_t, screen::kDirectoryEntrySize>(
              data + screen::kLibraryHeaderSize + i * screen::kDirectoryEntrySize,
              screen::kDirectoryEntrySize));
      screen::NamedScreen named{entry.name, {}};
      // The offset counts from the start of the file, not from the end of the directory. A failed
      // decode is recorded but the screen is still added, so positions keep matching the
      // directory.
      EXPECT_EQ(
          screen::DecodeScreenRecord(std::span(data + entry.offset, entry.length), named.image),
          screen::RecordStatus::kOk);
      screens.push_back(std::move(named));
    }
    return screens;
  }
};

TEST_F(ShippedLibraryTest, EveryScreenMatchesItsGoldenScreen) {
  for (const char* library : kLibraries) {
    for (const char* name : kScreens) {
      Open(library);
      // Most of these screens may be smaller than the display, so leftovers of the previous one
      // would end up in the golden file without this fill.
      platform_.video().Fill(0, platform_.video().CellCount(), platform::Cell{});
      screen::PopLib(1, name);
      // Names come out as "color_scr10" or "mono_scr0".
      ExpectGoldenScreen(platform_, Lower(std::string(library) + "_" + name));
      screen::CloseLibrary(1);
    }
  }
}

TEST_F(ShippedLibraryTest, BothLibrariesHoldTheTenScreensWithTheSameLayout) {
  const auto colour = Decoded("COLOR");
  const auto mono = Decoded("MONO");
  ASSERT_EQ(colour.size(), std::size(kScreens));
  // With both sizes equal, one index can serve both lists below.
  ASSERT_EQ(mono.size(), colour.size());
  for (std::size_t i = 0; i < colour.size(); ++i) {
    const auto& c = colour[i].image;
    const auto& m = mono[i].image;
    // Screens are paired by position, which works because directories are sorted by name; this
    // check reports a pair that does not belong together.
    EXPECT_EQ(colour[i].name, mono[i].name);
    EXPECT_EQ(c.rect, m.rect);
    EXPECT_EQ(c.has_menu, m.has_menu);
    EXPECT_EQ(c.menu, m.menu);
    for (std::size_t cell = 0; cell < c.cells.size(); ++cell) {
      // Only the characters have to agree. Attributes are left out, since each library has its own
      // colours.
      EXPECT_EQ(c.cells[cell].ch, m.cells[cell].ch);
    }
  }
}

TEST_F(ShippedLibraryTest, AttributesModesAndBordersFollowTheRules) {
  for (const char* library : kLibraries) {
    const bool is_mono = std::string(library) == "MONO";
    for (const auto& named : Decoded(library)) {
      const auto& image = named.image;
      const std::string name(named.name.data(), named.name.size());
      EXPECT_TRUE(image.mode == 0x09 || image.mode == 0x29) << library << " " << name;
      std::set<std::uint8_t> attrs;
      // Collecting into a set reports a wrong attribute once per screen instead of once per cell.
      for (const auto& cell : image.cells) attrs.insert(cell.attr);
      for (const std::uint8_t attr : attrs) {
        // Keeps attributes within 00h to 7Fh, the range a 128-entry AttrTable can translate.
        EXPECT_EQ(attr & 0x80, 0) << library << " " << name;
        if (is_mono) {
          EXPECT_TRUE(attr == 0x07 || attr == 0x0F || attr == 0x70)
              << name << " uses " << int{attr};
        }
      }
      // A non-zero border would paint the monochrome spare line in reverse.
      if (is_mono) {
        EXPECT_EQ(image.border, 0) << name;
      }
    }
  }
}

TEST_F(ShippedLibraryTest, CellsTheProgramWritesStayFree) {
  // Rows and columns count from 1, both ends included, and mean the position on the display. With
  // ReserveTopLine off, a window is drawn one row above its stored row, so these rows can differ
  // from those in the library.
  struct Free {
    const char* screen;
    int row, first, last;
  };
  const Free cells[] = {
      {"SCR1", 1, 1, 1},    {"SCR1", 1, 30, 39},   {"SCR1", 1, 42, 51},   {"SCR8", 1, 1, 1},
      {"SCR8", 1, 42, 51},  {"SCR1", 4, 21, 30},   {"SCR1", 4, 58, 67},   {"SCR1", 6, 17, 73},
      {"SCR1", 7, 17, 73},  {"SCR1", 8, 17, 26},   {"SCR1", 9, 17, 17},   {"SCR1", 10, 17, 36},
      {"SCR1", 8, 56, 73},  {"SCR1", 9, 56, 73},   {"SCR1", 10, 56, 73},  {"SCR1", 13, 30, 39},
      {"SCR1", 13, 56, 65}, {"SCR1", 14, 30, 39},  {"SCR1", 14, 56, 65},  {"SCR1", 15, 30, 69},
      {"SCR1", 18, 3, 78},  {"SCR1", 22, 3, 78},   {"SCR5", 9, 49, 58},   {"SCR5", 11, 49, 58},
      {"SCR5", 13, 49, 58}, {"SCR5", 15, 49, 58},  {"SCR10", 6, 36, 36},  {"SCR10", 8, 36, 39},
      {"SCR10", 9, 36, 36}, {"SCR10", 10, 36, 37}, {"SCR10", 11, 36, 36},
  };
  Open("COLOR");
  for (const Free& free : cells) {
    // Without this, cells left by the previous screen could be taken for cells of the next.
    platform_.video().Fill(0, platform_.video().CellCount(), platform::Cell{});
    screen::PopLib(1, free.screen);
    // Both ends count: columns 17 to 73 need 57 blanks.
    EXPECT_EQ(Text(free.row, free.first, free.last), std::string(free.last - free.first + 1, ' '))
        << free.screen << " row " << free.row << " columns " << free.first << "-" << free.last;
  }
  // The clock's and the busy indicator's cells keep attribute 07h / 70h.
  screen::PopLib(1, "SCR1");
  // Attrs gives two hex digits a cell, so the ten cells 42 to 51 read as twenty digits.
  EXPECT_EQ(Attrs(1, 1, 1), "07");
  EXPECT_EQ(Attrs(1, 42, 51), "70707070707070707070");
}

// Menus and label cells must not lie where the program paints or draws
// later: the sort-order labels (columns 8-15 of rows 4, 6, 7, 8, 10) and
// the print destination box (columns 39-76 of rows 10-15).
TEST_F(ShippedLibraryTest, MenusKeepClearOfLabelsAndTheDestinationBox) {
  // The order here is left, top, right, bottom, while ScreenRect starts with top, left. Mixing
  // them up compiles without complaint.
  struct Area {
    int left, top, right, bottom;
  };
  const auto covers = [](const screen::ScreenImage& image, const Area& area) {
    const int top = image.rect.top - 1;  // drawn with RowShift 1
    const int bottom = image.rect.bottom - 1;
    // Two areas overlap when each begins no later than the other ends, across and down. Edges are
    // inclusive: against labels ending at column 15, an image starting at 15 overlaps and one
    // starting at 16 does not.
    return image.rect.left <= area.right && area.left <= image.rect.right && top <= area.bottom &&
           area.top <= bottom;
  };
  // One box from row 4 to 10 also takes in rows 5 and 9, which hold no labels, so the check is a
  // little stricter than needed.
  const Area labels{8, 4, 15, 10};
  const Area destination{39, 10, 76, 15};
  // The colour library is enough, because the layout test above ties the rectangles of both
  // libraries together.
  for (const auto& named : Decoded("COLOR")) {
    // Five characters include the blank after a four-character name, so a longer name such as
    // SCR10 cannot match by its beginning.
    const std::string name(named.name.data(), 5);
    if (name == "SCR0 " || name == "SCR2 " || name == "SCR3 " || name == "SCR4 ") {
      EXPECT_FALSE(covers(named.image, labels)) << name;
    }
    if (name == "SCR3 " || name == "SCR4 ") {
      EXPECT_FALSE(covers(named.image, destination)) << name;
    }
  }
}

}  // namespace
}  // namespace screen_test
