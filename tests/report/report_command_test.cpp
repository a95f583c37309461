/*
 * Runs tables of inputs through the pure text steps of a report: reading the command line,
 * expanding printer control strings, wrapping a column's text and grouping digits. Each table row
 * holds an input and the exact result expected, and failures name the input. The functions take
 * their input as arguments, except that digit grouping also depends on the two separator
 * characters in support, which its test sets first and puts back at the end.
 */
#include <gtest/gtest.h>

#include "report/report_command.h"
#include "report/report_run.h"
#include "support/country.h"

namespace report {
namespace {

// Printer counts from 0, so LPT3 gives 2, and a port that is not accepted (LPT7, COM1) falls back
// to 0. Page falls back to 1 for 0 or for text. Without a TO the report goes to the screen, and
// several TO options add up. A file name without an extension gets .TXT, while a.b keeps its own.
TEST(ReportCommand, OptionsAreRead) {
  const struct {
    const char* command;
    const char* form;
    bool screen, print, file;
    const char* output;
    int printer, page;
    bool append;
    const char* message;
  } kCases[] = {
      {"kambri.lst", "KAMBRI.LST", true, false, false, "", 0, 1, false, ""},
      {"liste  TO   FILE liste", "LISTE", false, false, true, "LISTE.TXT", 0, 1, false, ""},
      {"l TO FILE a.b APPEND", "L", false, false, true, "A.B", 0, 1, true, ""},
      {"l TO PRINT PRINTER=LPT3", "L", false, true, false, "", 2, 1, false, ""},
      {"l TO PRINT PRINTER = lpt4", "L", false, true, false, "", 3, 1, false, ""},
      {"l TO PRINT PRINTER=LPT7", "L", false, true, false, "", 0, 1, false, ""},
      {"l TO PRINT PRINTER=COM1", "L", false, true, false, "", 0, 1, false, ""},
      {"l TO SCREEN TO PRINT PAGE=3", "L", true, true, false, "", 0, 3, false, ""},
      {"l PAGE=0", "L", true, false, false, "", 0, 1, false, ""},
      {"l PAGE=x", "L", true, false, false, "", 0, 1, false, ""},
      {"l MESSAGE=\"Bitte warten\" TO PRINT", "L", false, true, false, "", 0, 1, false,
       "Bitte warten"},
      // A quoted file name is one name, whatever words it holds; it is
      // upper-cased like an unquoted one.
      {"l TO FILE \"page=2\"", "L", false, false, true, "PAGE=2.TXT", 0, 1, false, ""},
      {"l TO FILE \"append\" TO PRINT", "L", false, true, true, "APPEND.TXT", 0, 1, false, ""},
      {"l TO FILE \"blink.txt\"", "L", false, false, true, "BLINK.TXT", 0, 1, false, ""},
  };
  for (const auto& c : kCases) {
    ReportCommand out;
    ASSERT_TRUE(ParseReportCommand(c.command, out)) << c.command;
    EXPECT_EQ(out.FormName, c.form) << c.command;
    EXPECT_EQ(out.ToScreen, c.screen) << c.command;
    EXPECT_EQ(out.ToPrint, c.print) << c.command;
    EXPECT_EQ(out.ToFile, c.file) << c.command;
    EXPECT_EQ(out.OutputFile, c.output) << c.command;
    EXPECT_EQ(out.Printer, c.printer) << c.command;
    EXPECT_EQ(out.Page, c.page) << c.command;
    EXPECT_EQ(out.Append, c.append) << c.command;
    EXPECT_EQ(out.Message, c.message) << c.command;
    // No row holds BLINK as an option; the quoted name blink.txt must not switch it on.
    EXPECT_FALSE(out.Blink) << c.command;
  }
}

TEST(ReportCommand, BlankCommandIsRefused) {
  ReportCommand out;
  EXPECT_FALSE(ParseReportCommand("   ", out));
}

// A decimal number in angle brackets becomes the byte of that value: <27><69> gives 1Bh 45h.
// Trailing blanks are dropped, a bracket left open ends the text (a<27 gives a), and brackets
// without a number stay as they are.
TEST(ReportCommand, ControlStringsExpand) {
  const struct {
    const char* code;
    std::string bytes;
  } kCases[] = {
      {"<27>x1", "\x1Bx1"}, {"<27><69>  ", "\x1B\x45"}, {"abc", "abc"},
      {"a<27", "a"},        {"<x>y", "<x>y"},           {"", ""},
  };
  for (const auto& c : kCases) EXPECT_EQ(ExpandControlCode(c.code), c.bytes) << c.code;
}

// Start counts from 1, and next is where the following piece begins, 0 when nothing but blanks is
// left. With width 10 the first piece takes characters 1-10, skips the blank at 11 and goes on at
// 12. A word longer than the width is cut, so its rest starts at 11. Pieces are padded to the
// width; width 0 gives an empty piece and ends at once.
TEST(ReportValues, TextsWrapAtBlanks) {
  const struct {
    const char* text;
    int width, start;
    const char* piece;
    int next;
  } kCases[] = {
      {"Rote Rosen im Garten", 10, 1, "Rote Rosen", 12},
      {"Rote Rosen im Garten", 10, 12, "im Garten ", 0},
      {"Sonnenuntergang", 10, 1, "Sonnenunte", 11},
      {"Sonnenuntergang", 10, 11, "rgang     ", 0},
      {"kurz", 10, 1, "kurz      ", 0},
      {"Sonnenuntergang", 0, 1, "", 0},
      {"Dom im Nebel", 12, 1, "Dom im Nebel", 0},
      {"ab cd      ", 3, 1, "ab ", 4},
      {"ab cd      ", 3, 4, "cd ", 0},
  };
  for (const auto& c : kCases) {
    const WrapPiece piece = WrapText(c.text, c.width, c.start);
    EXPECT_EQ(piece.piece, c.piece) << c.text << " " << c.start;
    EXPECT_EQ(piece.next, c.next) << c.text << " " << c.start;
  }
}

TEST(ReportValues, ThousandsSeparators) {
  support::DecimalPoint = ',';
  support::ThousandsSeparator = '.';
  const struct {
    const char* number;
    const char* text;
  } kCases[] = {
      {"-1234567", "-1.234.567"}, {"123456,78", "123.456,78"}, {" 999 ", "999"}, {"1000", "1.000"},
      {"-100", "-100"},
  };
  for (const auto& c : kCases) EXPECT_EQ(InsertThousands(c.number), c.text) << c.number;
  // The separators are globals that other tests in the same process would see. The checks above
  // use EXPECT, so a mismatch does not skip this reset.
  support::DecimalPoint = '.';
  support::ThousandsSeparator = ',';
}

}  // namespace
}  // namespace report
