#include "app/record_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/catalogue_keys.h"
#include "catalogue_fixture.h"
#include "forms/say.h"
#include "platform/cp437.h"
#include "screen/golden_screen.h"
#include "screen/library.h"
#include "screen_capture.h"
#include "support/dates.h"
#include "table/navigation.h"
#include "table/record_changes.h"
#include "table/work_areas.h"

namespace app_test {
namespace {

using app::RecordScreenMode;

app::CatalogueRecord FullRecord() {
  app::CatalogueRecord r;
  r.NR.assign("A12");
  r.VOM.assign("03.06.1988");
  r.DATUM.assign("12.05.1987");
  r.MOTIV.assign("Hochzeit Müller vor der Kirche St. Peter"_cp437);
  r.ORT.assign("Köln-Süd, Großer Saal"_cp437);
  r.FARBE = 1;
  r.FORMAT.assign("Dia 24x36");
  r.FILM.assign("Agfachrome 50 S");
  r.BELICHT.assign("1/125");
  r.BLENDE.assign("8");
  r.FOTOMAG.assign("M1");
  r.FOTOLAG.assign("FACH 3");
  r.NEGAMAG.assign("N2");
  r.NEGALAG.assign("KASTEN 7");
  r.VERLIEHEN.assign("Tante Grete, bis Ostern");
  return r;
}

// A record that differs from the others in each key field.
app::CatalogueRecord KeyedRecord(const char* nr, const char* datum, const char* motiv,
                                 const char* ort, const char* format) {
  app::CatalogueRecord r;
  r.NR.assign(nr);
  r.VOM.assign("01.01.1990");
  r.DATUM.assign(datum);
  r.MOTIV.assign(motiv);
  r.ORT.assign(ort);
  r.FORMAT.assign(format);
  return r;
}

class RecordScreenTest : public CatalogueTest {
 protected:
  void AppendRecord(const app::CatalogueRecord& r) {
    app::Record = r;
    table::Append();
    ASSERT_EQ(support::ErrorResult, 0);
  }

