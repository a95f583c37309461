// Module-internal: the attribute of a colour pair, formed as the console
// forms it (a foreground above 15 blinks; the background adds (bg and 7) x
// 16), for the dialogs of this module that keep their own colours.
#pragma once

#include <cstdint>

namespace screen {

constexpr std::uint8_t PairAttr(int fg, int bg) {
  const int foreground = fg > 15 ? (fg & 0x0F) | 0x80 : fg & 0x0F;
  return static_cast<std::uint8_t>(foreground + (bg & 7) * 16);
}

}  // namespace screen
