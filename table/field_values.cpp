#include "table/field_values.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "support/country.h"
#include "support/dates.h"
#include "support/text.h"

namespace table {
namespace {

constexpr std::size_t kStoredDateLength = 8;

// Where day, month and year stand in a date text of the current style.
struct DateLayout {
  std::size_t year, month, day, year_digits;
  char separator;
};

DateLayout CurrentDateLayout() {
  const std::size_t y = support::FourDigitYears ? 4 : 2;
  switch (support::DateStyle) {
    case 1:
      return {0, y + 1, y + 4, y, '.'};
    case 2:
      return {6, 3, 0, y, '/'};
    case 3:
      return {6, 3, 0, y, '-'};
    case 4:
    case 5:
    case 6:
      return {6, 3, 0, y, '.'};
    default:
      return {6, 0, 3, y, '/'};
  }
}

// Blanks where the digits go, the separators between the three parts;
// returns the length of the text. Blanks all kMaxDateTextLength characters
// of out: a fill of fixed length is a few stores.
std::size_t WriteDateTemplate(const DateLayout& layout, char* out) {
  std::memset(out, ' ', kMaxDateTextLength);
  const std::size_t first_separator = std::min({layout.year, layout.month, layout.day}) +
                                      (layout.year == 0 ? layout.year_digits : 2);
  out[first_separator] = layout.separator;
  out[first_separator + 3] = layout.separator;
  return layout.year_digits + 6;
}

std::string DateTemplate(const DateLayout& layout) {
  std::array<char, kMaxDateTextLength> text;
  return std::string(text.data(), WriteDateTemplate(layout, text.data()));
}

// The current style's layout with its template, worked out again only
// when the style changes: every record read converts its dates.
struct DateForm {
  std::uint8_t style = 0;
  bool four_digits = false;
  bool known = false;
  DateLayout layout{};
  std::array<char, kMaxDateTextLength> blank{};
  std::size_t length = 0;
};

const DateForm& CurrentDateForm() {
  static DateForm form;
  if (!form.known || form.style != support::DateStyle ||
      form.four_digits != support::FourDigitYears) {
    form.style = support::DateStyle;
    form.four_digits = support::FourDigitYears;
    form.layout = CurrentDateLayout();
    form.length = WriteDateTemplate(form.layout, form.blank.data());
    form.known = true;
  }
  return form;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Eight digits, not all of them zero. The eight bytes are looked at
// together: every record read converts its dates.
bool IsStoredDate(std::string_view stored) {
  if (stored.size() < kStoredDateLength) return false;
  std::uint64_t bytes;
  static_assert(sizeof bytes == kStoredDateLength);
  std::memcpy(&bytes, stored.data(), sizeof bytes);
  constexpr std::uint64_t kHighNibbles = 0xF0F0F0F0F0F0F0F0;
  constexpr std::uint64_t kZeros = 0x3030303030303030;  // '0' in every byte
  constexpr std::uint64_t kSixes = 0x0606060606060606;
  // A digit is 30h-39h: high nibble 3, and still 3 after adding 6 (no
  // byte can carry into the next one).
  return (bytes & kHighNibbles) == kZeros && ((bytes + kSixes) & kHighNibbles) == kZeros &&
         bytes != kZeros;
}

// The characters at [pos, pos + count) of text, blanks where it is short.
std::string Part(std::string_view text, std::size_t pos, std::size_t count) {
  std::string part(count, ' ');
  for (std::size_t i = 0; i < count && pos + i < text.size(); ++i) part[i] = text[pos + i];
  return part;
}

bool IsFill(char c) {
  return c == ' ' || c == '\0';
}

std::string_view TrimFill(std::string_view bytes) {
  // Eight blanks at a time first: an empty field is blanks all through.
  const auto eight_blanks = [&bytes] {
    std::uint64_t eight;
    if (bytes.size() < sizeof eight) return false;
    std::memcpy(&eight, bytes.data(), sizeof eight);
    return eight == 0x2020202020202020;
  };
  while (eight_blanks()) bytes.remove_prefix(8);
  while (!bytes.empty() && IsFill(bytes.front())) bytes.remove_prefix(1);
  while (!bytes.empty() && IsFill(bytes.back())) bytes.remove_suffix(1);
  return bytes;
}

// Optional sign, digits with at most one '.', at least one digit, and an
// optional exponent with at least one digit.
bool IsNumberText(std::string_view text) {
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  bool digits = false, point = false;
  for (; i < text.size(); ++i) {
    if (IsDigit(text[i])) {
      digits = true;
    } else if (text[i] == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (!digits) return false;
  if (i == text.size()) return true;
  if (text[i] != 'e' && text[i] != 'E') return false;
  ++i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  if (i == text.size()) return false;
  return std::all_of(text.begin() + static_cast<std::ptrdiff_t>(i), text.end(), IsDigit);
}

// An optional sign and digits (leading zeros allowed) whose value a
// 32-bit integer holds; none for any other (non-empty) text.
std::optional<std::int32_t> PlainInteger(std::string_view text) {
  const bool negative = text.front() == '-';
  if (negative || text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
  std::int64_t value = 0;
  for (const char c : text) {
    if (!IsDigit(c)) return std::nullopt;
    value = value * 10 + (c - '0');
    if (value > kLimit) return std::nullopt;
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

// The shortest decimal text that reads back as value, as its digits and
// the power of ten of the first one: 2.675 gives "2675" and 0.
struct DecimalDigits {
  bool negative = false;
  std::string digits;
  int exponent = 0;
};

DecimalDigits ShortestDigits(double value) {
  std::array<char, 32> buffer;
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                    std::chars_format::scientific);
  const std::string_view text(buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data()));
  DecimalDigits decimal;
  decimal.negative = text.front() == '-';
  const std::size_t e = text.find('e');
  for (const char c : text.substr(0, e)) {
    if (IsDigit(c)) decimal.digits.push_back(c);
  }
  std::string_view exponent = text.substr(e + 1);
  if (exponent.front() == '+') exponent.remove_prefix(1);
  std::from_chars(exponent.data(), exponent.data() + exponent.size(), decimal.exponent);
  return decimal;
}

// Adds one to a string of decimal digits ("" counts as 0).
void Increment(std::string& digits) {
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    if (*it != '9') {
      ++*it;
      return;
    }
    *it = '0';
  }
  digits.insert(digits.begin(), '1');
}

}  // namespace

std::size_t WriteDateText(std::string_view stored, char* out) {
  const DateForm& form = CurrentDateForm();
  const DateLayout& layout = form.layout;
  const std::size_t length = form.length;
  std::memcpy(out, form.blank.data(), kMaxDateTextLength);
  if (!IsStoredDate(stored)) return length;
  if (layout.year_digits == 4) {
    std::memcpy(out + layout.year, stored.data(), 4);
  } else {
    std::memcpy(out + layout.year, stored.data() + 2, 2);
  }
  std::memcpy(out + layout.month, stored.data() + 4, 2);
  std::memcpy(out + layout.day, stored.data() + 6, 2);
  return length;
}

std::string DateTextFromStored(std::string_view stored) {
  std::array<char, kMaxDateTextLength> text;
  return std::string(text.data(), WriteDateText(stored, text.data()));
}

std::string EmptyDateText() {
  return DateTemplate(CurrentDateLayout());
}

std::string StoredFromDateText(std::string_view text) {
  const DateLayout layout = CurrentDateLayout();
  text = text.substr(0, std::min<std::size_t>(text.size(), 10));
  const bool empty = text.find_first_not_of(" /.-") == std::string_view::npos;
  if (empty) return std::string(kStoredDateLength, ' ');
  std::string year = Part(text, layout.year, layout.year_digits);
  if (layout.year_digits == 2) year = support::CurrentCentury() + year;
  return year + Part(text, layout.month, 2) + Part(text, layout.day, 2);
}

std::optional<double> ParseNumber(std::string_view bytes) {
  std::string_view text = TrimFill(bytes);
  if (!IsNumberText(text)) return std::nullopt;
  if (text.front() == '+') text.remove_prefix(1);
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (end != text.data() + text.size()) return std::nullopt;
  // Beyond the range of a double: no number the engine can keep.
  if (error != std::errc{}) return std::nullopt;
  return value;
}

double RealFromField(std::string_view bytes) {
  return ParseNumber(bytes).value_or(0.0);
}

std::int32_t IntegerFromField(std::string_view bytes) {
  const std::string_view text = TrimFill(bytes);
  if (text.empty()) return 0;
  return PlainInteger(text).value_or(0);
}

// Rounding is half away from zero, as other dBASE writers round, and it
// works on the shortest decimal text that reads back as the value: the
// digits that were typed or read (2.675), not the binary fraction that
// holds them (2.67499999999999982...), so that 2.675 gives 2.68 as it does
// on paper and 3.25 gives 3.3.
std::string FixedNumberText(double value, int decimals) {
  if (!std::isfinite(value)) return "*";
  decimals = std::clamp(decimals, 0, 255);
  const DecimalDigits decimal = ShortestDigits(value);
  // The value as a whole number of units of the last kept decimal.
  const std::int64_t kept = std::int64_t{decimal.exponent} + 1 + decimals;
  std::string units;
  if (kept >= 0) {
    const auto whole = static_cast<std::size_t>(kept);
    units = decimal.digits.substr(0, whole);
    units.resize(whole, '0');
    if (whole < decimal.digits.size() && decimal.digits[whole] >= '5') Increment(units);
  }
  const auto width = static_cast<std::size_t>(decimals) + 1;
  if (units.size() < width) units.insert(0, width - units.size(), '0');
  if (decimals > 0) units.insert(units.size() - static_cast<std::size_t>(decimals), 1, '.');
  // A negative value that rounds to zero is written without its sign.
  const bool zero = units.find_first_not_of("0.") == std::string::npos;
  return decimal.negative && !zero ? "-" + units : units;
}

std::string RightAligned(std::string text, int width) {
  if (static_cast<int>(text.size()) < width) text.insert(0, width - text.size(), ' ');
  return text;
}

std::string NumberFieldText(double value, int length, int decimals) {
  const std::string text = FixedNumberText(value, decimals);
  if (!std::isfinite(value) || static_cast<int>(text.size()) > length) {
    return std::string(std::max(length, 0), '*');
  }
  return RightAligned(text, length);
}

std::string IntegerFieldText(std::int64_t value, int length) {
  const std::string text = std::to_string(value);
  if (static_cast<int>(text.size()) > length) return std::string(std::max(length, 0), '*');
  return RightAligned(text, length);
}

}  // namespace table
