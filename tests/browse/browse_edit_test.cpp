// Editing a cell: the GET of each field type, what is written to the file,
// where the cursor goes afterwards, the edit of a record that moves in the
// index order, a write that fails, and the GET settings of a
// DataDefinitionProc.
#include "browse_table_fixture.h"

namespace browse_test {
namespace {

using browse::State;

struct EditCase {
  const char* name;
  Script keys;
  std::string record_1;  // record 1 as stored afterwards, UTF-8
};

class BrowseEditTest : public BrowseTableTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(BrowseEditTest, StoresTheEditedValue) {
  Run(GetParam().keys);
  EXPECT_EQ(DiskFields(1), GetParam().record_1);
  EXPECT_EQ(DiskFields(2).substr(1), Stored(kPlaces[1]).substr(1));
  EXPECT_EQ(table::RecCount(), 3);
}

// "Anna      Hamburg     19900115   3  12.50T"
INSTANTIATE_TEST_SUITE_P(
    Cells, BrowseEditTest,
    ::testing::Values(
        EditCase{"TypingReplacesFromTheFirstCharacter",
                 {T("Bo"), K(kEnterKey)},
                 "Bona      Hamburg     19900115   3  12.50T"},
        EditCase{"TypingAndBlankingTheRest",
                 {T("Bonn"), K(kCtrlY), K(kEnterKey)},
                 "Bonn      Hamburg     19900115   3  12.50T"},
        // A shorter text never keeps the old value's characters behind it
        // ("Hamburg" edited to "Bonn" is not "Bonnburg").
        EditCase{"F2StartsBehindTheTextAndAShorterTextIsStoredAlone",
                 {K(kRightKey), K(kF2), K(kBackspace), K(kBackspace), K(kBackspace), K(kBackspace),
                  K(kBackspace), K(kBackspace), K(kBackspace), T("Bonn"), K(kEnterKey)},
                 "Anna      Bonn        19900115   3  12.50T"},
        EditCase{"F2AppendsBehindTheText",
                 {K(kF2), T("-Lena"), K(kEnterKey)},
                 "Anna-Lena Hamburg     19900115   3  12.50T"},
        EditCase{"Umlauts",
                 {K(kRightKey), T("Lübeck"), K(kCtrlY), K(kEnterKey)},
                 "Anna      Lübeck      19900115   3  12.50T"},
        EditCase{"Date",
                 {K(kRightKey), K(kRightKey), T("24121999"), K(kEnterKey)},
                 "Anna      Hamburg     19991224   3  12.50T"},
        EditCase{"IntegerRightAligned",
                 {K(kRightKey), K(kRightKey), K(kRightKey), K(kCtrlY), T("42"), K(kEnterKey)},
                 "Anna      Hamburg     19900115  42  12.50T"},
        EditCase{"NumberWithDecimalComma",
                 {K(kRightKey), K(kRightKey), K(kRightKey), K(kRightKey), K(kCtrlY), T("3,75"),
                  K(kEnterKey)},
                 "Anna      Hamburg     19900115   3   3.75T"},
        EditCase{"LogicalByTheCountrysLetter",
                 {K(kRightKey), K(kRightKey), K(kRightKey), K(kRightKey), K(kRightKey), T("n")},
                 "Anna      Hamburg     19900115   3  12.50F"},
        EditCase{"EscKeepsTheValue",
                 {T("Xaver"), K(kEscKey)},
                 "Anna      Hamburg     19900115   3  12.50T"},
        EditCase{"DownThenEditsTheSecondRecord",
                 {K(kDownKey), T("X"), K(kEnterKey), K(kUpKey), K(kDownKey)},
                 "Anna      Hamburg     19900115   3  12.50T"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BrowseTableTest, TheRowShowsTheStoredValue) {
  Run({K(kRightKey), K(kRightKey), K(kRightKey), K(kCtrlY), T("42"), K(kEnterKey)});
  EXPECT_EQ(Text(3, 1, 41), "Anna      │Hamburg     │15.01.1990│  42  ");
  Run({K(kDownKey), T("Xaver"), K(kEnterKey)});
  EXPECT_EQ(DiskFields(2).substr(0, 10), "Xaver     ");
  EXPECT_EQ(Text(4, 1, 10), "Xaver     ");
}

// A column narrower than its field keeps the field's hidden tail.
TEST_F(BrowseTableTest, ANarrowColumnKeepsTheRestOfTheField) {
  OpenPlaces({{"Anna", "Hamburg-Nord", "19900115", "   3", "  12.50", 'T'}});
  browse::SetBrowseWindow(1, 1, 8, 25, 0, "");
  Run({T("Bonn"), K(kCtrlY), K(kEnterKey)}, "FIELDS [ORT]");
  EXPECT_EQ(DiskFields(1).substr(10, 12), "Bonn    Nord");
}

// A GET whose value leaves out the template's literal ("R" function) is
// one character shorter than the field: the old value's last character
// must not come back behind the edited text ("Hamburg-Nord" edited to
// "Bonn" is "Bonn", not "Bonn       d").
TEST_F(BrowseTableTest, AGetValueShorterThanTheFieldIsStoredAlone) {
  OpenPlaces({{"Anna", "Hamburg-Nord", "19900115", "   3", "  12.50", 'T'}});
  table::CurrentWorkArea()->DataDefinitionProc = [] {
    browse::DataDefinitionBlock& b = *browse::DataDefinition;
    if (b.column != 1) return;
    b.field_name = "ORT";
    b.picture = "XXXX-XXXXXXX";
    b.get_flag_b = true;
  };
  Run({T("Bonn"), K(kCtrlY), K(kEnterKey)});
  EXPECT_EQ(DiskFields(1).substr(10, 12), "Bonn        ");
}

struct AdvanceCase {
  char enter_advance;
  Script keys;
  int column;
  std::int32_t record;
};

TEST_F(BrowseTableTest, TheKeyThatEndsTheEditChoosesTheNextCell) {
  const AdvanceCase cases[] = {
      {'S', {T("A"), K(kEnterKey)}, 1, 1},
      {'R', {T("A"), K(kEnterKey)}, 2, 1},
      {'D', {T("A"), K(kEnterKey)}, 1, 2},
      {'S', {T("A"), K(kDownKey)}, 1, 2},
      {'S', {K(kDownKey), T("B"), K(kUpKey)}, 1, 1},
      {'S', {K(kRightKey), T("C"), K(kLeftKey), K(kLeftKey)}, 1, 1},
      // Typed to the last position: the GET is left forwards, as Enter.
      {'R', {T("Anna-Maria")}, 2, 1},
  };
  for (const AdvanceCase& c : cases) {
    browse::EnterAdvance = c.enter_advance;
    Run(c.keys);
    EXPECT_EQ(State.current_column, c.column) << c.enter_advance;
    EXPECT_EQ(table::RecNo(), c.record) << c.enter_advance;
  }
}

TEST_F(BrowseTableTest, AnEditedKeyFieldMovesTheRecordAndTheCursorFollows) {
  IndexByName();
  // Index order: Anna, Bernd, Clara. Anna becomes Zora and moves last.
  Run({T("Zora"), K(kCtrlY), K(kEnterKey)});
  EXPECT_EQ(table::RecNo(), 1);
  EXPECT_EQ(RowRecord(State.current - State.top), 1);
  EXPECT_EQ(RowRecord(0), 1);  // it was on the top row and stays there
  EXPECT_EQ(Text(3, 1, 10), "Zora      ");

  // Order Bernd, Clara, Zora: Clara (second row) becomes Aaron and moves
  // first. The cursor follows it to the top; with NOFOLLOW the display goes
  // back to the top row's record.
  table::GO(2);
  RunHere({K(kDownKey), T("Aaron"), K(kCtrlY), K(kEnterKey)});
  EXPECT_EQ(table::RecNo(), 3);
  EXPECT_EQ(RowRecord(0), 3);
  EXPECT_EQ(RowRecord(1), 2);
  table::GO(2);
  RunHere({K(kDownKey), T("Abel"), K(kCtrlY), K(kEnterKey)}, "NOFOLLOW");
  EXPECT_EQ(table::RecNo(), 2);
  EXPECT_EQ(RowRecord(0), 2);
  EXPECT_EQ(RowRecord(1), 0);  // Abel now stands before Bernd
  table::GoTop();
  EXPECT_EQ(table::FieldText(1), "Aaron     ");
}

TEST_F(BrowseTableTest, AFailedWriteIsShownAndTheRowKeepsTheValueOnDisk) {
  platform_.memory_files().FailWriteAfter(0, platform::FaultKind::kDiskFull);
  Run({K(kRightKey), T("Bonn"), K(kCtrlY), K(kEnterKey), P(), K(kEnterKey)});
  EXPECT_EQ(DiskFields(1), Stored(kPlaces[0]));
  EXPECT_EQ(Text(3, 12, 23), "Hamburg     ");
  EXPECT_EQ(table::FieldText(2), "Hamburg     ");
  EXPECT_TRUE(Showed("Fehler Nr. 101")) << screens_.at(0);
}

// The DataDefinitionProc's columns and the GET settings it gives.
class BrowseDataDefinitionTest : public BrowseTableTest {
 protected:
  void SetUp() override {
    BrowseTableTest::SetUp();
    table::CurrentWorkArea()->DataDefinitionProc = [] {
      browse::DataDefinitionBlock& b = *browse::DataDefinition;
      switch (b.column) {
        case 1:
          b.field_name = "NAME";
          b.heading = "Vorname";
          b.picture = "@!";
          break;
        case 2:
          b.calculated = "Nr. " + std::to_string(table::RecNo());
          b.heading = "Lfd";
          break;
        case 3:
          b.field_name = "ORT";
          b.read_only = true;
          break;
        case 4:
          b.field_name = "ANZAHL";
          b.range_low = "1";
          b.range_high = "20";
          break;
        default:
          break;
      }
    };
  }
};

TEST_F(BrowseDataDefinitionTest, ColumnsHeadingsAndTheGetSettings) {
  Run({T("bea"), K(kCtrlY), K(kEnterKey)});
  EXPECT_EQ(State.column_count, 4);
  EXPECT_EQ(Text(2, 1, 16), "Vorname────Lfd──");
  EXPECT_EQ(DiskFields(1).substr(0, 10), "BEA       ");
  EXPECT_EQ(Text(3, 12, 16), "Nr. 1");

  // The calculated and the read-only column refuse the edit.
  Run({K(kRightKey), K(kF2), P(), K(kEnterKey), K(kRightKey), T("x"), P(), K(kEnterKey)});
  const std::string refused = "Editiere dieses Feld nicht erlaubt. Taste drücken...";
  EXPECT_EQ(messages_, (std::vector<std::string>{refused, refused}));

  // 42 is out of the range: the range message (on the form layer's
  // message row), then a value within it.
  messages_.clear();
  static std::string range_message;
  static const platform::MemoryPlatform* screen = &platform_;
  support::IdleProc = [] {
    range_message = screen_test::RowText(*screen, 2, 1, 40);
    range_message.erase(range_message.find_last_not_of(' ') + 1);
  };
  Run({K(kRightKey), K(kRightKey), K(kRightKey), K(kCtrlY), T("42"), K(kEnterKey), P(),
       K(kEnterKey), K(kHomeKey), K(kCtrlY), T("7"), K(kEnterKey)});
  EXPECT_EQ(range_message, "Reichweite = 1 bis 20   Taste drücken...");
  EXPECT_EQ(DiskFields(1).substr(22 + 8, 4), "   7");
}

// The BrowseUserProc after edits, deletes, moves and hot keys: the change
// flag and GetsExitKey it sees.
TEST_F(BrowseTableTest, TheUserProcedureLearnsWhatHappened) {
  std::vector<std::string> calls;
  browse::BrowseUserProc = [&] {
    calls.push_back(std::to_string(browse::BrowseChangeFlag) + "/" +
                    std::to_string(table::GetsExitKey) + "/" + std::to_string(table::RecNo()));
  };
  browse::HotKeys.set(67 + 128);  // F9
  Run({T("Bo"), K(kEnterKey), K(kDownKey), K(kCtrlU), K({0, 67}), K(kUpKey)});
  EXPECT_EQ(calls,
            (std::vector<std::string>{"0/0/1", "1/13/1", "0/0/2", "1/21/2", "0/195/2", "0/0/1"}));
}

}  // namespace
}  // namespace browse_test
