#include <gtest/gtest.h>

#include <algorithm>

#include "report_fixture.h"

namespace report_test {
namespace {

// The list of the photos: number, motif (wrapping), date (blank when
// empty), price totalled with thousands separators.
report::ReportDefinition PriceList() {
  report::ReportDefinition form;
  form.ReportTitle = "Fotoliste";
  form.PageWidth = 60;
  form.LeftMargin = 2;
  form.HeadingFill = '-';
  report::ReportColumn nr = FormColumn("NR", 4, "Nr.");
  report::ReportColumn motiv = FormColumn("MOTIV", 12, "Motiv");
  report::ReportColumn datum = FormColumn("DATUM", 10, "Datum");
  datum.BlankIfEmpty = 1;
  report::ReportColumn preis = FormColumn("PREIS", 9, "Preis;EUR");
  preis.Decimals = 2;
  preis.GroupThousands = 1;
  preis.Totalled = 1;
  form.Columns = {nr, motiv, datum, preis};
  return form;
}

// The bytes of the price list over the three photos.
std::string PriceListBytes() {
  return "                          Fotoliste\r\n"
         "\r\n"
         "    Nr.  Motiv        Datum      Preis    \r\n"
         "                                 EUR      \r\n"
         "    ---- ------------ ---------- ---------\r\n"
         "\r\n"
         "    A1   Dom im Nebel 12.04.1999     12,50\r\n"
         "    A2   Rote Rosen                   0,99\r\n"
         "         im Garten\r\n"
         "         des Hofs\r\n"
         "    B7   Rhein        01.01.2001  1.234,56\r\n"
         "\r\n"
         " *** Insgesamt ***\r\n"
         "                                  1.248,05\r\n";
}

class ReportOutputTest : public ReportTest {
 protected:
  void SetUp() override {
    ReportTest::SetUp();
    OpenPhotos(ThreePhotos());
    PutForm("PREISE.LST", PriceList());
  }
};

TEST_F(ReportOutputTest, FileHoldsExactlyTheReport) {
  EXPECT_EQ(ReportToFile("PREISE.LST"), PriceListBytes());
  EXPECT_EQ(report::ReportAborted, 0);
  EXPECT_EQ(support::ErrorResult, 0) << support::ErrorContext;
}

// The printer gets the same bytes as the file; the form's control
// strings reach the port as control, never as text.
TEST_F(ReportOutputTest, PrinterGetsTheReportAndControlStringsAsControl) {
  table::GoTop();
  report::ReportForm("PREISE.LST TO PRINT PRINTER=LPT2 PRECODE=\"<27>x1\" POSTCODE=\"<27>@\"");
  EXPECT_EQ(report::ReportAborted, 0);
  EXPECT_EQ(printers().Output(1), "\x1Bx1" + PriceListBytes() + "\x1B@");
  EXPECT_EQ(printers().TextOutput(1), PriceListBytes());
  EXPECT_EQ(printers().Closes(1), 1);
  EXPECT_TRUE(printers().Output(0).empty());
}

// Paging: page number and date lines, a form feed between pages, and
// every page exactly PageLength - BottomMargin lines long.
TEST_F(ReportOutputTest, PagesHoldTheirLinesAndStartWithTheHeading) {
  report::ReportDefinition form = PriceList();
  form.PageLength = 17;
  form.BottomMargin = 2;
  form.TopMargin = 1;
  form.PageNumbering = 1;
  PutForm("SEITEN.LST", form);
  const std::string out = ReportToFile("SEITEN.LST");
  const std::size_t feed = out.find('\f');
  ASSERT_NE(feed, std::string::npos);
  const std::string first = out.substr(0, feed);
  int lines = 0;
  for (const char c : first) lines += c == '\n' ? 1 : 0;
  EXPECT_EQ(lines, 15);
  EXPECT_EQ(first.substr(0, 17), "\r\n  Seite Nr. 1\r\n");
  EXPECT_NE(out.find("\f\r\n  Seite Nr. 2\r\n"), std::string::npos);
  EXPECT_EQ(out.find('\f', feed + 1), std::string::npos);
}

// A heading taller than the page would start a page for ever; the report
// is then printed unpaged, once, with its heading once.
TEST_F(ReportOutputTest, HeadingTallerThanThePageTurnsPagingOff) {
  report::ReportDefinition tall = PriceList();
  tall.PageLength = 4;
  tall.ReportTitle = "Eins;Zwei;Drei;Vier;Fünf";
  // No line left on the page at all.
  report::ReportDefinition no_lines = PriceList();
  no_lines.PageLength = 2;
  no_lines.BottomMargin = 3;
  no_lines.FormFeedBefore = 1;
  for (const auto& form : {tall, no_lines}) {
    PutForm("HOCH.LST", form);
    files().Delete("OUT.TXT");
    const std::string out = ReportToFile("HOCH.LST");
    EXPECT_EQ(report::ReportAborted, 0);
    EXPECT_NE(out.find("B7   Rhein"), std::string::npos);
    EXPECT_EQ(std::count(out.begin(), out.end(), '\f'), form.FormFeedBefore);
  }
}

TEST_F(ReportOutputTest, ScreenShowsTheReportAndEndsWithThePrompt) {
  KeyLater(kEnter);
  table::GoTop();
  report::ReportForm("PREISE.LST");
  EXPECT_EQ(report::ReportAborted, 0);
  EXPECT_EQ(Row(1).substr(0, 35), "                          Fotoliste");
  EXPECT_EQ(Row(7).substr(0, 42), "    A1   Dom im Nebel 12.04.1999     12,50");
  EXPECT_EQ(Row(25).substr(0, 43), "Ende des Reports. Weiter: Taste drücken...");
}

// At the screen-full prompt Esc ends the report.
TEST_F(ReportOutputTest, EscAtTheScreenFullPromptAborts) {
  std::vector<Photo> many;
  for (int n = 0; n < 40; ++n) {
    Photo photo;
    photo.nr = "N" + std::to_string(n);
    many.push_back(photo);
  }
  table::CloseDatabases();
  OpenPhotos(many);
  KeyLater(kEsc);
  table::GoTop();
  report::ReportForm("PREISE.LST TO SCREEN");
  EXPECT_EQ(report::ReportAborted, 1);
  EXPECT_EQ(Row(25).substr(0, 42), "Tastendruck zeigt mehr/ <ESC>=Verlassen...");
}

// A printer that is not ready is waited for; Esc in the wait aborts and
// nothing is printed.
TEST_F(ReportOutputTest, PrinterWaitShowsTheReasonAndEscAborts) {
  const struct {
    std::uint8_t status;
    const char* reason;
  } kCases[] = {
      {0x08, "Drucker NICHT ausgewählt"},
      {0x28, "Kein Papier im Drucker"},
      {0x30, "Drucker NICHT ausgewählt oder kein Papier im Drucker"},
  };
  for (const auto& c : kCases) {
    printers().SetStatus(0, c.status);
    KeyLater(kEsc);
    table::GoTop();
    report::ReportForm("PREISE.LST TO PRINT");
    EXPECT_EQ(report::ReportAborted, 1) << c.reason;
    EXPECT_TRUE(printers().Output(0).empty()) << c.reason;
  }
}

// A key pressed while the report runs pauses it; Esc at the pause stops
// it, any other key goes on.
TEST_F(ReportOutputTest, KeyPausesAndEscAtThePauseAborts) {
  const struct {
    platform::BiosKey key;
    int aborted;
  } kCases[] = {{kEsc, 1}, {kEnter, 0}};
  for (const auto& c : kCases) {
    files().Delete("OUT.TXT");
    platform_.keys().Add({' ', 0x39});
    platform_.keys().Pause();
    platform_.keys().Add(c.key);
    EXPECT_EQ(ReportToFile("PREISE.LST"), c.aborted ? "" : PriceListBytes()) << c.aborted;
    EXPECT_EQ(report::ReportAborted, c.aborted);
    EXPECT_TRUE(platform_.keys().Empty());
  }
}

// MESSAGE is shown at the cursor while the report runs (blinking with
// BLINK) and blanked in 07h at its end.
TEST_F(ReportOutputTest, MessageAtTheCursor) {
  const struct {
    const char* options;
    const char* attr;
  } kCases[] = {{" MESSAGE=\"Bitte warten\"", "1B"}, {" BLINK MESSAGE=\"Bitte warten\"", "B1"}};
  for (const auto& c : kCases) {
    files().Delete("OUT.TXT");
    platform_.console().GotoXY(5, 3);
    table::GoTop();
    report::ReportForm(std::string("PREISE.LST TO FILE OUT.TXT") + c.options);
    EXPECT_EQ(report::ReportAborted, 0);
    EXPECT_EQ(Row(3).substr(4, 12), "            ");
    EXPECT_EQ(platform_.AttrRow(2).substr(8, 2), "07");
  }
  // It stands there while the report runs: the printer here becomes ready
  // only once it does.
  printers().SetStatus(0, 0x08);
  static platform::MemoryPlatform* running;
  running = &platform_;
  support::IdleProc = [] {
    if (running->TextRow(2).find("Bitte warten") != std::string::npos &&
        running->AttrRow(2).substr(8, 2) == "1B") {
      running->memory_printers().SetStatus(0, 0x90);
    }
  };
  table::GoTop();
  report::ReportForm("PREISE.LST TO PRINT MESSAGE=\"Bitte warten\"");
  support::IdleProc = nullptr;
  EXPECT_EQ(report::ReportAborted, 0);
  EXPECT_EQ(printers().Output(0), PriceListBytes());
}

TEST_F(ReportOutputTest, PrinterThatBecomesReadyGetsTheWholeReport) {
  printers().SetStatus(0, 0x08);
  static platform::MemoryPrinters* waiting;
  waiting = &printers();
  support::IdleProc = [] { waiting->SetStatus(0, 0x90); };
  table::GoTop();
  report::ReportForm("PREISE.LST TO PRINT");
  support::IdleProc = nullptr;
  EXPECT_EQ(report::ReportAborted, 0);
  EXPECT_EQ(printers().Output(0), PriceListBytes());
}

}  // namespace
}  // namespace report_test
