// The progress display: box, scale and bar steps as the table engine reads
// records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp437.h"
#include "screen/progress.h"
#include "screen_fixture.h"
#include "table/table.h"

namespace screen_test {
namespace {

// A dBASE III table of `records` records with one field NR C 4.
std::string NumberTable(int records) {
  // The header is 65 bytes: a 32-byte table header, one 32-byte field descriptor and the 0x0D that
  // ends the descriptors. Bytes 4 to 7 hold the record count with the low byte first, byte 8 the
  // header size and byte 10 the record length.
  std::string bytes(32 * 2 + 1, '\0');
  bytes[0] = 0x03;
  bytes[1] = 99;
  bytes[2] = 1;
  bytes[3] = 1;
  for (int i = 0; i < 4; ++i) bytes[4 + i] = static_cast<char>((records >> (8 * i)) & 0xFF);
  bytes[8] = static_cast<char>(bytes.size());
  bytes[10] = 5;
  bytes.replace(32, 2, "NR");
  bytes[32 + 11] = 'C';
  bytes[32 + 16] = 4;
  bytes[64] = 0x0D;
  for (int n = 1; n <= records; ++n) {
    // The remainder keeps the number within the four characters of NR; a fifth digit would make
    // the unsigned padding count below wrap round.
    std::string number = std::to_string(n % 10000);
    bytes += " " + std::string(4 - number.size(), ' ') + number;
  }
  return bytes + '\x1A';
}

// Each block takes three bytes in UTF-8, so callers compare a bar by its byte size and not by its
// number of cells.
std::string Blocks(int full, bool half = false) {
  std::string text;
  for (int i = 0; i < full; ++i) text += "█";
  if (half) text += "▌";
  return text;
}

class ProgressTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    table::StartTableEngine();
    screen::StartMessageBoxes();
    // Must follow the base SetUp, which puts ExplodeMode back to 2.
    screen::ExplodeMode = 1;
    FillAll('.', 0x1E);
  }

  // The display is ended while its table is still open and before the base class clears the window
  // stack.
  void TearDown() override {
    screen::EndProgress();
    table::CloseDatabases();
    ScreenTest::TearDown();
  }

  void Open(const std::string& name, int records) {
    platform_.memory_files().Put(name + ".DBF", NumberTable(records));
    table::USE(name, nullptr, 0);
    // With the error halt off, a failed USE shows only in ErrorResult, so it is checked here.
    ASSERT_EQ(support::ErrorResult, 0) << support::ErrorContext;
  }
};

TEST_F(ProgressTest, TheCatalogueBoxWithItsScaleAndHalfCells) {
  // Columns 10 to 70 leave 59 inside, 11 to 69. The scale of 53 leaves three blanks on either side
  // and so starts at column 14.
  screen::SetProgressBox(10, 12, 70, 14, 65, "WITHSCALE");
  screen::SetProgressColors(7, 4, 0, 4);
  Open("FOTOS", 105);
  screen::StartProgress();
  ASSERT_TRUE(screen::ProgressActive());
  // The box as set, made 3 rows high inside; the scale of 53 characters
  // centred in it on the row above the bottom line.
  EXPECT_EQ(Text(12, 10, 10), "┌");
  EXPECT_EQ(Text(12, 70, 70), "┐");
  EXPECT_EQ(Text(16, 10, 10), "└");
  const std::string scale = "0∙∙∙10∙∙∙20∙∙∙30∙∙∙40∙∙∙50∙∙∙60∙∙∙70∙∙∙80∙∙∙90∙∙∙100%";
  EXPECT_EQ(Text(15, 11, 69), "   " + scale + "   ");
  EXPECT_EQ(Attrs(15, 14, 14), "47");

  // 104 half cells over 104 further records: one half cell a record read,
  // drawn as full blocks and a closing half block from column 14. A record
  // read again at once counts once.
  struct Step {
    int last_record;  // read in order up to here
    std::string bar;
  };
  // With the closing half block, the bar here is as many half cells long as the record number:
  // record 11 gives five full blocks and a half.
  const Step steps[] = {
      {2, Blocks(1)},        {3, Blocks(1, true)}, {4, Blocks(2)},    {4, Blocks(2)},
      {11, Blocks(5, true)}, {12, Blocks(6)},      {104, Blocks(52)}, {105, Blocks(52, true)},
  };
  int next = 2;
  for (const Step& step : steps) {
    // After a step, next is one past its last record, so the second step for record 4 skips the
    // loop and reads record 4 again here.
    if (next > step.last_record) table::GO(step.last_record);
    for (; next <= step.last_record; ++next) table::GO(next);
    for (int row = 13; row <= 14; ++row) {
      const std::string drawn = Text(row, 14, 66);
      EXPECT_EQ(drawn.substr(0, step.bar.size()), step.bar) << step.last_record;
      // The search starts at the byte after the bar, so anything but blanks up to column 66 fails.
      EXPECT_EQ(drawn.find_first_not_of(' ', step.bar.size()), std::string::npos)
          << step.last_record;
    }
    EXPECT_EQ(Text(13, 13, 13), " ");
  }
  EXPECT_EQ(Attrs(13, 14, 14), "40");
  EXPECT_EQ(Text(15, 14, 66), scale);

  screen::EndProgress();
  EXPECT_FALSE(screen::ProgressActive());
  EXPECT_FALSE(table::ProgressHook);
  for (int row = 12; row <= 17; ++row) EXPECT_EQ(Line(row), std::string(80, '.')) << row;
}

