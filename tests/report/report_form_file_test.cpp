/*
 * Checks the byte layout of a stored report form by encoding a small two-column definition and
 * parsing it again. The bytes are a preamble with the signature, a definition block and one record
 * of fixed size per column. The refusal and length tests start from those good bytes and damage a
 * single place, so each expected fault has one cause.
 */
#include <gtest/gtest.h>

#include "report/report_form_file.h"

namespace report {
namespace {

ReportDefinition TwoColumns() {
  ReportDefinition form;
  form.ReportTitle = "Liste;der Fotos";
  form.PageLength = 66;
  form.HeadingFill = '-';
  form.GroupField = "ORT";
  ReportColumn nr;
  nr.FieldNumber = 1;
  nr.FieldName = "NR";
  nr.ColumnHeading = "Nr.";
  nr.Width = 6;
  nr.Gap = 1;
  // The copy keeps the number, heading, width and gap of the first column; only the name, the
  // total and the decimals differ.
  ReportColumn total = nr;
  total.FieldName = "PREIS";
  total.Totalled = 1;
  total.Decimals = 2;
  form.Columns = {nr, total};
  return form;
}

TEST(ReportFormFile, EncodedFormReadsBackAndEncodesToTheSameBytes) {
  const std::string bytes = EncodeReportForm(TwoColumns());
  ASSERT_EQ(bytes.size(), kPreambleSize + kDefinitionSize + 2 * kColumnSize);
  // The signature is a length byte, 0Fh, followed by its 15 characters.
  EXPECT_EQ(bytes.substr(0, 16), std::string("\x0FZENTA RPT V2.80"));
  ReportDefinition read;
  ASSERT_EQ(ParseReportForm(bytes, read), FormFault::kNone);
  EXPECT_EQ(read.ReportTitle, "Liste;der Fotos");
  EXPECT_EQ(read.ColumnCount, 2);
  ASSERT_EQ(read.Columns.size(), 2u);
  EXPECT_EQ(read.Columns[1].FieldName, "PREIS");
  EXPECT_EQ(read.Columns[1].Totalled, 1);
  EXPECT_EQ(read.HeadingFill, '-');
  // Encoding again also covers the written fields that are not compared one by one above.
  EXPECT_EQ(EncodeReportForm(read), bytes);
}

// Only the signature tells the versions apart: a V2.50 form has no rule.
TEST(ReportFormFile, Version250PrintsNoHeadingRule) {
  ReportDefinition form = TwoColumns();
  form.Version250 = true;
  ReportDefinition read;
  ASSERT_EQ(ParseReportForm(EncodeReportForm(form), read), FormFault::kNone);
  EXPECT_TRUE(read.Version250);
  // TwoColumns sets '-', yet the form reads back with a blank.
  EXPECT_EQ(read.HeadingFill, ' ');
}

TEST(ReportFormFile, MalformedFilesAreRefused) {
  const std::string good = EncodeReportForm(TwoColumns());
  // Works on a copy, so the good bytes stay intact for the other rows. Offset 0 is the signature's
  // length and 14 the 8 of V2.80; 778 into the definition is the column count. With 129 there and
  // only two records, kColumnCount is expected, so the count is judged before the missing columns.
  const auto with = [&good](std::size_t at, char value) {
    std::string bytes = good;
    bytes[at] = value;
    return bytes;
  };
  const struct {
    const char* what;
    std::string bytes;
    FormFault fault;
  } kCases[] = {
      {"empty", "", FormFault::kTooShort},
      {"preamble only", good.substr(0, kPreambleSize), FormFault::kTooShort},
      {"signature length 14", with(0, 14), FormFault::kNoSignature},
      {"other signature", with(14, '9'), FormFault::kNoSignature},
      {"no columns", with(kPreambleSize + 778, 0), FormFault::kColumnCount},
      {"129 columns", with(kPreambleSize + 778, static_cast<char>(129)), FormFault::kColumnCount},
      {"last column cut", good.substr(0, good.size() - 1), FormFault::kColumnsShort},
  };
  for (const auto& c : kCases) {
    ReportDefinition read;
    EXPECT_EQ(ParseReportForm(c.bytes, read), c.fault) << c.what;
  }
}

// A length byte beyond its slot reads the slot, never the next field.
TEST(ReportFormFile, TextLengthsBeyondTheirSlotAreCut) {
  std::string bytes = EncodeReportForm(TwoColumns());
  const std::size_t column = kPreambleSize + kDefinitionSize;
  // The length byte said 2 for NR; 200 must come back as the slot's 10 characters.
  bytes[column + 1] = static_cast<char>(200);  // FieldName, string[10]
  ReportDefinition read;
  ASSERT_EQ(ParseReportForm(bytes, read), FormFault::kNone);
  EXPECT_EQ(read.Columns[0].FieldName.size(), 10u);
}

}  // namespace
}  // namespace report
