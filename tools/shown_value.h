// A value of the user's file quoted in a message: the message stays one
// line of valid UTF-8 of bounded length, whatever the value holds.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tools {

inline constexpr std::size_t kShownValueLength = 60;

// The value between double quotes, cut after kShownValueLength characters
// (marked with "…"); bytes that are not UTF-8 show as U+FFFD and control
// characters (line ends of a quoted field) as blanks.
std::string ShownValue(std::string_view utf8);

}  // namespace tools
