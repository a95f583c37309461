/*
 * Converts a report form between its file bytes and a ReportDefinition, in both directions over
 * one set of offsets. Reading checks the signature, then the definition, then the column count,
 * and tests the length before each block is touched, so the small readers can index without
 * checks. Writing fills zeroed blocks at the same offsets, which leaves unused bytes zero. A
 * change to an offset or text capacity has to be made in the reading and the writing code alike.
 * No state is kept between calls.
 */
#include "report/report_form_file.h"

#include <algorithm>

namespace report {
namespace {

// Definition offsets.
constexpr std::size_t kTitle = 0, kPageStartCode = 256, kAfterTitleCode = 512;
// Counted from the start of the definition, not of the file. A text of capacity n takes n + 1
// bytes: the group field at 800 with 10 characters ends where the group heading starts, at 811.
constexpr std::size_t kPageWidth = 768, kLeftMargin = 769, kRightMargin = 770, kTopMargin = 771,
                      kBottomMargin = 772, kPageLength = 773, kDoubleSpacing = 774,
                      kFormFeedBefore = 775, kFormFeedAfter = 776, kPageNumbering = 777,
                      kColumnCount = 778, kHeadingFill = 780, kGroupField = 800,
                      kGroupHeading = 811, kSummaryOnly = 1067, kPagePerGroup = 1068,
                      kSubgroupField = 1069, kSubgroupHeading = 1080;
// Column offsets.
constexpr std::size_t kFieldNumber = 0, kFieldName = 1, kColumnHeading = 12, kCodeBefore = 145,
                      kCodeAfter = 226, kWidth = 307, kDecimals = 308, kGroupThousands = 309,
                      kBlankIfEmpty = 310, kGap = 311, kTotalled = 392;

// The byte at this offset must exist. It is widened as an unsigned value because char may be
// signed: a length of 200 would otherwise turn into a huge number and be read as the full
// capacity.
std::string ReadText(std::string_view bytes, std::size_t at, std::size_t capacity) {
  const std::size_t length = std::min<std::size_t>(static_cast<std::uint8_t>(bytes[at]), capacity);
  return std::string(bytes.substr(at + 1, length));
}

// The capacity may not exceed 255, or the length would not fit its byte. Bytes behind a short text
// are left alone, so the block must be zeroed beforehand.
void WriteText(std::string& bytes, std::size_t at, std::size_t capacity, std::string_view text) {
  const std::size_t length = std::min(text.size(), capacity);
  bytes[at] = static_cast<char>(length);
  std::copy_n(text.begin(), length, bytes.begin() + static_cast<std::ptrdiff_t>(at + 1));
}

std::uint8_t Byte(std::string_view bytes, std::size_t at) {
  return static_cast<std::uint8_t>(bytes[at]);
}

// Expects a complete record of 393 bytes; the last byte read, at 392, is also the record's last.
ReportColumn ParseColumn(std::string_view c) {
  ReportColumn column;
  column.FieldNumber = Byte(c, kFieldNumber);
  column.FieldName = ReadText(c, kFieldName, 10);
  column.ColumnHeading = ReadText(c, kColumnHeading, 132);
  column.CodeBefore = ReadText(c, kCodeBefore, 80);
  column.CodeAfter = ReadText(c, kCodeAfter, 80);
  column.Width = Byte(c, kWidth);
  column.Decimals = Byte(c, kDecimals);
  column.GroupThousands = Byte(c, kGroupThousands);
  column.BlankIfEmpty = Byte(c, kBlankIfEmpty);
  column.Gap = Byte(c, kGap);
  column.Totalled = Byte(c, kTotalled);
  return column;
}

// Mirrors ParseColumn. Bytes 312 to 391 belong to no field and keep their zeros.
std::string EncodeColumn(const ReportColumn& column) {
  std::string c(kColumnSize, '\0');
  c[kFieldNumber] = static_cast<char>(column.FieldNumber);
  WriteText(c, kFieldName, 10, column.FieldName);
  WriteText(c, kColumnHeading, 132, column.ColumnHeading);
  WriteText(c, kCodeBefore, 80, column.CodeBefore);
  WriteText(c, kCodeAfter, 80, column.CodeAfter);
  c[kWidth] = static_cast<char>(column.Width);
  c[kDecimals] = static_cast<char>(column.Decimals);
  c[kGroupThousands] = static_cast<char>(column.GroupThousands);
  c[kBlankIfEmpty] = static_cast<char>(column.BlankIfEmpty);
  c[kGap] = static_cast<char>(column.Gap);
  c[kTotalled] = static_cast<char>(column.Totalled);
  return c;
}

}  // namespace

FormFault ParseReportForm(std::string_view bytes, ReportDefinition& out) {
  // Reset first, so nothing of an earlier form survives a fault. After a bad column count the
  // definition is filled and Columns is empty.
  out = ReportDefinition{};
  if (bytes.size() < kPreambleSize) return FormFault::kTooShort;
  const std::string signature = ReadText(bytes, 0, 15);
  // The length byte is tested as well as the text, because ReadText cuts a greater length to 15
  // and would let such a file pass.
  if (bytes[0] != 15 || (signature != kSignature280 && signature != kSignature250)) {
    return FormFault::kNoSignature;
  }
  out.Version250 = signature == kSignature250;
  // Tested after the signature, so that a file of another kind is reported as such even when it is
  // also too short for a definition.
  if (bytes.size() < kPreambleSize + kDefinitionSize) return FormFault::kTooShort;
  const std::string_view d = bytes.substr(kPreambleSize, kDefinitionSize);
  out.ReportTitle = ReadText(d, kTitle, 255);
  out.PageStartCode = ReadText(d, kPageStartCode, 255);
  out.AfterTitleCode = ReadText(d, kAfterTitleCode, 255);
  out.PageWidth = Byte(d, kPageWidth);
  out.LeftMargin = Byte(d, kLeftMargin);
  out.RightMargin = Byte(d, kRightMargin);
  out.TopMargin = Byte(d, kTopMargin);
  out.BottomMargin = Byte(d, kBottomMargin);
  out.PageLength = Byte(d, kPageLength);
  out.DoubleSpacing = Byte(d, kDoubleSpacing);
  out.FormFeedBefore = Byte(d, kFormFeedBefore);
  out.FormFeedAfter = Byte(d, kFormFeedAfter);
  out.PageNumbering = Byte(d, kPageNumbering);
  out.ColumnCount = Byte(d, kColumnCount);
  // A V2.50 form never prints a heading rule.
  out.HeadingFill = out.Version250 ? ' ' : Byte(d, kHeadingFill);
  out.GroupField = ReadText(d, kGroupField, 10);
  out.GroupHeading = ReadText(d, kGroupHeading, 255);
  out.SummaryOnly = Byte(d, kSummaryOnly);
  out.PagePerGroup = Byte(d, kPagePerGroup);
  out.SubgroupField = ReadText(d, kSubgroupField, 10);
  out.SubgroupHeading = ReadText(d, kSubgroupHeading, 255);
  if (out.ColumnCount == 0 || out.ColumnCount > kMaxColumns) return FormFault::kColumnCount;
  std::size_t at = kPreambleSize + kDefinitionSize;
  // Records start at 114 + 1848 = 1962. For two columns the file needs 1962 + 2 * 393 = 2748
  // bytes; one of 2700 yields the first column and then kColumnsShort.
  for (int n = 0; n < out.ColumnCount; ++n, at += kColumnSize) {
    if (bytes.size() < at + kColumnSize) return FormFault::kColumnsShort;
    out.Columns.push_back(ParseColumn(bytes.substr(at, kColumnSize)));
  }
  return FormFault::kNone;
}

std::string EncodeReportForm(const ReportDefinition& definition) {
  std::string bytes(kPreambleSize + kDefinitionSize, '\0');
  WriteText(bytes, 0, 15, definition.Version250 ? kSignature250 : kSignature280);
  std::string d(kDefinitionSize, '\0');
  WriteText(d, kTitle, 255, definition.ReportTitle);
  WriteText(d, kPageStartCode, 255, definition.PageStartCode);
  WriteText(d, kAfterTitleCode, 255, definition.AfterTitleCode);
  // The heading fill is stored as given even for a V2.50 form, where reading replaces it with a
  // blank, so such a form need not come back unchanged.
  const std::pair<std::size_t, std::uint8_t> numbers[] = {
      {kPageWidth, definition.PageWidth},
      {kLeftMargin, definition.LeftMargin},
      {kRightMargin, definition.RightMargin},
      {kTopMargin, definition.TopMargin},
      {kBottomMargin, definition.BottomMargin},
      {kPageLength, definition.PageLength},
      {kDoubleSpacing, definition.DoubleSpacing},
      {kFormFeedBefore, definition.FormFeedBefore},
      {kFormFeedAfter, definition.FormFeedAfter},
      {kPageNumbering, definition.PageNumbering},
      {kColumnCount, static_cast<std::uint8_t>(std::min(definition.Columns.size(), kMaxColumns))},
      {kHeadingFill, definition.HeadingFill},
      {kSummaryOnly, definition.SummaryOnly},
      {kPagePerGroup, definition.PagePerGroup},
  };
  for (const auto& [at, value] : numbers) d[at] = static_cast<char>(value);
  WriteText(d, kGroupField, 10, definition.GroupField);
  WriteText(d, kGroupHeading, 255, definition.GroupHeading);
  WriteText(d, kSubgroupField, 10, definition.SubgroupField);
  WriteText(d, kSubgroupHeading, 255, definition.SubgroupHeading);
  std::copy(d.begin(), d.end(), bytes.begin() + kPreambleSize);
  // Stops at the same 128 as the stored count, so that count and records agree; further columns
  // are dropped.
  for (std::size_t n = 0; n < definition.Columns.size() && n < kMaxColumns; ++n) {
    bytes += EncodeColumn(definition.Columns[n]);
  }
  return bytes;
}

}  // namespace report
