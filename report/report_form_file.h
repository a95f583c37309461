// The report-form file (".rpt"): a 114-byte preamble whose first 16 bytes
// are the signature "ZENTA RPT V2.80" or "ZENTA RPT V2.50" as a
// length-prefixed text, the 1848-byte definition, then ColumnCount column
// records of 393 bytes. All numbers are single bytes; every text sits in a
// fixed slot of n + 1 bytes (length byte, then up to n characters) and a
// length beyond the slot is read as the slot's full size. The bytes the
// report writer does not read are written as zeros.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace report {

inline constexpr std::size_t kPreambleSize = 114;
inline constexpr std::size_t kDefinitionSize = 1848;
inline constexpr std::size_t kColumnSize = 393;
inline constexpr std::size_t kMaxColumns = 128;
inline constexpr char kSignature280[] = "ZENTA RPT V2.80";
inline constexpr char kSignature250[] = "ZENTA RPT V2.50";

struct ReportColumn {
  // In the file: 0 = no table field (an expression or empty column). After
  // loading: the bound field number, 255 = not in the table.
  std::uint8_t FieldNumber = 0;
  std::string FieldName;      // string[10]; '@' + expression name
  std::string ColumnHeading;  // string[132]; lines separated by ';'
  std::string CodeBefore;     // string[80]
  std::string CodeAfter;      // string[80]
  std::uint8_t Width = 0;
  std::uint8_t Decimals = 0;
  std::uint8_t GroupThousands = 0;
  std::uint8_t BlankIfEmpty = 0;
  std::uint8_t Gap = 0;
  std::uint8_t Totalled = 0;
};

struct ReportDefinition {
  bool Version250 = false;     // signature "ZENTA RPT V2.50"
  std::string ReportTitle;     // string[255]; lines separated by ';'
  std::string PageStartCode;   // string[255]
  std::string AfterTitleCode;  // string[255]
  std::uint8_t PageWidth = 80;
  std::uint8_t LeftMargin = 0;
  std::uint8_t RightMargin = 0;
  std::uint8_t TopMargin = 0;
  std::uint8_t BottomMargin = 0;
  std::uint8_t PageLength = 0;  // 0 = no paging
  std::uint8_t DoubleSpacing = 0;
  std::uint8_t FormFeedBefore = 0;
  std::uint8_t FormFeedAfter = 0;
  std::uint8_t PageNumbering = 0;
  std::uint8_t ColumnCount = 0;  // as stored; Columns holds what was read
  std::uint8_t HeadingFill = ' ';
  std::string GroupField;    // string[10]
  std::string GroupHeading;  // string[255]
  std::uint8_t SummaryOnly = 0;
  std::uint8_t PagePerGroup = 0;
  std::string SubgroupField;    // string[10]
  std::string SubgroupHeading;  // string[255]
  std::vector<ReportColumn> Columns;
};

// Why a file is not a report form.
enum class FormFault : std::uint8_t {
  kNone,
  kTooShort,      // preamble or definition cut off
  kNoSignature,   // neither signature
  kColumnCount,   // ColumnCount 0 or above 128
  kColumnsShort,  // fewer column records than ColumnCount
};

// Reads a whole form file. Columns holds the records read; on kColumnsShort
// the ones that are complete. Never reads past the bytes.
FormFault ParseReportForm(std::string_view bytes, ReportDefinition& out);
// The file of a definition: signature by Version250, ColumnCount from
// Columns, every unread byte zero, every text cut to its slot.
std::string EncodeReportForm(const ReportDefinition& definition);

}  // namespace report
