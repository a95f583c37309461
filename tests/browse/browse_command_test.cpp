// The command string: normalisation, the column list, the options, the
// layout of the columns, the settings procedures, and a work area's
// DataDefinitionProc.
#include "browse/columns.h"
#include "browse/command.h"
#include "browse_fixture.h"

namespace browse_test {
namespace {

using browse::State;

// Columns are numbered from 1, so index 0 is skipped. The result holds field numbers in display
// order, where the photo table has NR 1, DATUM 2, MOTIV 3, ORT 4, FARBE 5 and FORMAT 6.
std::vector<int> ColumnFields() {
  std::vector<int> fields;
  for (int c = 1; c <= State.column_count; ++c) fields.push_back(State.columns[c].field);
  return fields;
}

std::vector<int> ColumnWidths() {
  std::vector<int> widths;
  for (int c = 1; c <= State.column_count; ++c) widths.push_back(State.columns[c].width);
  return widths;
}

// Calls the parser and the layout directly, without running a browse, so these tests need no keys
// and check State instead of the screen.
class BrowseCommandTest : public BrowseTest {
 protected:
  void SetUp() override {
    BrowseTest::SetUp();
    OpenPhotos(3);
    State.area = table::SelectedArea();
  }

  void Parse(const std::string& command) {
    browse::ParseCommand(command);
    // A command that yields no column list leaves the count at 0, and then every field becomes a
    // column. This has to come before the layout, which works on the columns counted here.
    if (State.column_count == 0) State.column_count = table::FieldCount();
    browse::ComputeColumnLayout();
  }
};

TEST(BrowseNormalizeTest, UpperCaseOutsideQuotesAndBlanksInsideKeptAsZeroBytes) {
  std::string expected = "FIELDS [ORT \"Mein";
  // Appended as a single character because a string literal converted to std::string would end at
  // the zero byte.
  expected += '\0';
  expected += "Ort\"] FÜR"_cp437;
  EXPECT_EQ(browse::NormalizeCommand("fields [ort \"Mein Ort\"] für"_cp437), expected);
}

TEST_F(BrowseCommandTest, CatalogueCommandGivesSixColumnsAndPlainOptions) {
  Parse(kCatalogueCommand);
  EXPECT_EQ(ColumnFields(), (std::vector<int>{2, 3, 4, 1, 6, 5}));
  const browse::BrowseOptions& o = State.options;
  // The one word PLAIN switches on all five of these options; the options checked next have to
  // stay off.
  EXPECT_TRUE(o.plain && o.no_menu && o.no_status && o.no_modify && o.no_prompt);
  EXPECT_FALSE(o.no_append || o.no_pack || o.no_delete || o.command_allowed || o.freeze);
}

TEST_F(BrowseCommandTest, QuotedHeadingsReadOnlyColumnsAndCommas) {
  Parse("Fields [NR \"Nummer des Bildes\", -ORT,NR, XYZ]");
  // Four names give two columns: the second NR is dropped as a duplicate and XYZ as unknown. The
  // minus sign makes ORT read-only and is not part of its name.
  EXPECT_EQ(ColumnFields(), (std::vector<int>{1, 4}));
  EXPECT_TRUE(State.columns[1].editable);
  EXPECT_FALSE(State.columns[2].editable);
  EXPECT_EQ(browse::HeadingText(1), "Nummer des Bildes");
  EXPECT_EQ(browse::HeadingText(2), "ORT");
  // A column is as wide as the larger of field and heading: NR has 10 characters but its heading
  // has 17.
  EXPECT_EQ(ColumnWidths(), (std::vector<int>{17, 57}));
}

TEST_F(BrowseCommandTest, AQuotedTextAfterAnUnknownNameIsReadAsWords) {
  // Its words keep their quotes ("FARBE), so they name no field.
  Parse("FIELDS [XYZ \"FARBE Text\" MOTIV]");
  EXPECT_EQ(ColumnFields(), (std::vector<int>{3}));
  EXPECT_TRUE(State.headings.empty());
}

TEST_F(BrowseCommandTest, WithoutAFieldListEveryFieldIsAColumn) {
  Parse("NOMENU");
  EXPECT_EQ(ColumnFields(), (std::vector<int>{1, 2, 3, 4, 5, 6}));
  EXPECT_TRUE(State.options.no_menu);
  EXPECT_FALSE(State.options.no_status);
}

TEST_F(BrowseCommandTest, AFieldWiderThanTheWindowIsCut) {
  browse::SetBrowseWindow(1, 1, 40, 25, 0, "");
  Parse("FIELDS [MOTIV FARBE]");
  EXPECT_EQ(ColumnWidths(), (std::vector<int>{40, 5}));
  // MOTIV is cut from 57 to the window's 40 cells, and the line between the columns takes one
  // more, hence 41.
  EXPECT_EQ(State.columns[2].x, 41);
  EXPECT_EQ(browse::DisplayWidth(2), 1);
}

struct LockCase {
  const char* command;
  int locked;
  std::vector<int> widths;
};

TEST_F(BrowseCommandTest, LockedColumnsNarrowTheOthers) {
  // The framed window has 74 cells inside. Two locked columns of 10, each with its separating
  // line, take 22, which leaves 52 of MOTIV's 57. A count above the number of columns, below zero
  // or not numeric locks nothing. In the last case 74 - 58 - 58 is -42, which as an unsigned byte
  // would be 214.
  const LockCase cases[] = {
      {"FIELDS [DATUM NR MOTIV] LOCK 2", 2, {10, 10, 52}},
      {"FIELDS [DATUM NR MOTIV] LOCK 7", 0, {10, 10, 57}},
      {"FIELDS [DATUM NR MOTIV] LOCK -1", 0, {10, 10, 57}},
      {"FIELDS [DATUM NR MOTIV] LOCK X", 0, {10, 10, 57}},
      // The locked columns take more than the window: the column after
      // them keeps one cell instead of a width wrapped around to 214.
      {"FIELDS [MOTIV ORT NR] LOCK 2", 2, {57, 57, 1}},
  };
  for (const LockCase& c : cases) {
    Parse(c.command);
    EXPECT_EQ(State.locked, c.locked) << c.command;
    EXPECT_EQ(ColumnWidths(), c.widths) << c.command;
  }
}

TEST_F(BrowseCommandTest, FreezeAndFirstField) {
  Parse("FREEZE MOTIV FIRSTFIELD=ORT");
  EXPECT_TRUE(State.options.freeze);
  EXPECT_EQ(State.options.freeze_field, 3);
  EXPECT_EQ(State.first_field_column, 4);
  Parse("FREEZE NICHTDA FIRSTFIELD=NICHTDA");
  // The second command must not inherit the first one's settings: unknown names leave freeze off
  // and the first column at 0.
  EXPECT_FALSE(State.options.freeze);
  EXPECT_EQ(State.first_field_column, 0);
}

TEST_F(BrowseTest, FirstFieldStartsTheBrowseScrolledToItsColumn) {
  OpenPhotos(3);
  Browse({}, "FIRSTFIELD=ORT PLAIN");
  EXPECT_EQ(State.first_shown, 4);
  EXPECT_EQ(State.current_column, 4);
  EXPECT_EQ(Text(6, 4, 6), "ORT");
}

TEST_F(BrowseTest, LockedColumnsFillingTheWindowStayInside) {
  OpenPhotos(3);
  Browse({kRight, kRight, kRight, kCtrlRight, kLeft, kCtrlLeft},
         "FIELDS [MOTIV ORT NR] LOCK 2 PLAIN");
  for (int row = 1; row <= 25; ++row) {
    EXPECT_EQ(Text(row, 79, 80), "  ") << row;
  }
  // The frame's right side stands in column 78 and would be overwritten by a column drawn too
  // wide.
  EXPECT_EQ(Text(7, 78, 78), "│");
}

TEST_F(BrowseTest, SetBrowseWindowTakesTheCallersConvention) {
  browse::SetBrowseWindow(3, 5, 78, 22, 65, "Titel");
  const browse::WindowRect off = State.window;
  support::CoordMode = true;
  // The same rectangle in the other convention: top, left, bottom, right counted from 0, instead
  // of left, top, right, bottom counted from 1. State.window keeps the zero-based values, so 3
  // becomes 2 and 22 becomes 21.
  browse::SetBrowseWindow(4, 2, 21, 77, 65, "Titel");
  // The mode is global and must be reset before the unframed call below, which again counts from
  // 1.
  support::CoordMode = false;
  EXPECT_EQ(State.window.left, off.left);
  EXPECT_EQ(State.window.top, off.top);
  EXPECT_EQ(State.window.right, off.right);
  EXPECT_EQ(State.window.bottom, off.bottom);
  EXPECT_EQ(off.left, 2);
  EXPECT_EQ(off.bottom, 21);
  // Without a frame the rectangle itself holds the table.
  browse::SetBrowseWindow(1, 1, 80, 25, 0, "");
  // Rows count from 0 here, so the 25 rows end at 24, and 2 to 22 leave 21 rows for records.
  EXPECT_EQ(State.frame.menu_row, 0);
  EXPECT_EQ(State.frame.first_data_row, 2);
  EXPECT_EQ(State.frame.last_data_row, 22);
  EXPECT_EQ(State.frame.status_row, 23);
  EXPECT_EQ(State.frame.message_row, 24);
  EXPECT_EQ(State.frame.width, 80);
}

TEST_F(BrowseTest, BrowseLevelCountsAndRefusesAMismatchedPop) {
  EXPECT_EQ(browse::BrowseLevel(0), 0);
  EXPECT_EQ(browse::BrowseLevel(1), 1);
  EXPECT_EQ(browse::BrowseLevel(1), 2);
  EXPECT_EQ(browse::BrowseLevel(-1), 1);
  EXPECT_EQ(browse::BrowseLevel(-1), 0);
  // At level 0 there is nothing to pop: the level stays at 0 and error 220 is recorded. The
  // fixture has switched off the halt on errors, so the test can go on and read it.
  EXPECT_EQ(browse::BrowseLevel(-1), 0);
  EXPECT_EQ(support::ErrorResult, 220);
  EXPECT_EQ(support::ErrorContext, "Mis-matched PopBrowse");
  EXPECT_EQ(browse::BrowseLevel(0), 0);
}

TEST_F(BrowseTest, ColoursByDisplayTypeAndSetBrowseColors) {
  platform_.video().SetMode(7);
  // The screen module has to be started again after the mode change and before the browse, whose
  // default colours depend on the display type.
  screen::StartScreen();
  browse::StartBrowse();
  const browse::BrowseColors mono = State.colors;
  EXPECT_EQ((std::vector<int>{mono.deleted_fg, mono.deleted_bg, mono.deleted_current_fg,
                              mono.deleted_current_bg, mono.line_fg, mono.line_bg}),
            (std::vector<int>{8, 0, 7, 0, 0, 7}));
  platform_.video().SetMode(3);
  screen::StartScreen();
  browse::StartBrowse();
  const browse::BrowseColors colour = State.colors;
  EXPECT_EQ((std::vector<int>{colour.deleted_fg, colour.deleted_bg, colour.deleted_current_fg,
                              colour.deleted_current_bg, colour.line_fg, colour.line_bg}),
            (std::vector<int>{0, 4, 14, 4, 0, 7}));
  // Colours are reduced to their low four bits: 30 is 16 + 14 and gives 14, while 16 gives 0.
  browse::SetBrowseColors(30, 4, 0, 7, 14, 16);
  EXPECT_EQ(State.colors.deleted_fg, 14);
  EXPECT_EQ(State.colors.line_bg, 0);
}

// A DataDefinitionProc that defines NR, DATUM under its own heading and a
// calculated column, then answers empty.
void DefinePhotoColumns() {
  browse::DataDefinitionBlock& block = *browse::DataDefinition;
  // The block's column number says which column is being asked for; a number without a case leaves
  // the block empty, which ends the list.
  switch (block.column) {
    case 1:
      block.field_name = "NR";
      block.read_only = true;
      break;
    case 2:
      block.alias = table::Alias();
      block.field_name = "DATUM";
      block.heading = "Was";
      break;
    case 3:
      block.heading = "Zeichen";
      // Evaluated for the record being drawn, so the text differs from row to row: the second data
      // row shows "#2".
      block.calculated = "#" + std::to_string(table::RecNo());
      break;
    default:
      break;
  }
}

TEST_F(BrowseTest, DataDefinitionProcDefinesAsManyColumnsAsItAnswers) {
  OpenPhotos(3);
  // The procedure belongs to the work area, so the table has to be open before it is set.
  table::CurrentWorkArea()->DataDefinitionProc = DefinePhotoColumns;
  Browse({kDown}, "PLAIN");
  // Three answers before the empty one: three columns, not two.
  ASSERT_EQ(State.column_count, 3);
  EXPECT_EQ(State.columns[1].field, 1);
  EXPECT_FALSE(State.columns[1].editable);
  EXPECT_EQ(State.columns[2].field, 2);
  EXPECT_TRUE(State.columns[2].editable);
  EXPECT_TRUE(State.columns[3].calculated);
  EXPECT_EQ(Text(6, 4, 17), "NR─────────Was");
  EXPECT_EQ(Text(7, 4, 13), "A1        ");
  // The third column starts at 26: the first starts at 4, and two columns of 10 with a separating
  // line each take 22 cells.
  EXPECT_EQ(Text(6, 26, 32), "Zeichen");
  EXPECT_EQ(Text(8, 26, 32), "#2     ");
}

TEST_F(BrowseTest, DoesNothingWithoutRecordsOrAtTheEnd) {
  OpenPhotos(0);
  platform_.keys().Add(kEsc);
  browse::BROWSE(kCatalogueCommand);
  // The Esc is still waiting, so BROWSE returned without reading a key. The blank at the window's
  // top left corner shows that no frame was drawn either.
  EXPECT_FALSE(platform_.keys().Empty());
  EXPECT_EQ(Text(5, 3, 3), " ");
}

}  // namespace
}  // namespace browse_test
