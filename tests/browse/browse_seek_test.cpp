// Going to a record (F5), finding by the index key (F6), searching a text
// (F8) and changing the command (F7).
#include "browse_table_fixture.h"

namespace browse_test {
namespace {

using browse::State;

TEST_F(BrowseTableTest, F5GoesToTheRecordWithinTheRange) {
  Run({K(kF5), P(), K(kCtrlY), T("3"), K(kEnterKey)});
  EXPECT_EQ(messages_.at(0), "Zum Datensatz      1");
  EXPECT_EQ(table::RecNo(), 3);
  EXPECT_EQ(RowRecord(0), 3);
  // 9 is beyond the table: the range message, then another number.
  Run({K(kF5), K(kCtrlY), T("9"), K(kEnterKey), K(kEnterKey), K(kHomeKey), K(kCtrlY), T("2"),
       K(kEnterKey)});
  EXPECT_EQ(table::RecNo(), 2);
}

TEST_F(BrowseTableTest, F6FindsByTheIndexKeyOrGoesBack) {
  IndexByName();
  Run({K(kF6), P(), T("Clara"), K(kEnterKey)});
  EXPECT_EQ(messages_.at(0), "Finde: Anna");
  EXPECT_EQ(table::RecNo(), 3);
  EXPECT_EQ(RowRecord(0), 3);
  messages_.clear();
  Run({K(kDownKey), K(kF6), T("Xaver"), K(kEnterKey), P(), K(kEnterKey)});
  EXPECT_EQ(messages_, std::vector<std::string>{"Xaver NICHT gefunden. Taste drücken..."});
  EXPECT_EQ(table::RecNo(), 2);
}

TEST_F(BrowseTableTest, F8FindsTheTextInAShownColumnOrGoesBack) {
  Run({K(kF8), P(), T("berlin"), K(kEnterKey)});
  EXPECT_EQ(messages_.at(0), "Suche:");
  EXPECT_EQ(table::RecNo(), 3);
  EXPECT_EQ(RowRecord(0), 3);
  EXPECT_EQ(State.current_column, 2);
  EXPECT_EQ(State.first_shown, 2);
  messages_.clear();
  Run({K(kDownKey), K(kF8), T("Xaver"), K(kEnterKey), P(), K(kEnterKey)});
  EXPECT_EQ(messages_, std::vector<std::string>{"Xaver NICHT gefunden. Taste drücken..."});
  EXPECT_EQ(table::RecNo(), 2);
  // Hamburg stands in record 2's ORT, which no column shows, and in
  // record 3's NAME.
  OpenPlaces({{"Anna", "Köln", "19900115", "   3", "  12.50", 'T'},
              {"Bernd", "Hamburg", "20011231", "  17", "   0.99", 'F'},
              {"Hamburger", "Berlin", "19851003", "   0", "1234.00", 'T'}});
  Run({K(kF8), T("hamburg"), K(kEnterKey)}, "FIELDS [NAME]");
  EXPECT_EQ(table::RecNo(), 3);
}

TEST_F(BrowseTableTest, F7EditsTheCommandAndTheBrowseStartsAgainWithIt) {
  Run({K(kDownKey), K(kF7), P(), K(kCtrlY), T("FIELDS [ORT NAME] COMMAND NOAPPEND"), K(kEnterKey),
       K(kF3), P(), K(kEnterKey)},
      "COMMAND");
  EXPECT_TRUE(Showed("Browse Command")) << screens_.at(0);
  EXPECT_TRUE(Showed("COMMAND")) << screens_.at(0);
  EXPECT_EQ(State.column_count, 2);
  EXPECT_EQ(Text(2, 1, 17), "ORT──────────NAME");
  EXPECT_EQ(Text(3, 1, 23), "Hamburg     │Anna      ");
  EXPECT_EQ(messages_.at(1), "Datensätze angehängt nicht erlaubt. Taste drücken...");
  EXPECT_EQ(State.command, "FIELDS [ORT NAME] COMMAND NOAPPEND");
  EXPECT_EQ(table::RecNo(), 1);  // the record of the top row
}

}  // namespace
}  // namespace browse_test