  // Step 1 of the command loop: the frame, the date, the sort order and the
  // current record.
  void ShowRecordScreen(int order) {
    screen::PopLib(1, "SCR1");
    forms::Say(30, 1, support::TodayText());
    app::ShowSortOrder(order);
    app::RecordScreen(RecordScreenMode::kShow);
  }
};

TEST_F(RecordScreenTest, DisplayModeShowsEveryFieldInItsPlace) {
  Start();
  AppendRecord(FullRecord());
  table::GoTop();
  ShowRecordScreen(1);
  screen_test::ExpectGoldenScreen(memory_, "record_screen_show");
  EXPECT_EQ(Cells(17, 6, 41), "Hochzeit Müller vor der Kirche St. Peter "_cp437);
  EXPECT_EQ(Cells(17, 7, 22), "Köln-Süd, Großer Saal "_cp437);
  EXPECT_EQ(Cells(17, 9, 1), "J");
  EXPECT_EQ(Cells(58, 4, 10), "03.06.1988");
}

// Only the label of the chosen order is blue on light grey; the order also
// becomes the controlling index.
TEST_F(RecordScreenTest, SortOrderHighlightsOnlyItsLabel) {
  struct Label {
    int row, cells;
  };
  const Label labels[] = {{4, 8}, {8, 7}, {6, 7}, {7, 7}, {10, 7}};
  // Each order puts another record first: its NR, by order 1-5.
  const char* first_nr[] = {"A", "C", "D", "B", "E"};
  Start();
  AppendRecord(KeyedRecord("E", "5", "C", "B", "A"));
  AppendRecord(KeyedRecord("A", "4", "D", "C", "B"));
  AppendRecord(KeyedRecord("C", "1", "E", "D", "E"));
  AppendRecord(KeyedRecord("D", "2", "A", "E", "C"));
  AppendRecord(KeyedRecord("B", "3", "B", "A", "D"));
  for (int order = 1; order <= 5; ++order) {
    SCOPED_TRACE("order " + std::to_string(order));
    table::GoTop();
    ShowRecordScreen(order);
    for (int n = 1; n <= 5; ++n) {
      const Label& label = labels[n - 1];
      const int expected = n == order ? 0x71 : 0x70;
      for (int i = 0; i < label.cells; ++i) {
        EXPECT_EQ(Attribute(8 + i, label.row), expected) << "label " << n << " cell " << i;
      }
      EXPECT_NE(Attribute(8 + label.cells, label.row), 0x71) << "label " << n << " past its end";
    }
    table::GoTop();
    EXPECT_EQ(app::Record.NR.str(), Padded(first_nr[order - 1], 10));
  }
  table::GoTop();
  ShowRecordScreen(3);
  screen_test::ExpectGoldenScreen(memory_, "record_screen_order3");
}

// Appending and leaving with Esc, or confirming without typing anything,
// adds nothing and shows the record that was current before.
TEST_F(RecordScreenTest, AppendWithoutInputAddsNothing) {
  const std::vector<BiosKey> endings[] = {{kEsc}, {kCtrlW}, {kPgDn}};
  Start();
  AppendRecord(KeyedRecord("A", "1", "Erstes", "Hier", "6x6"));
  AppendRecord(KeyedRecord("B", "2", "Zweites", "Dort", "6x6"));
  for (const auto& keys : endings) {
    table::GoTop();
    const std::string before = CatalogueFiles();
    for (const BiosKey key : keys) Press(key);
    app::RecordScreen(RecordScreenMode::kAppend);
    EXPECT_EQ(table::RecCount(), 2);
    EXPECT_EQ(table::RecNo(), 1);
    EXPECT_EQ(app::Record.MOTIV.str(), Padded("Erstes", 57));
    EXPECT_EQ(CatalogueFiles(), before);
  }
  // Typed input left with Esc is dropped too.
  Type("NEU");
  Press(kEsc);
  app::RecordScreen(RecordScreenMode::kAppend);
  EXPECT_EQ(table::RecCount(), 2);
  EXPECT_EQ(app::Record.NR.str(), Padded("A", 10));
}

// A catalogue holding as many records as its keys can number takes no
// more: 'N' rings, shows the box until a key is pressed, and writes
// nothing. (The record count is what the catalogue's code asks.)
TEST_F(RecordScreenTest, AppendToAFullCatalogueIsRefusedBeforeAnythingIsWritten) {
  Start();
  AppendRecord(KeyedRecord("A", "1", "Erstes", "Hier", "6x6"));
  const std::string before = CatalogueFiles();
  table::WorkArea& area = *table::CurrentWorkArea();
  area.RecordCount = app::kMostRecords;
  ScreenCapture capture(memory_);
  capture.Mark();
  Press(kEnter);
  app::RecordScreen(RecordScreenMode::kAppend);
  area.RecordCount = 1;
  ASSERT_EQ(capture.Count(), 1u);
  capture.Show(0);
  bool shown = false;
  for (int row = 1; row <= 25; ++row) {
    shown = shown || Cells(1, row, 80).find(app::CatalogueFullText()) != std::string::npos;
  }
  EXPECT_TRUE(shown);
  EXPECT_EQ(CatalogueFiles(), before);
  EXPECT_EQ(app::Record.NR.str(), Padded("A", 10));
}

TEST_F(RecordScreenTest, AppendWithInputAddsTheRecordWithTodaysEntryDate) {
  Start();
  Type("a12");  // the picture makes it upper case
  Press(kEnter);
  Press(kEnter);  // VOM keeps today's date
  Type("Hochzeit M\x81ller");
  Press(kCtrlW);
  app::RecordScreen(RecordScreenMode::kAppend);
  ASSERT_EQ(table::RecCount(), 1);
  EXPECT_EQ(DbfRecordCount(), 1);
  EXPECT_EQ(DbfField(1, "NR"), Padded("A12", 10));
  EXPECT_EQ(DbfField(1, "VOM"), "20261222");
  EXPECT_EQ(DbfField(1, "MOTIV"), Padded("Hochzeit M\x81ller", 57));
  EXPECT_EQ(DbfField(1, "FARBE"), "F");
}

// Editing without a change writes nothing: no write reaches a file (each
// would fail here), and the table keeps the date of its last change when
// it is closed a day later.
TEST_F(RecordScreenTest, EditWithoutChangeWritesNothing) {
  const std::vector<BiosKey> endings[] = {
      {kCtrlW}, {kPgDn}, {kUp}, std::vector<BiosKey>(15, kEnter), {kEsc}};
  Start();
  AppendRecord(FullRecord());
  AppendRecord(KeyedRecord("B", "2", "Zweites", "Dort", "6x6"));
  support::RunExitHandlers();
  Start();
  memory_.fake_clock().Set({2026, 12, 23, 9, 0, 0, 0, 3});
  const std::string before = CatalogueFiles();
  for (const auto& keys : endings) {
    table::GO(1);
    for (const BiosKey key : keys) Press(key);
    files_.FailWriteAfter(0, platform::FaultKind::kDiskFull, true);
    app::RecordScreen(RecordScreenMode::kEdit);
    files_.ClearFaults();
    EXPECT_EQ(support::ErrorResult, 0);
    EXPECT_EQ(table::RecNo(), 1);
  }
  support::RunExitHandlers();
  EXPECT_EQ(CatalogueFiles(), before);
  EXPECT_EQ(Dbf().substr(1, 3), std::string("\x7E\x0C\x16", 3));  // 2026-12-22
}

TEST_F(RecordScreenTest, EditWithChangeReplacesTheRecordAndItsKeys) {
  Start();
  AppendRecord(FullRecord());
  AppendRecord(KeyedRecord("B", "2", "Zweites", "Dort", "6x6"));
  app::ShowSortOrder(4);  // ORT
  table::GO(1);
  for (int i = 0; i < 3; ++i) Press(kDown);  // NR, VOM, MOTIV
  Press(kCtrlY);
  Type("Bonn");
  Press(kCtrlW);
  app::RecordScreen(RecordScreenMode::kEdit);
  EXPECT_EQ(table::RecCount(), 2);
  EXPECT_EQ(DbfField(1, "ORT"), Padded("Bonn", 57));
  EXPECT_EQ(DbfField(1, "MOTIV"), Padded("Hochzeit Müller vor der Kirche St. Peter"_cp437, 57));
  EXPECT_EQ(DbfField(2, "ORT"), Padded("Dort", 57));
  table::GoTop();  // "Bonn" now sorts before "Dort"
  EXPECT_EQ(table::RecNo(), 1);
  // A change left with Esc is not written.
  const std::string before = CatalogueFiles();
  table::GO(2);
  Type("XYZ");
  Press(kEsc);
  app::RecordScreen(RecordScreenMode::kEdit);
  EXPECT_EQ(CatalogueFiles(), before);
}

// Editing on an empty table, or past the last record, appends instead.
TEST_F(RecordScreenTest, EditWithoutCurrentRecordAppends) {
  Start();
  Type("X1");
  Press(kCtrlW);
  app::RecordScreen(RecordScreenMode::kEdit);
  ASSERT_EQ(table::RecCount(), 1);
  EXPECT_EQ(DbfField(1, "NR"), Padded("X1", 10));
  EXPECT_EQ(DbfField(1, "VOM"), "20261222");

  table::GoBottom();
  table::SKIP(1);
  ASSERT_TRUE(table::dEOF());
  Type("X2");
  Press(kCtrlW);
  app::RecordScreen(RecordScreenMode::kEdit);
  ASSERT_EQ(table::RecCount(), 2);
  EXPECT_EQ(DbfField(1, "NR"), Padded("X1", 10));
  EXPECT_EQ(DbfField(2, "NR"), Padded("X2", 10));
}

}  // namespace
}  // namespace app_test
