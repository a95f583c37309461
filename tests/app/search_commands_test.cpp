// The search command 'S' and the filter prompt: where the searches leave
// the current record, found by marking it deleted ('L') before the end.
#include "app/search_commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "app/catalogue_keys.h"
#include "app/select_records.h"
#include "app/sort_order.h"
#include "catalogue_fixture.h"
#include "catalogue_rows.h"
#include "index/index.h"
#include "platform/cp437.h"
#include "screen_capture.h"
#include "support/support.h"

namespace app_test {
namespace {

BiosKey Key(char c) {
  return {static_cast<std::uint8_t>(c), 0};
}

// Records 1-4; in NR order A12, A120, B7, C3, so the program starts on
// record 2. Motifs in order: Kirche, Mudau, Mücke, Müller.
const std::vector<Row> kRows = {
    {"C3", "1999", "Mudau", "Berlin-Mitte", "6x6"},
    {"A12", "2001", "Müller", "Hamburg", "KB"},
    {"B7", "1985", "Mücke", "München", "9x13"},
    {"A120", "2020", "Kirche", "Berlin", "KB"},
};

class SearchTest : public CatalogueTest {
 protected:
  // The catalogue of the rows, taken out of the file system.
  std::map<std::string, std::string> Catalogue(std::vector<Row> rows) {
    return TakeCatalogue([&] { AppendRows(rows); });
  }
  std::string Marks(int records) const {
    std::string marks;
    for (int r = 1; r <= records; ++r) marks += DbfDeletedFlag(r);
    return marks;
  }

