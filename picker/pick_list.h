// Choosing one of the entries first ... last in PickWindow: a framed,
// scrolling list whose texts come from the caller.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace picker {

using ItemText = std::function<std::string(std::int32_t entry)>;

inline constexpr std::int16_t kPickEscape = 0;
inline constexpr std::int16_t kPickLeft = -1;
inline constexpr std::int16_t kPickRight = -2;
inline constexpr std::int16_t kPickNoScreen = -3;

// Shows the entries from `start` (limited to first ... last; first > last
// are exchanged) and lets the user choose: Up/Down (^E/^X), PgUp/PgDn
// (^R/^C), Home (^A), End, a character jumps to the next entry that
// begins with it (PickLetterSearch). Returns the entry chosen with Enter,
// kPickEscape for Esc, kPickLeft/kPickRight with PickArrowExit, and
// kPickNoScreen when the screen under the window cannot be saved.
// Entry numbers are 16-bit.
std::int16_t PickList(const ItemText& item, std::int32_t first, std::int32_t last,
                      std::int32_t start);

}  // namespace picker
