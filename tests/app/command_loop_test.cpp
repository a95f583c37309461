// The whole program on scripted keys: the command line and what its
// commands do to the catalogue and the screen.
#include "app/command_loop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "catalogue_fixture.h"
#include "platform/cp437.h"
#include "screen_capture.h"
#include "support/support.h"
#include "table/record_changes.h"
#include "tools/check_command.h"

namespace app_test {
namespace {

constexpr BiosKey kEdit{0x8E, 0};  // 'Ä'
constexpr int kBellHz = 1000;

BiosKey Key(char c) {
  return {static_cast<std::uint8_t>(c), 0};
}

class CommandLoopTest : public CatalogueTest {
 protected:
  void Keys(std::initializer_list<BiosKey> keys) {
    for (const BiosKey key : keys) memory_.keys().Add(key);
  }

  // Beeps sounded so far (a bell of the catalogue is two).
  int Beeps() {
    const std::vector<int>& tones = memory_.memory_speaker().tones;
    return static_cast<int>(std::count(tones.begin(), tones.end(), kBellHz));
  }

  // The files of a catalogue with records of these numbers (and MOTIV
  // "Motiv <NR>"), appended in this order through the engine; they are
  // taken out of the file system again.
  std::map<std::string, std::string> Catalogue(std::initializer_list<const char*> numbers) {
    return TakeCatalogue([&] {
      for (const char* nr : numbers) {
        app::Record = app::CatalogueRecord{};
        app::Record.NR.assign(nr);
        app::Record.MOTIV.assign(std::string("Motiv ") + nr);
        table::Append();
      }
    });
  }

  // Checks the table against its five indexes, as kambri-tool does.
  void ExpectConsistentFiles() {
    std::ostringstream findings;
    EXPECT_EQ(tools::CheckCommand({}, findings), 0) << findings.str();
  }

