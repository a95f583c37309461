// Numbers as texts and texts as numbers, with the country's separators.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace forms {

// Right-aligned in width (wider when the number needs it).
std::string IntToText(long long value, int width);
// Fixed-point with decimals places (negative: 0), right-aligned in width;
// '.' becomes DecimalPoint.
std::string RealToText(double value, int width, int decimals);

// Leading blanks and one '+' dropped, thousands separators and the first
// '$' removed, cut at the first blank, the leading run of digits and '-'
// read; clamped to -32768..32767; 0 when nothing is left.
std::int16_t TextToInt(std::string_view text);
// TextToReal limited to the 32-bit range and truncated.
std::int32_t TextToLong(std::string_view text);
// '$' and leading blanks dropped, the sign normalised, separators of the
// country turned into the C form; 0 when nothing is left.
double TextToReal(std::string_view text);

// Whole seconds since midnight from the BIOS tick count.
long SecondsSinceMidnight();

}  // namespace forms
