/*
 * Pads formatted numbers on the left, and reads text back by stripping it until only characters
 * the final conversion accepts remain. Formatting reals and reading numbers consult
 * support::DecimalPoint at the time of the call, so a text has to be read under the setting it was
 * written with. Reading reports no errors: a text that cannot be converted gives 0. The 32-bit
 * reader goes through the real reader and inherits its rules; the 16-bit reader has its own.
 */
#include "forms/numbers.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "platform/platform.h"
#include "support/country.h"

namespace forms {

namespace {

constexpr int kMaxWidth = 255;
// Enough for any double in fixed notation with the decimals allowed.
constexpr int kMaxDecimals = 30;
// Skipped at the start of a real number before its sign.
constexpr std::string_view kSkipped = " \t+";

// A negative width counts as 0, and text longer than the width stays whole: "42" in width 5 gets
// three blanks in front, in width 1 none.
std::string RightAligned(std::string text, int width) {
  const auto wanted = static_cast<std::size_t>(std::clamp(width, 0, kMaxWidth));
  if (text.size() < wanted) text.insert(0, wanted - text.size(), ' ');
  return text;
}

void EraseAll(std::string& text, char ch) {
  std::erase(text, ch);
}

void EraseFirst(std::string& text, char ch) {
  const std::size_t at = text.find(ch);
  if (at != std::string::npos) text.erase(at, 1);
}

void CutAtBlank(std::string& text) {
  const std::size_t blank = text.find(' ');
  if (blank != std::string::npos) text.resize(blank);
}

void DropLeading(std::string& text, std::string_view set) {
  text.erase(0, std::min(text.find_first_not_of(set), text.size()));
}

char ThousandsMark() {
  return support::DecimalPoint == '.' ? ',' : '.';
}

}  // namespace

std::string IntToText(long long value, int width) {
  return RightAligned(std::to_string(value), width);
}

std::string RealToText(double value, int width, int decimals) {
  // The largest double has 309 digits before the point; with sign, point and 30 decimals that is
  // 341 characters.
  char buffer[400];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed,
                                    std::clamp(decimals, 0, kMaxDecimals));
  std::string text(buffer, result.ec == std::errc() ? result.ptr : buffer);
  if (support::DecimalPoint != '.')
    std::replace(text.begin(), text.end(), '.', support::DecimalPoint);
  return RightAligned(std::move(text), width);
}

std::int16_t TextToInt(std::string_view input) {
  std::string text(input);
  DropLeading(text, " ");
  if (!text.empty() && text.front() == '+') text.erase(0, 1);
  DropLeading(text, " ");
  // Must come before the digit run is cut, or "1.234" would end at the separator. With ',' as
  // decimal point it gives 1234, and "12,5" gives 12.
  EraseAll(text, ThousandsMark());
  EraseFirst(text, '$');
  CutAtBlank(text);
  text.resize(std::min(text.find_first_not_of("0123456789-"), text.size()));
  // Read as the run-time reads a number: an optional sign, then digits and
  // nothing else; anything it rejects gives 0. Long runs saturate.
  const bool negative = !text.empty() && text.front() == '-';
  const std::string_view digits = std::string_view(text).substr(negative ? 1 : 0);
  if (digits.empty() || digits.find('-') != std::string_view::npos) return 0;
  long value = 0;
  // The cap lies beyond the 16-bit range, so the final clamp still yields the limit, while value *
  // 10 cannot overflow a 32-bit long.
  for (const char d : digits) value = std::min(value * 10 + (d - '0'), 100000L);
  if (negative) value = -value;
  return static_cast<std::int16_t>(std::clamp(value, -32768L, 32767L));
}

double TextToReal(std::string_view input) {
  std::string text(input);
  EraseAll(text, '$');
  DropLeading(text, kSkipped);
  if (!text.empty() && text.front() == '-') {
    DropLeading(text, "- ");
    if (text.empty()) return 0;
    // "-,5" becomes "-0,5" here, because the later test for a leading point sees only unsigned
    // text.
    if (text.front() == support::DecimalPoint) text.insert(0, "0");
    text.insert(0, "-");
  }
  if (support::DecimalPoint == '.') {
    EraseAll(text, ',');
  } else {
    // The dots have to go before the decimal point becomes one: "1.234,50" turns into "1234,50"
    // and then "1234.50".
    EraseAll(text, '.');
    const std::size_t point = text.find(support::DecimalPoint);
    if (point != std::string::npos) text[point] = '.';
  }
  if (!text.empty() && text.front() == '.') text.insert(0, "0");
  CutAtBlank(text);
  std::size_t run = 0;
  while (run < text.size() && (std::isdigit(static_cast<unsigned char>(text[run])) ||
                               text[run] == '.' || (text[run] == '-' && run == 0))) {
    ++run;
  }
  text.resize(run);
  if (!text.empty() && text.back() == '.') text.pop_back();
  if (text.empty()) return 0;
  // Read as the run-time reads a number: the whole text or 0.
  double value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return 0;
  return value;
}

std::int32_t TextToLong(std::string_view text) {
  const double value = TextToReal(text);
  constexpr double kLow = std::numeric_limits<std::int32_t>::min();
  constexpr double kHigh = std::numeric_limits<std::int32_t>::max();
  // Limiting comes before the cast, since casting a double outside the target's range is
  // undefined. -2.7 gives -2.
  return static_cast<std::int32_t>(std::trunc(std::clamp(value, kLow, kHigh)));
}

long SecondsSinceMidnight() {
  return static_cast<long>(platform::Current().timer().BiosTicks() / 18.2065);
}

}  // namespace forms
