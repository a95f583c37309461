// The file and list picker on the memory backend: directory lists, the
// window, scrolling and the letter search.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/forms.h"
#include "picker/picker.h"
#include "platform/cp437.h"
#include "platform/memory_platform.h"
#include "screen/screen.h"
#include "support/support.h"

namespace picker_test {
namespace {

using platform::BiosKey;

// A key is a pair of character and scan code. Keys without a character have 0 in the first place,
// so the list can tell them only by the second.
constexpr BiosKey kEsc{27, 0x01};
constexpr BiosKey kEnter{13, 0x1C};
constexpr BiosKey kUp{0, 0x48};
constexpr BiosKey kDown{0, 0x50};
constexpr BiosKey kPgDn{0, 0x51};
constexpr BiosKey kPgUp{0, 0x49};
constexpr BiosKey kHome{0, 0x47};
constexpr BiosKey kEnd{0, 0x4F};

// Letters and control characters come with scan code 0, so they are recognised by the character
// alone.
BiosKey Char(char c) {
  return {static_cast<std::uint8_t>(c), 0};
}

class PickerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    support::StartErrorServices();
    support::DisableErrorHalt();
    support::CoordMode = false;
    screen::StartScreen();
    forms::StartForms();
    picker::StartPicker();
  }
  void TearDown() override { support::RunExitHandlers(); }

  // The content is the same for each file, as the lists depend on the names. A name with a
  // directory part, such as "Texte/Urlaub.txt", brings its directory into being as well.
  void Files(const std::vector<std::string>& names) {
    for (const std::string& name : names) platform_.memory_files().Put(name, "x");
  }
  // Keys as a person types them, each after the list has done its work:
  // End and the letter search stop at a key already waiting, and every
  // look for one finds a pause.
  void Keys(const std::vector<BiosKey>& keys) {
    for (const BiosKey& key : keys) {
      platform_.keys().Add(key);
      for (int i = 0; i < 40; ++i) platform_.keys().Pause();
    }
  }
  // The text of row `row` (1-based) from column `column`, count cells.
  std::string Cells(int column, int row, int count) const {
    std::string text;
    for (int i = 0; i < count; ++i) {
      // The video memory is addressed by a 0-based cell number in rows of 80: column 11 of row 11
      // is cell 10 * 80 + 10 = 810.
      text += static_cast<char>(platform_.video().Read((row - 1) * 80 + column - 1 + i).ch);
    }
    return text;
  }

  // scope_ takes a reference to platform_, so it is declared after it and goes away before it.
  platform::MemoryPlatform platform_;
  platform::ScopedPlatform scope_{platform_};
};

struct ListCase {
  const char* what;
  std::string request;
  std::vector<BiosKey> keys;
  std::string result;
};

TEST_F(PickerTest, PickFileChoosesFromTheDirectory) {
  Files({"brief.txt", "Alpha.TXT", "notiz.doc", "Texte/Urlaub.txt", "Texte/BRIEF.TXT",
         "Texte/sehr_langer_name.txt"});
  // Leer holds no file and so has to be made by itself.
  platform_.memory_files().MakeDir("Leer");
  for (const ListCase& c : {
           // Matching ignores case but sorting does not: 'A' (0x41) comes before 'b' (0x62), so
           // Alpha.TXT is first and brief.txt second for "*.TXT". The result joins the directory
           // part as it was asked for with the name as stored, which is why "texte\*.TXT" gives
           // "texte\BRIEF.TXT".
           ListCase{"first entry, sorted in byte order", "*.TXT", {kEnter}, "Alpha.TXT"},
           ListCase{"down to the second", "*.txt", {kDown, kEnter}, "brief.txt"},
           ListCase{"Esc chooses nothing", "*.TXT", {kEsc}, ""},
           ListCase{"every file", "*.*", {kEnd, kEnter}, "notiz.doc"},
           ListCase{"directories only", "*.* DIRECTORY", {kEnd, kEnter}, "Texte"},
           ListCase{"the directory part kept as written",
                    "Texte/*.txt",
                    {kDown, kEnter},
                    "Texte/Urlaub.txt"},
           ListCase{"backslashes too", "texte\\*.TXT", {kEnter}, "texte\\BRIEF.TXT"},
           ListCase{"NOEXTENSION returns the whole name",
                    "Texte/*.TXT noextension",
                    {kEnter},
                    "Texte/BRIEF.TXT"},
           ListCase{"a long name is returned whole",
                    "Texte/s*.txt",
                    {kEnter},
                    "Texte/sehr_langer_name.txt"},
           ListCase{"a seed opens on its entry", "*.TXT SEED=BRIEF.TXT", {kEnter}, "brief.txt"},
           ListCase{"a seed that matches nothing opens on the first",
                    "*.TXT SEED=NIX.TXT",
                    {kEnter},
                    "Alpha.TXT"},
       }) {
    // The keys must be queued before the call. Each case uses up its own keys, since one left over
    // would be the first key of the next case.
    Keys(c.keys);
    EXPECT_EQ(picker::PickFile(c.request), c.result) << c.what;
  }
}