// Columns 11 to 29 are inside, 19 cells. The title loses its trailing blanks, and its five letters
// leave seven line characters on either side.
TEST_F(ProgressTest, NormalCellsGrowOnEveryInnerRow) {
  screen::ProgressBarChar = 0xB1;
  screen::SetProgressBox(10, 12, 30, 16, 1, "Lesen  ");
  screen::SetProgressColors(7, 4, 14, 1);
  Open("FOTOS", 20);
  screen::StartProgress();
  EXPECT_EQ(Text(12, 10, 30), "┌───────Lesen───────┐");
  // 19 cells over 19 further records; going back to a record counts as
  // another read, reading the same one again does not.
  struct Step {
    std::vector<int> records;
    int cells;
  };
  // The step {3, 4, 5, 6} follows a read of record 3, so only three of its four reads count and
  // the bar goes from 5 to 8. After 19 counted reads the bar is full, and further reads leave it
  // at 19.
  const Step steps[] = {
      {{2}, 1},
      {{3, 4, 5}, 4},
      {{5}, 4},
      {{3}, 5},
      {{3, 4, 5, 6}, 8},
      {{7, 8, 9, 10, 11, 12}, 14},
      {{13, 14, 15, 16, 17}, 19},
      {{18, 19, 20}, 19},
  };
  for (const Step& step : steps) {
    for (const int record : step.records) table::GO(record);
    const int cells = step.cells;
    for (int row = 13; row <= 15; ++row) {
      std::string bar;
      for (int i = 0; i < cells; ++i) bar += "▒";
      EXPECT_EQ(Text(row, 11, 10 + cells), bar) << cells << " row " << row;
      // A full bar ends at column 29; the next cell is the box border and not a blank.
      if (cells < 19) {
        EXPECT_EQ(Text(row, 11 + cells, 11 + cells), " ") << cells;
      }
    }
  }
  EXPECT_EQ(Attrs(13, 11, 11), "1E");
  EXPECT_EQ(Text(13, 30, 30), "│");
}

// Both tables stay open in their own work areas. Moving in ANDERE must leave the bar empty, though
// it was opened after the display started; a move in FOTOS draws it.
TEST_F(ProgressTest, OnlyTheRememberedTableAdvancesTheBar) {
  screen::SetProgressBox(10, 12, 30, 14, 1, "");
  Open("FOTOS", 20);
  screen::StartProgress();
  table::Select(0);
  Open("ANDERE", 20);
  table::GO(10);
  EXPECT_EQ(Text(13, 11, 29), std::string(19, ' '));
  table::SelectAlias("FOTOS");
  table::GO(10);
  EXPECT_NE(Text(13, 11, 11), " ");
}

