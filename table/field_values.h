// Conversions between the stored bytes of one field and its typed value.
// Reading never fails: what other writers leave in a field (blanks, NUL
// bytes, asterisks, a lone ".", garbage) reads as 0, the empty date or
// false. Numbers always use '.', whatever the country's decimal point.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace table {

// The display form of a date in the current DateStyle and FourDigitYears:
// 0 MM/DD/yy, 1 yy.MM.DD, 2 DD/MM/yy, 3 DD-MM-yy, 4-6 DD.MM.yy.
// Stored YYYYMMDD (8 digits, not all zero) gives the date text; anything
// else gives the empty form (blanks with the separators in place).
std::string DateTextFromStored(std::string_view stored);
// The shortest and the longest date text (two- and four-digit years).
inline constexpr std::size_t kMinDateTextLength = 8;
inline constexpr std::size_t kMaxDateTextLength = 10;
// The same text into out (room for kMaxDateTextLength characters); returns
// its length. Every record read converts its dates through this.
std::size_t WriteDateText(std::string_view stored, char* out);
// The empty form of the current style ("  /  /  ", "  .  .    " ...).
std::string EmptyDateText();
// A date text of the current style as 8 stored characters YYYYMMDD; a
// two-digit year is put in the current century. A text of nothing but
// blanks and separators is the empty date (8 blanks).
std::string StoredFromDateText(std::string_view text);

// The number a numeric field's bytes hold (leading and trailing blanks and
// NULs ignored; optional sign, digits with at most one '.', optional
// exponent); none for anything else.
std::optional<double> ParseNumber(std::string_view bytes);
// 'N' with decimals; 0 when the bytes hold no number.
double RealFromField(std::string_view bytes);
// 'N' without decimals and 'M': an optional sign and digits read as a
// 32-bit integer; anything else ("1.5", "1e3", a number outside the 32-bit
// range) reads as 0.
std::int32_t IntegerFromField(std::string_view bytes);

// value in fixed notation with decimals digits after '.', rounded half
// away from zero on its shortest decimal form (2.675 -> "2.68", 3.25 with
// one decimal -> "3.3"); "-" only for a value that does not round to zero.
std::string FixedNumberText(double value, int decimals);
// text with blanks in front up to width characters (never cut).
std::string RightAligned(std::string text, int width);
// value right-aligned in length characters with decimals digits after
// '.'; length asterisks when it needs more room with its decimals (never
// fewer decimals: 123.45 in N(5,2) is "*****", not "123.4").
std::string NumberFieldText(double value, int length, int decimals);
std::string IntegerFieldText(std::int64_t value, int length);

// 'T', 't', 'Y' and 'y' are true; every other byte false.
constexpr bool LogicalFromField(char stored) {
  // Without a branch: a field of records read one after another holds T
  // and F in no order a processor could predict. Setting bit 5 turns T and
  // Y into t and y and nothing else into either.
  const char lower = static_cast<char>(stored | 0x20);
  return (lower == 't') | (lower == 'y');
}

}  // namespace table