TEST_F(PickerTest, TheListShowsNamesAsStoredAndCutsLongOnes) {
  Files({"Kurz.txt", "ein_sehr_langer_name.txt"});
  picker::PickSaveScreen = false;  // the list stays on the screen
  Keys({kEsc});
  EXPECT_EQ(picker::PickFile("*.txt"), "");
  // Default window rows 11-21, columns 11-31 (1-based): fitted to two
  // entries and 12-character names.
  EXPECT_EQ(Cells(11, 11, 16), "\xDA" + std::string(14, '\xC4') + "\xBF");
  EXPECT_EQ(Cells(12, 12, 14), " Kurz.txt     ");
  // The name has more than 12 characters, so its first 11 are shown and the twelfth cell holds the
  // mark 0xAF (a double angle to the right).
  EXPECT_EQ(Cells(12, 13, 14), " ein_sehr_la\xAF ");
  EXPECT_EQ(Cells(11, 14, 16), "\xC0" + std::string(14, '\xC4') + "\xD9");
  // Fitting changes what is drawn, not PickWindow: it keeps the default lower right corner, row 21
  // and column 31, counted from 0.
  EXPECT_EQ(picker::PickWindow.bottom, 20);
  EXPECT_EQ(picker::PickWindow.right, 30);
}

TEST_F(PickerTest, ThreeFilesGiveAWindowOfFiveRows) {
  Files({"a.txt", "b.txt", "c.txt"});
  picker::PickSaveScreen = false;
  Keys({kEsc});
  picker::PickFile("*.TXT");
  // Three entries and two border rows from row 11 on put the lower left corner in row 15.
  EXPECT_EQ(Cells(11, 15, 1), "\xC0");  // rows 10-14, 0-based
}

TEST_F(PickerTest, NothingToListShowsTheBoxUntilEsc) {
  // Row 11 is the top row of the default window. PickSaveScreen keeps its default here, so the box
  // must be gone after the call and the row as it was.
  const std::string before = Cells(1, 11, 80);
  Keys({Char('x'), kEnter, kEsc});
  EXPECT_EQ(picker::PickFile("*.NIX"), "");
  EXPECT_EQ(Cells(1, 11, 80), before);
}

// PickList over ALPHA, BETA, BRAVO, CHARLIE and 16 more in a window of
// five visible rows.
class PickListTest : public PickerTest {
 protected:
  void SetUp() override {
    PickerTest::SetUp();
    // The window comes after the base set-up, which starts the picker. Rows 11 to 17 less the two
    // border rows leave the five visible ones.
    picker::SetPickWindow(11, 11, 31, 17, 1, "");
  }
  // The result is the 1-based number of the entry, 0 for Esc or a negative code. The callback gets
  // the same 1-based number, hence n - 1 for the vector, and puts a blank before the name.
  std::int16_t Pick(const std::vector<BiosKey>& keys, std::int32_t start = 1) {
    Keys(keys);
    return picker::PickList(
        [this](std::int32_t n) { return " " + names_[static_cast<std::size_t>(n - 1)]; }, 1,
        static_cast<std::int32_t>(names_.size()), start);
  }
  std::vector<std::string> names_ = {"ALPHA", "BETA", "BRAVO", "CHARLIE", "D1", "D2",  "D3",
                                     "D4",    "D5",   "D6",    "D7",      "D8", "D9",  "E1",
                                     "E2",    "E3",   "E4",    "E5",      "E6", "zulu"};
};