// Three cases draw no box: no open table, a single record, which leaves no further record to
// count, and a box whose rows 12 and 13 have no row between them. WITHSCALE does not make the flat
// box higher.
TEST_F(ProgressTest, NothingForAnEmptyTableOrAFlatBox) {
  screen::SetProgressBox(10, 12, 30, 14, 1, "");
  screen::StartProgress();
  EXPECT_FALSE(screen::ProgressActive());
  Open("EINS", 1);
  screen::StartProgress();
  EXPECT_FALSE(screen::ProgressActive());
  Open("FOTOS", 20);
  screen::SetProgressBox(10, 12, 30, 13, 1, "WITHSCALE");
  screen::StartProgress();
  EXPECT_FALSE(screen::ProgressActive());
  EXPECT_EQ(Line(12), std::string(80, '.'));
}

// The widths lie at the limits where the scale changes. With n dots between tens it takes 23 + 10n
// characters, so 73 columns hold five dots and 72 only four. Below 33 the steps become 20, then
// 25, then 50; below 11 there is no scale.
TEST_F(ProgressTest, TheScaleFollowsTheInnerWidth) {
  struct Case {
    int width;
    std::string scale;
  };
  const auto dots = [](int n) {
    std::string text;
    for (int i = 0; i < n; ++i) text += "∙";
    return text;
  };
  const auto tens = [&](int n) {
    std::string text = "0";
    for (int v = 10; v <= 100; v += 10) text += dots(n) + std::to_string(v);
    return text + "%";
  };
  const Case cases[] = {
      {78, tens(5)},
      {73, tens(5)},
      {72, tens(4)},
      {62, tens(3)},
      {52, tens(2)},
      {42, tens(1)},
      {33, tens(1)},
      {32, "0∙∙20∙∙40∙∙60∙∙80∙∙100%"},
      {22, "0∙∙25∙∙50∙∙75∙∙100%"},
      {18, "0∙25∙50∙75∙100%"},
      {14, "0∙∙50∙∙100%"},
      {11, "0∙∙50∙∙100%"},
      {10, ""},
  };
  Open("FOTOS", 20);
  for (const Case& c : cases) {
    FillAll('.', 0x1E);
    screen::SetProgressBox(1, 5, c.width + 2, 7, 1, "withscale");
    screen::StartProgress();
    const std::string row = Text(8, 2, c.width + 1);
    // Without a scale the box keeps its bottom line on row 7. With one it grows to three inner
    // rows, the scale on row 8 and the bottom line on row 9.
    if (c.scale.empty()) {
      EXPECT_EQ(Text(7, 1, 1), "└") << c.width;
    } else {
      EXPECT_NE(row.find(c.scale), std::string::npos) << c.width << ": " << row;
      EXPECT_EQ(Text(9, 1, 1), "└") << c.width;
    }
    screen::EndProgress();
  }
}

// In this mode the order is row, column, row, column from zero: 11, 9 becomes row 12, column 10.
// The mode is off again before the start, so the conversion has to happen when the box is set.
TEST_F(ProgressTest, CoordinateModeCountsFromZero) {
  support::CoordMode = true;
  screen::SetProgressBox(11, 9, 13, 29, 1, "");
  support::CoordMode = false;
  Open("FOTOS", 20);
  screen::StartProgress();
  EXPECT_EQ(Text(12, 10, 10), "┌");
  EXPECT_EQ(Text(14, 30, 30), "┘");
}

// A single EndProgress has to leave a clean screen, so the second start must already have removed
// the first box.
TEST_F(ProgressTest, StartingAgainPutsTheFirstBoxAway) {
  screen::SetProgressBox(10, 12, 30, 14, 1, "");
  Open("FOTOS", 20);
  screen::StartProgress();
  screen::SetProgressBox(40, 3, 60, 5, 1, "");
  screen::StartProgress();
  screen::EndProgress();
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(Line(row), std::string(80, '.')) << row;
}

}  // namespace
}  // namespace screen_test
