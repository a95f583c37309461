/*
 * Runs whole reports over a small photo table and compares the text written, or the way the report
 * ends. The fixture opens the table with three records; a test encodes a form into a file, runs it
 * and reads the output file back. The report's results and its application hooks are shared state
 * outside the fixture class, such as ReportAborted, support::ErrorResult and the procedure
 * pointers. Tests therefore reset what they compare or replace.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "report_fixture.h"

namespace report_test {
namespace {

class ReportCasesTest : public ReportTest {
 protected:
  void SetUp() override {
    ReportTest::SetUp();
    OpenPhotos(ThreePhotos());
  }

  // The detail and total lines (everything behind the heading) of a form
  // with these columns and settings.
  std::vector<std::string> Body(const report::ReportDefinition& form) {
    PutForm("FALL.LST", form);
    // An output file left by an earlier case would bring up the question whether to overwrite it.
    files().Delete("OUT.TXT");
    const std::string out = ReportToFile("FALL.LST");
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < out.size()) {
      const std::size_t end = out.find("\r\n", at);
      lines.push_back(out.substr(at, end - at));
      at = end + 2;
    }
    return lines;
  }
};

report::ReportDefinition Form(std::vector<report::ReportColumn> columns) {
  report::ReportDefinition form;
  form.Columns = std::move(columns);
  return form;
}

// Columns without headings: the lines are the detail lines alone.
TEST_F(ReportCasesTest, ColumnsByTypeGroupsAndTotals) {
  report::ReportColumn nr = FormColumn("NR", 3, "");
  report::ReportColumn anzahl = FormColumn("ANZAHL", 3, "");
  anzahl.Totalled = 1;
  report::ReportColumn farbe = FormColumn("FARBE", 3, "");
  report::ReportColumn fehlt = FormColumn("FEHLT", 2, "");
  report::ReportColumn notiz = FormColumn("NOTIZ", 8, "");
  report::ReportColumn datum = FormColumn("DATUM", 10, "");
  // Differs from datum only in BlankIfEmpty, which is what its case is about.
  report::ReportColumn leer = datum;
  leer.BlankIfEmpty = 1;

  report::ReportDefinition grouped = Form({nr, anzahl});
  grouped.GroupField = "ORT";
  grouped.GroupHeading = "Ort:";
  grouped.LeftMargin = 1;

  report::ReportDefinition subgrouped = Form({nr, anzahl});
  subgrouped.GroupField = "ORT";
  subgrouped.GroupHeading = "Ort:";
  subgrouped.SubgroupField = "FARBE";
  subgrouped.SubgroupHeading = "Farbe:";
  subgrouped.LeftMargin = 1;

  // Copied after grouped is complete, so both cases share the group settings and differ only in
  // the detail lines.
  report::ReportDefinition summary = grouped;
  summary.SummaryOnly = 1;

  // Lines start with two characters for the deletion mark and one blank separates columns. So A1
  // in 3 places, the blank and a 3 right-aligned in 3 places give "  A1    3". The total is 3 + 12
  // + 1 = 16 in the same column. With subgroups, a change of ORT closes the subgroup before the
  // group. B7 has the same FARBE as A2 but gets a new subgroup heading, because its group is new.
  const struct {
    const char* what;
    report::ReportDefinition form;
    std::vector<std::string> lines;
  } kCases[] = {
      {"numbers, logical, total",
       Form({nr, anzahl, farbe}),
       {"  A1    3  T", "  A2   12  F", "  B7    1  F", "", "*** Insgesamt ***", "       16    "}},
      {"a text column of width 0 shows nothing and ends",
       Form({nr, FormColumn("MOTIV", 0, "")}),
       {"  A1", "  A2", "  B7"}},
      {"a missing field prints '?'", Form({nr, fehlt}), {"  A1  ??", "  A2  ??", "  B7  ??"}},
      {"a memo wraps line by line",
       Form({nr, notiz}),
       {"  A1", "  A2  Erste", "      Zeile", "      zweite", "      Zeile", "      dritte",
        "  B7"}},
      {"empty dates print as blanks only with BlankIfEmpty",
       Form({nr, leer}),
       {"  A1  12.04.1999", "  A2", "  B7  01.01.2001"}},
      {"groups with subtotals",
       grouped,
       {"", "** Ort: Köln      ", "   A1    3", "   A2   12", "** Zwischensumme **", "        15",
        "", "** Ort: Bonn      ", "   B7    1", "** Zwischensumme **", "         1", "",
        "*** Insgesamt ***", "        16"}},
      {"subgroups: the last subgroup and the last group get their subtotals",
       subgrouped,
       {"",
        "** Ort: Köln      ",
        "",
        "* Farbe: T",
        "   A1    3",
        "* Unterzwischensumme *",
        "         3",
        "",
        "* Farbe: F",
        "   A2   12",
        "* Unterzwischensumme *",
        "        12",
        "** Zwischensumme **",
        "        15",
        "",
        "** Ort: Bonn      ",
        "",
        "* Farbe: F",
        "   B7    1",
        "* Unterzwischensumme *",
        "         1",
        "** Zwischensumme **",
        "         1",
        "",
        "*** Insgesamt ***",
        "        16"}},
      {"summary only",
       summary,
       {"", "** Ort: Köln      ", "** Zwischensumme **", "        15", "", "** Ort: Bonn      ",
        "** Zwischensumme **", "         1", "", "*** Insgesamt ***", "        16"}},
  };
  (void)datum;
  for (const auto& c : kCases) {
    std::vector<std::string> expected;
    // The table is written in UTF-8 while the report writes code page 437, so "Köln" has to be
    // converted before the comparison.
    for (const std::string& line : c.lines) expected.push_back(platform::Utf8ToCp437(line));
    EXPECT_EQ(Body(c.form), expected) << c.what;
  }
}

TEST_F(ReportCasesTest, TooNarrowNumbersPrintStarsAndAreStillSummed) {
  // "12,50" just fills the 5 places, while the third price needs more and prints as stars. The sum
  // must still contain its value.
  report::ReportColumn preis = FormColumn("PREIS", 5, "");
  preis.Decimals = 2;
  preis.Totalled = 1;
  const std::vector<std::string> lines = Body(Form({preis}));
  // Three detail lines, an empty line, the heading and the total; the check stops the test before
  // lines is indexed.
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0], "  12,50");
  EXPECT_EQ(lines[2], "  *****");
  EXPECT_EQ(lines[5], "  1248,05");  // a total widens its line
}

TEST_F(ReportCasesTest, DeletedRecordsAreMarked) {
  // The fixture has already opened the table, so it is closed before the changed records are
  // opened in its place.
  table::CloseDatabases();
  std::vector<Photo> photos = ThreePhotos();
  photos[1].deleted = true;
  OpenPhotos(photos);
  const std::vector<std::string> lines = Body(Form({FormColumn("NR", 3, "")}));
  EXPECT_EQ(lines, (std::vector<std::string>{"  A1", "* A2", "  B7"}));
}

// The report never writes a file the program has open or depends on.
TEST_F(ReportCasesTest, OutputThatWouldOverwriteAnOpenOrProtectedFileIsRefused) {
  PutForm("FALL.LST", Form({FormColumn("NR", 3, "")}));
  report::ProtectedFileNames = {"FALL.LST", "Install.dat"};
  files().Put("Install.dat", "settings");
  // Kept to prove afterwards that not one byte of the open table changed.
  const std::string table = files().Get("FOTOS.DBF");
  // The open table, its memo file, the form in use and a protected name, partly in a different
  // case from the stored names: the comparison must ignore case. Refusal means error 220, even
  // though a yes to the overwrite question is waiting.
  for (const char* name : {"fotos.dbf", "FOTOS.DBT", "fall.lst", "INSTALL.DAT"}) {
    support::ErrorResult = 0;
    table::GoTop();
    platform_.keys().Add({'j', 0x24});  // would answer the overwrite question
    report::ReportForm(std::string("FALL.LST TO FILE ") + name);
    EXPECT_EQ(report::ReportAborted, 1) << name << support::ErrorContext;
    EXPECT_EQ(support::ErrorResult, 220) << name;
  }
  EXPECT_EQ(files().Get("FOTOS.DBF"), table);
  EXPECT_EQ(files().Get("Install.dat"), "settings");
  EXPECT_EQ(files().Get("FALL.LST"), report::EncodeReportForm(Form({FormColumn("NR", 3, "")})));
}

TEST_F(ReportCasesTest, AnExistingFileIsOverwrittenOnlyWhenTheUserSaysSo) {
  PutForm("FALL.LST", Form({FormColumn("NR", 3, "")}));
  files().Put("ALT.TXT", "alt");
  // The answer is queued before the report starts, since the question is asked during the call.
  platform_.keys().Add({'n', 0x31});
  table::GoTop();
  report::ReportForm("FALL.LST TO FILE ALT.TXT");
  EXPECT_EQ(report::ReportAborted, 1);
  EXPECT_EQ(files().Get("ALT.TXT"), "alt");
  platform_.keys().Add({'j', 0x24});
  table::GoTop();
  report::ReportForm("FALL.LST TO FILE ALT.TXT");
  EXPECT_EQ(report::ReportAborted, 0);
  // The old content "alt" is gone, so the file was replaced and not extended.
  EXPECT_EQ(files().Get("ALT.TXT"), "  A1\r\n  A2\r\n  B7\r\n");
  // APPEND adds without asking.
  table::GoTop();
  report::ReportForm("FALL.LST TO FILE ALT.TXT APPEND");
  EXPECT_EQ(files().Get("ALT.TXT"), "  A1\r\n  A2\r\n  B7\r\n  A1\r\n  A2\r\n  B7\r\n");
}

// A form that cannot be read ends the report before any output.
TEST_F(ReportCasesTest, FormsThatCannotBeReadEndTheReport) {
  // Starts from a valid form and spoils it step by step: first one byte is cleared, then the first
  // byte is changed as well, and KURZ.LST gets only the first 300 bytes.
  std::string no_columns = report::EncodeReportForm(Form({FormColumn("NR", 3, "")}));
  no_columns[report::kPreambleSize + 778] = 0;
  std::string wrong = no_columns;
  wrong[0] = 14;
  files().Put("NULL.LST", no_columns);
  files().Put("FREMD.LST", wrong);
  files().Put("KURZ.LST", no_columns.substr(0, 300));
  // A blank command and forms with wrong content give 220, a form file that ends too early gives
  // 100, and one that does not exist gives 2.
  const struct {
    const char* command;
    int error;
  } kCases[] = {
      {"   ", 220},
      {"NULL.LST TO FILE OUT.TXT", 220},
      {"FREMD.LST TO FILE OUT.TXT", 220},
      {"KURZ.LST TO FILE OUT.TXT", 100},
      {"FEHLT TO FILE OUT.TXT", 2},
  };
  for (const auto& c : kCases) {
    // Cleared for each case, so that an error left by the one before cannot pass for this one.
    support::ErrorResult = 0;
    report::ReportForm(c.command);
    EXPECT_EQ(report::ReportAborted, 1) << c.command;
    EXPECT_EQ(support::ErrorResult, c.error) << c.command;
    EXPECT_FALSE(files().Has("OUT.TXT")) << c.command;
  }
}

// The application's procedures: an expression column and its total,
// group headings by procedure, a line before each detail line.
TEST_F(ReportCasesTest, ApplicationProcedures) {
  // The @ marks a column whose text comes from ReportExprProc; the procedure finds the name
  // without it in ReportExprName.
  report::ReportColumn doppelt = FormColumn("@DOPPELT", 4, "");
  doppelt.Totalled = 1;
  report::ReportDefinition form = Form({FormColumn("NR", 3, ""), doppelt});
  // The value is copied out of the record bytes with memcpy, because the address need not be
  // aligned for a 32-bit integer. The returned text is also summed: 6 + 24 = 30 for the first
  // group, and with 2 for the second 32 in all.
  report::ReportExprProc = [](std::string& text) {
    const std::uint8_t* slot = table::FieldAddress(table::FieldNo("ANZAHL"));
    std::int32_t anzahl = 0;
    std::memcpy(&anzahl, slot, sizeof anzahl);
    text = report::ReportExprName == "DOPPELT" ? std::to_string(2 * anzahl) : "?";
  };
  int groups = 0;
  // Setting the text starts a new group, and leaving it alone continues the current one. Record 2
  // therefore stays in "Gruppe 1" and record 3 opens "Gruppe 2". A semicolon splits the heading
  // into two lines.
  report::GroupTextProc = [&groups](std::string& text) {
    if (table::RecNo() != 2) text = "Gruppe " + std::to_string(++groups) + ";zweite Zeile";
  };
  report::ReportLineProc = [](std::string& text) {
    if (table::RecNo() == 3) text = "--";
  };
  const std::vector<std::string> lines = Body(form);
  // The hooks outlive this test, and GroupTextProc refers to the local variable groups, so they
  // must be cleared before the function returns.
  report::ReportExprProc = nullptr;
  report::GroupTextProc = nullptr;
  report::ReportLineProc = nullptr;
  EXPECT_EQ(lines, (std::vector<std::string>{"Gruppe 1", "zweite Zeile", "  A1  6", "  A2  24",
                                             "** Zwischensumme **", "        30", "Gruppe 2",
                                             "zweite Zeile", "--", "  B7  2", "** Zwischensumme **",
                                             "         2", "", "*** Insgesamt ***", "        32"}));
}

// Too little memory for the columns (the first needs more than 393
// bytes free) or for the totals ends the report before any output.
TEST_F(ReportCasesTest, ShortageOfMemoryEndsTheReport) {
  report::ReportColumn anzahl = FormColumn("ANZAHL", 3, "");
  anzahl.Totalled = 1;
  PutForm("FALL.LST", Form({anzahl}));
  platform::HeapBudget& heap = platform_.heap();
  // 393 free bytes are too few for the column and give error 217. With 768 more the column fits
  // but the totals do not, which aborts with error 0.
  const struct {
    std::size_t free;
    int error;
  } kCases[] = {{393, 217}, {393 + 768, 0}};
  for (const auto& c : kCases) {
    files().Delete("OUT.TXT");
    const std::size_t limit = heap.Limit();
    // Counting from what is already in use leaves exactly c.free bytes, whatever the fixture has
    // allocated.
    heap.SetLimit(heap.Used() + c.free);
    table::GoTop();
    report::ReportForm("FALL.LST TO FILE OUT.TXT");
    // Restored before the checks, so that a failing one cannot leave the limit low for the next
    // case.
    heap.SetLimit(limit);
    EXPECT_EQ(report::ReportAborted, 1) << c.free;
    EXPECT_EQ(support::ErrorResult, c.error) << c.free;
    EXPECT_EQ(files().Get("OUT.TXT"), "") << c.free;
  }
}

// A failed write, or one that shows only when the file or printer job is
// closed, shows the write-error window and aborts the report.
TEST_F(ReportCasesTest, WriteFailuresAbortWithTheWriteErrorWindow) {
  PutForm("FALL.LST", Form({FormColumn("NR", 3, "")}));
  files().FailWriteAfter(1, platform::FaultKind::kDiskFull);
  // Supplies the Enter that closes the error window. The key queue being empty afterwards shows
  // that the window appeared and took it.
  KeyLater(kEnter);
  table::GoTop();
  report::ReportForm("FALL.LST TO FILE OUT.TXT");
  EXPECT_EQ(report::ReportAborted, 1);
  EXPECT_TRUE(platform_.keys().Empty());

  // Printing itself succeeds here; the fault comes only from closing the job on port 0, and must
  // abort the report all the same.
  printers().FailNextClose(0, platform::dos::kDeviceWriteFault);
  KeyLater(kEnter);
  table::GoTop();
  report::ReportForm("FALL.LST TO PRINT");
  EXPECT_EQ(report::ReportAborted, 1);
  EXPECT_TRUE(platform_.keys().Empty());
}

}  // namespace
}  // namespace report_test