  ScreenCapture capture_{memory_};
};

// Appending three records, paging through them in NR order with the bell
// at both ends, editing one and marking one deleted, then Esc.
TEST_F(CommandLoopTest, SessionAppendsPagesEditsAndDeletes) {
  Press(kSpace);  // past the title
  Keys({Key('n')});
  Type("C3");
  Keys({kEnter, kEnter});  // VOM keeps today's date
  Type("Kirche");
  Keys({kCtrlW, Key('n')});
  Type("A000000001");  // typed full: on to VOM by itself
  Keys({kEnter});
  Type("Hochzeit");
  Keys({kPgDn, Key('n')});
  Type("B2");
  Keys({kCtrlW});
  // On B2 (record 3): up to A000000001, up against the top.
  Keys({kUp, kUp});
  // The edit lands on A000000001: MOTIV is the third field.
  Keys({kEdit, kDown, kDown, kCtrlY});
  Type("Geändert"_cp437);
  Keys({kCtrlW});
  // Down to B2, C3 and against the end; C3 is marked deleted.
  Keys({kDown, kDown, kDown, Key('l'), kEsc});
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(memory_.keys().Empty());

  ASSERT_EQ(DbfRecordCount(), 3);
  EXPECT_EQ(DbfField(1, "NR"), Padded("C3", 10));
  EXPECT_EQ(DbfField(1, "MOTIV"), Padded("Kirche", 57));
  EXPECT_EQ(DbfField(2, "NR"), Padded("A000000001", 10));
  EXPECT_EQ(DbfField(2, "VOM"), "20261222");
  EXPECT_EQ(DbfField(2, "MOTIV"), Padded("Geändert"_cp437, 57));
  EXPECT_EQ(DbfField(3, "NR"), Padded("B2", 10));
  EXPECT_EQ(std::string() + DbfDeletedFlag(1) + DbfDeletedFlag(2) + DbfDeletedFlag(3), "*  ");
  EXPECT_EQ(Beeps(), 4);
  ExpectConsistentFiles();
}

// 'Ä' right after the first record was appended edits that record: the
// controlling index's one node is its first and last, which must not read
// as the end of the table.
TEST_F(CommandLoopTest, EditRightAfterTheFirstAppendEditsThatRecord) {
  Press(kSpace);
  Keys({Key('n')});
  Type("A1");
  Keys({kEnter, kEnter});
  Type("Kirche");
  Keys({kCtrlW, kEdit, kDown, kDown, kCtrlY});
  Type("Dom");
  Keys({kCtrlW, kEsc});
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(memory_.keys().Empty());
  ASSERT_EQ(DbfRecordCount(), 1);
  EXPECT_EQ(DbfField(1, "NR"), Padded("A1", 10));
  EXPECT_EQ(DbfField(1, "MOTIV"), Padded("Dom", 57));
  ExpectConsistentFiles();
}

// Where the movement and go-to commands leave the current record, found by
// marking it deleted ('L') before the program ends. The catalogue holds C3,
// A1 and B2 as records 1-3 and starts on A1, the first in NR order.
TEST_F(CommandLoopTest, MovementAndGoToCommands) {
  struct Case {
    const char* name;
    int records;  // the first 0, 1 or 3 of C3, A1, B2
    std::vector<BiosKey> keys;
    const char* marks;  // deletion flags of records 1-3 at the end
    int beeps;
    bool refused;  // the number is refused with the message on row 25
  };
  const BiosKey go{'g', 0};
  const BiosKey number{'3', 0};
  const Case cases[] = {
      {"down", 3, {kDown}, "  *", 0, false},
      {"up against the top", 3, {kUp}, " * ", 2, false},
      {"down against the end", 3, {kDown, kDown, kDown}, "*  ", 2, false},
      {"one record: up and down ring no bell", 1, {kUp, kDown, kDown}, "*", 0, false},
      {"first record", 3, {kDown, kDown, go, Key('1')}, " * ", 0, false},
      {"last record", 3, {go, Key('2')}, "*  ", 0, false},
      {"record number 1", 3, {go, number, kCtrlY, Key('1'), kEnter}, "*  ", 0, false},
      {"record number RecCount", 3, {go, number, kCtrlY, Key('3'), kEnter}, "  *", 0, false},
      {"record number 0", 3, {go, number, kCtrlY, Key('0'), kEnter}, " * ", 2, true},
      {"record number RecCount + 1", 3, {go, number, kCtrlY, Key('4'), kEnter}, " * ", 2, true},
      {"record number left with Esc", 3, {go, number, kCtrlY, Key('3'), kEsc}, " * ", 0, false},
      // The preset number (RecNo 1) is outside the empty table.
      {"empty: record number left with Esc", 0, {go, number, kEsc}, "", 0, false},
      {"go-to menu left with Esc", 3, {go, kEsc}, " * ", 0, false},
      {"deletion mark toggled back", 3, {Key('l')}, "   ", 0, false},
  };
  const std::map<int, std::map<std::string, std::string>> catalogues = {
      {0, Catalogue({})}, {1, Catalogue({"C3"})}, {3, Catalogue({"C3", "A1", "B2"})}};

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Put(catalogues.at(c.records));
    memory_.memory_speaker().tones.clear();
    const std::size_t captured = capture_.Count();

    Press(kSpace);
    for (const BiosKey key : c.keys) memory_.keys().Add(key);
    if (c.refused) {
      capture_.Mark();  // the message waits for a key
      Press(kSpace);
    }
    Keys({Key('l'), kEsc});
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(memory_.keys().Empty());

    std::string marks;
    for (int r = 1; r <= c.records; ++r) marks += DbfDeletedFlag(r);
    EXPECT_EQ(marks, c.marks);
    EXPECT_EQ(Beeps(), c.beeps);
    ASSERT_EQ(capture_.Count(), captured + (c.refused ? 1 : 0));
    if (c.refused) {
      capture_.Show(captured);
      EXPECT_EQ(Cells(1, 25, 38), "        Ungültige Datensatznummer !!! "_cp437);
      EXPECT_EQ(Attribute(9, 25), 0x71);  // blue on light grey
    }
    ExpectConsistentFiles();
  }
}

// 'T' shows the table view over the record screen; Esc or Enter leave it,
// and the command line shows the record the view ended on.
TEST_F(CommandLoopTest, TableViewReturnsToTheRecordScreen) {
  struct Case {
    const char* name;
    BiosKey leave_view;
    BiosKey end_program;
  };
  const Case cases[] = {
      {"Esc, then Esc ends", kEsc, kEsc},
      {"Enter, then 'E' ends", kEnter, Key('e')},
  };
  Put(Catalogue({"A1", "B2", "C3"}));
  const std::string before = CatalogueFiles();

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::size_t first = capture_.Count();
    Press(kSpace);
    Keys({Key('t'), kDown});
    capture_.Mark();
    Keys({c.leave_view});
    capture_.Mark();
    Keys({c.end_program});
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(memory_.keys().Empty());
    ASSERT_EQ(capture_.Count(), first + 2);

    capture_.Show(first);
    EXPECT_EQ(Cells(3, 5, 1), "\xDA");  // the view's frame
    EXPECT_EQ(Cells(4, 8, 20), "          \xB3Motiv B2 ");
    EXPECT_EQ(Attribute(4, 7), 0x70);
    EXPECT_EQ(Attribute(4, 8), 0x07);  // the highlight moved down to B2

    capture_.Show(first + 1);
    EXPECT_EQ(Cells(3, 5, 1), " ");  // the record screen again
    EXPECT_EQ(Cells(21, 4, 2), "B2");
    EXPECT_EQ(Cells(17, 6, 8), "Motiv B2");
    EXPECT_EQ(CatalogueFiles(), before);
  }
}

