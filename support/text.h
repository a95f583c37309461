// Text helpers shared by the whole system (CP437 byte strings).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace support {

std::string TrimRight(std::string_view text);
// First two digits of today's four-digit year ("20").
std::string CurrentCentury();
// 1-based position of the last occurrence of ch, 0 when absent.
int LastPos(char ch, std::string_view text);
// name + "." + extension (at most 3 characters) when the last path
// component ('\' and '/' both separate) has no dot; otherwise name.
std::string DefaultExtension(std::string_view name, std::string_view extension);
// A count in German style, '.' between groups of three digits: 63121 as
// "63.121", 1000000 as "1.000.000".
std::string GroupedNumber(std::int64_t n);

}  // namespace support