  ScreenCapture capture_{memory_};
};

TEST_F(SearchTest, SearchKeySpellsOutUmlautsWithoutCuttingThem) {
  Start();
  struct Case {
    const char* term;
    const char* key;
  };
  const Case cases[] = {
      {"MÜ", "MUE"},     {"MÜLLER", "MUELLER"}, {"STRAßE", "STRASSE"},
      {"ÄÖÜ", "AEOEUE"}, {"A12", "A12"},        {"B 7", "B 7"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(app::SearchKey(platform::Utf8ToCp437(c.term)), c.key) << c.term;
  }
}

// Each case: keys after the title screen, a key for every box that waits,
// then 'L' on the record the search left and Esc.
TEST_F(SearchTest, SearchesLeaveTheFoundRecordCurrent) {
  struct Case {
    const char* name;
    std::vector<BiosKey> keys;
    const char* typed;  // the search term, typed after the keys
    std::vector<BiosKey> after;
    const char* marks;
  };
  const Case cases[] = {
      {"number prefix", {Key('s'), Key('1')}, "a120", {app_test::kEnter}, "   *"},
      {"date prefix", {Key('s'), Key('2')}, "19", {app_test::kEnter}, "  * "},
      {"motif mü finds Mücke, never Mudau", {Key('s'), Key('3')}, "mü", {app_test::kEnter}, "  * "},
      {"place with umlaut", {Key('s'), Key('4')}, "mün", {app_test::kEnter}, "  * "},
      {"format: the first of equal keys", {Key('s'), Key('5')}, "kb", {app_test::kEnter}, " *  "},
      {"a miss goes back",
       {Key('s'), Key('3')},
       "mx",
       {app_test::kEnter, app_test::kSpace},
       " *  "},
      {"Esc at the prompt", {Key('s'), Key('1')}, "c", {app_test::kEsc}, " *  "},
      {"Esc in the menu", {Key('s'), app_test::kEsc}, "", {}, " *  "},
      {"global: J through every match, back to the last",
       {Key('s'), Key('6')},
       "berlin",
       {app_test::kEnter, Key('j'), Key('j'), app_test::kSpace},
       "   *"},
      {"global: N at the first match",
       {Key('s'), Key('6')},
       "berlin",
       {app_test::kEnter, Key('n')},
       "*   "},
      {"global: no match stays",
       {Key('s'), Key('6')},
       "zz",
       {app_test::kEnter, app_test::kSpace},
       " *  "},
  };
  const auto catalogue = Catalogue(kRows);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Put(catalogue);
    Press(kSpace);
    for (const BiosKey key : c.keys) memory_.keys().Add(key);
    Type(platform::Utf8ToCp437(c.typed));
    for (const BiosKey key : c.after) Press(key);
    memory_.keys().Add(Key('l'));
    memory_.keys().Add(kEsc);
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(memory_.keys().Empty());
    EXPECT_EQ(Marks(4), c.marks);
  }
}

// A match only inside a hidden record: the scan leaves the pointer there,
// the search must show the record of its start again.
TEST_F(SearchTest, GlobalSearchWithoutShownMatchReturnsToItsStart) {
  std::vector<Row> rows = kRows;
  rows[2].deleted = true;  // Mücke
  Put(Catalogue(rows));
  Press(kSpace);
  memory_.keys().Add(Key('s'));
  memory_.keys().Add(Key('6'));
  Type(
      "m\x81"
      "cke");
  capture_.Mark();
  Press(kEnter);
  Press(kSpace);
  memory_.keys().Add(Key('l'));
  memory_.keys().Add(kEsc);
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(memory_.keys().Empty());
  EXPECT_EQ(Marks(4), " ** ");  // record 2 marked, record 3 still deleted
}

TEST_F(SearchTest, MissShowsTheTermInTheBox) {
  Put(Catalogue(kRows));
  Press(kSpace);
  memory_.keys().Add(Key('s'));
  memory_.keys().Add(Key('3'));
  Type("qq");
  Press(kEnter);
  capture_.Mark();
  Press(kSpace);
  memory_.keys().Add(kEsc);
  EXPECT_EQ(Run(), 0);
  ASSERT_EQ(capture_.Count(), 1u);
  capture_.Show(0);
  bool found = false;
  for (int row = 0; row < 25; ++row) {
    found = found || memory_.TextRow(row).find("\"QQ\" nicht gefunden.  Bitte eine Taste...") !=
                         std::string::npos;
  }
  EXPECT_TRUE(found);
}

TEST_F(SearchTest, ChooseSortOrderKeepsTheRecordOrChangesNothing) {
  Put(Catalogue(kRows));
  Start();
  table::GO(3);
  EXPECT_TRUE(app::ChooseSortOrder(3));
  EXPECT_EQ(app::SortOrder, 3);
  EXPECT_EQ(ndx::CurrentOrder(), 3);
  EXPECT_EQ(table::RecNo(), 3);
  EXPECT_EQ(Attribute(8, 6), 0x71);  // the MOTIV label
  EXPECT_EQ(Attribute(8, 4), 0x70);
  for (const int abandoned : {0, 6, -1}) {
    EXPECT_FALSE(app::ChooseSortOrder(abandoned));
    EXPECT_EQ(app::SortOrder, 3);
    EXPECT_EQ(ndx::CurrentOrder(), 3);
    EXPECT_EQ(table::RecNo(), 3);
  }
}

// SelectRecords tells what it chose; a filter that nothing passes and an
// abandoned prompt choose nothing and leave no filter.
TEST_F(SearchTest, SelectRecordsTellsWhatWasChosen) {
  struct Case {
    const char* name;
    int order;
    const char* typed;
    std::vector<BiosKey> keys;
    app::RecordSelection selection;
    std::int32_t visible;  // records GoTop ... SKIP reach afterwards
  };
  using app::RecordSelection;
  const Case cases[] = {
      {"NR prefix", 1, "a1", {kEnter}, RecordSelection::kFiltered, 2},
      {"MOTIV prefix with umlaut", 3, "mü", {kEnter}, RecordSelection::kFiltered, 2},
      {"nothing passes", 4, "x", {kEnter, kSpace}, RecordSelection::kNone, 4},
      {"empty value: all", 1, "", {kEnter}, RecordSelection::kAll, 4},
      {"Esc", 1, "a", {kEsc}, RecordSelection::kNone, 4},
  };
  Put(Catalogue(kRows));
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    app::FilterText = {};
    ASSERT_TRUE(app::ChooseSortOrder(c.order));
    Type(platform::Utf8ToCp437(c.typed));
    for (const BiosKey key : c.keys) memory_.keys().Add(key);
    EXPECT_EQ(app::SelectRecords(), c.selection);
    EXPECT_TRUE(memory_.keys().Empty());
    std::int32_t visible = 0;
    for (table::GoTop(); !table::dEOF(); table::SKIP(1)) ++visible;
    EXPECT_EQ(visible, c.visible);
    table::Set_Filter_To(nullptr);
  }
}

TEST_F(SearchTest, SelectRecordsOnAnEmptyTableChoosesNothing) {
  Start();
  memory_.keys().Add(kSpace);  // the box "Datenbank ist leer."
  EXPECT_EQ(app::SelectRecords(), app::RecordSelection::kNone);
  EXPECT_TRUE(memory_.keys().Empty());
}

}  // namespace
}  // namespace app_test