// Place names from abroad are typed as they are written; a character the
// code page lacks ("€") rings the bell and is not stored.
TEST_F(CommandLoopTest, AccentedLettersAndSignsAreTypedIntoMotiv) {
  Press(kSpace);
  Keys({Key('n')});
  Type("a1");
  Keys({kEnter, kEnter});
  Type("Café in Besançon, -5 °C"_cp437);
  Keys({{0, 0, platform::KeyText::kForeign}, kCtrlW, kEsc});
  EXPECT_EQ(Run(), 0);
  ASSERT_EQ(DbfRecordCount(), 1);
  EXPECT_EQ(DbfField(1, "NR"), Padded("A1", 10));
  EXPECT_EQ(DbfField(1, "MOTIV"), Padded("Café in Besançon, -5 °C"_cp437, 57));
  EXPECT_EQ(Beeps(), 2);
}

// 'L' shows "GELÖSCHT" on the frame's top line, in the labels' colours,
// also on the only record (which paging no longer reaches); 'L' again
// recalls the record and the frame is whole again.
TEST_F(CommandLoopTest, TheDeletionMarkShowsWhileTheRecordIsDeleted) {
  const std::map<std::string, std::string> catalogues[] = {Catalogue({"A1", "B2"}),
                                                           Catalogue({"A1"})};
  for (const auto& catalogue : catalogues) {
    SCOPED_TRACE(catalogue.size());
    Put(catalogue);
    const std::size_t first = capture_.Count();
    Press(kSpace);
    Keys({Key('l')});
    capture_.Mark();
    Keys({Key('l')});
    capture_.Mark();
    Keys({kEsc});
    EXPECT_EQ(Run(), 0);
    ASSERT_EQ(capture_.Count(), first + 2);

    capture_.Show(first);
    EXPECT_EQ(Cells(69, 2, 12), "\xCD\xCDGEL\x99SCHT\xCD\xBB");
    for (int column = 71; column <= 78; ++column) EXPECT_EQ(Attribute(column, 2), 0x70) << column;
    EXPECT_EQ(Attribute(79, 2), Attribute(70, 2));
    capture_.Show(first + 1);
    EXPECT_EQ(Cells(69, 2, 12), std::string(11, '\xCD') + "\xBB");
    EXPECT_EQ(Attribute(71, 2), Attribute(70, 2));
    EXPECT_EQ(DbfDeletedFlag(1), ' ');
  }
}

// The same on a record just appended, which the index has not yet been
// moved onto.
TEST_F(CommandLoopTest, TheDeletionMarkShowsOnARecordJustAppended) {
  Press(kSpace);
  Keys({Key('n')});
  Type("a1");
  Keys({kCtrlW, Key('l')});
  capture_.Mark();
  Keys({kEsc});
  EXPECT_EQ(Run(), 0);
  ASSERT_EQ(capture_.Count(), 1u);
  capture_.Show(0);
  EXPECT_EQ(Cells(69, 2, 12), "\xCD\xCDGEL\x99SCHT\xCD\xBB");
  EXPECT_EQ(DbfDeletedFlag(1), '*');
}

}  // namespace
}  // namespace app_test