TEST_F(PickListTest, KeysMoveTheCurrentEntry) {
  struct Case {
    const char* what;
    std::vector<BiosKey> keys;
    std::int16_t result;
  };
  // Each case opens on entry 1. PgDn adds the five visible rows: 1, 6, 11, 16, and then 20 instead
  // of 21. PgDn twice and PgUp give 11 - 5 = 6. The letter search starts behind the current entry
  // and passes over the leading blank: B finds BETA (2), then BRAVO (3), then wraps round to 2.
  // Case counts neither in the key nor in the entry.
  for (const Case& c : {
           Case{"Enter", {kEnter}, 1},
           Case{"Esc", {kEsc}, 0},
           Case{"Up on the first entry stays", {kUp, kEnter}, 1},
           Case{"Down", {kDown, kDown, kEnter}, 3},
           Case{"^X and ^E", {Char(0x18), Char(0x18), Char(0x05), kEnter}, 2},
           Case{"PgDn steps the visible rows", {kPgDn, kEnter}, 6},
           Case{"PgDn on the last page stops at the last",
                {kPgDn, kPgDn, kPgDn, kPgDn, kPgDn, kEnter},
                20},
           Case{"PgUp", {kPgDn, kPgDn, kPgUp, kEnter}, 6},
           Case{"End and Home", {kEnd, kHome, kEnter}, 1},
           Case{"End", {kEnd, kEnter}, 20},
           Case{"letter search", {Char('b'), kEnter}, 2},
           Case{"letter search again", {Char('B'), Char('b'), kEnter}, 3},
           Case{"letter search wraps", {Char('B'), Char('B'), Char('B'), kEnter}, 2},
           Case{"letter search on lower case entries", {Char('Z'), kEnter}, 20},
           Case{"no match stays", {Char('Q'), kEnter}, 1},
       }) {
    EXPECT_EQ(Pick(c.keys), c.result) << c.what;
  }
}

TEST_F(PickListTest, ScrollMarksShowWhereMoreEntriesAre) {
  picker::PickSaveScreen = false;
  Pick({kEsc});
  EXPECT_EQ(Cells(28, 17, 2), "\xC4\x19");
  Pick({kEnd, kEsc});
  EXPECT_EQ(Cells(28, 17, 2), "\x18\xC4");
  // Row 16 is the last visible row, so after End the last entry stands at the bottom.
  EXPECT_EQ(Cells(12, 16, 5), " zulu");
  // Each Pick opens on entry 1 again; one page on there are entries on both sides of the window.
  Pick({kPgDn, kEsc});
  EXPECT_EQ(Cells(28, 17, 2), "\x18\x19");
}

TEST_F(PickListTest, ArrowExitAndStartEntry) {
  picker::PickArrowExit = true;
  // With PickArrowExit set, Left (0x4B) and Right (0x4D) end the list with -1 and -2. The code
  // says nothing of the current entry, which Down had moved to 2.
  EXPECT_EQ(Pick({kDown, BiosKey{0, 0x4B}}), -1);
  EXPECT_EQ(Pick({BiosKey{0, 0x4D}}), -2);
  picker::PickArrowExit = false;
  // A start behind the end is brought back to the last entry, here from 99 to 20.
  EXPECT_EQ(Pick({kEnter}, 99), 20);
  EXPECT_EQ(Pick({kEnter}, 7), 7);
}

TEST_F(PickListTest, WithoutRoomToSaveTheScreenNothingIsShown) {
  // Ten bytes of room are too few for the saved screen. No keys are queued, because the call has
  // to return before it waits for one.
  platform_.heap().SetLimit(platform_.heap().Used() + 10);
  EXPECT_EQ(Pick({}), picker::kPickNoScreen);
  // The limit goes back up to 64 MiB so that the exit handlers in TearDown do not run short.
  platform_.heap().SetLimit(std::size_t{64} << 20);
}

}  // namespace
}  // namespace picker_test
