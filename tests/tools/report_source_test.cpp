/*
 * Puts a report definition through its text form and back, comparing the encoded bytes of both, so
 * that a loss shows wherever the encoding carries the field. Faulty sources must be refused with
 * an exact message. The mask test covers line ends and a character that code page 437 lacks.
 */
#include <gtest/gtest.h>

#include "platform/cp437.h"
#include "report/report_form_file.h"
#include "tools/mask_command.h"
#include "tools/report_source.h"

namespace tools {
namespace {

// Every byte a form can hold survives dump and build: control codes,
// quotes, backslashes and German letters.
TEST(ReportSource, DumpAndBuildGiveTheSameFile) {
  report::ReportDefinition form;
  form.ReportTitle = "Liste \"" + platform::Utf8ToCp437("Größe") + "\"\\;zwei";
  form.PageStartCode = "\x1Bx1\x7F";
  form.HeadingFill = '=';
  form.GroupField = "ORT";
  // The top of the 0-255 range; the cases below expect 256 to be refused for page-width.
  form.PageLength = 255;
  report::ReportColumn column;
  column.FieldNumber = 1;
  column.FieldName = "NR";
  column.Width = 10;
  column.Totalled = 7;
  report::ReportColumn expression = column;
  // The copy keeps width and total and differs in field number and name.
  expression.FieldNumber = 0;
  expression.FieldName = "@PREIS";
  form.Columns = {column, expression};
  const std::string bytes = report::EncodeReportForm(form);
  report::ReportDefinition read;
  std::string error;
  ASSERT_TRUE(ParseReportSource(WriteReportSource(form), read, error)) << error;
  EXPECT_EQ(report::EncodeReportForm(read), bytes);
}

TEST(ReportSource, MistakesAreReportedWithTheirLine) {
  const struct {
    const char* source;
    const char* error;
  } kCases[] = {
      {"version 2.80\n", "keine Spalte (column)"},
      {"version 3\ncolumn\n", "Zeile 1: version: Version 2.80 oder 2.50 erwartet"},
      {"# x\ntitel \"a\"\n", "Zeile 2: unbekannte Angabe \"titel\""},
      {"title a\n", "Zeile 1: title: Text in Anführungszeichen erwartet"},
      {"page-width 256\n", "Zeile 1: page-width: Zahl 0-255 erwartet"},
      {"column\n  width x\n", "Zeile 2: width: Zahl 0-255 erwartet"},
      {"column\n  field \"\"\n", "Zeile 2: field: Feldname fehlt"},
      {"column\n  title \"a\"\n", "Zeile 2: unbekannte Angabe \"title\" in einer Spalte"},
      {"title \"\\q\"\ncolumn\n", "Zeile 1: title: unbekannte Angabe \\q"},
      {"title \"€\"\ncolumn\n", "Zeile 1: title: Zeichen außerhalb der Codeseite 437"},
      {"heading-fill \"--\"\ncolumn\n", "Zeile 1: heading-fill: genau ein Zeichen erwartet"},
  };
  for (const auto& c : kCases) {
    report::ReportDefinition form;
    std::string error;
    EXPECT_FALSE(ParseReportSource(c.source, form, error)) << c.source;
    EXPECT_EQ(error, c.error) << c.source;
  }
}

TEST(MaskBuild, LinesBecomeCodePage437WithCrLf) {
  std::string mask;
  // A lone LF becomes CR LF, the empty line stays, and the CR LF already there is not doubled.
  ASSERT_TRUE(BuildMask("Größe #NR#\n\nEnde\r\n", mask));
  EXPECT_EQ(mask, platform::Utf8ToCp437("Größe #NR#") + "\r\n\r\nEnde\r\n");
  EXPECT_FALSE(BuildMask("€\n", mask));
}

}  // namespace
}  // namespace tools
