// Attribute translation for colour tables and monochrome displays.
#pragma once

#include <cstdint>

namespace screen {

// AttrTable[a and 7Fh] with the blink bit of a kept; a itself when no table
// is set.
std::uint8_t TranslateAttr(std::uint8_t attr);
// Monochrome mapping: blink bit kept; any background → 70h (reverse), else
// 0Fh with the intensity bit, else 07h.
std::uint8_t MonoAttr(std::uint8_t attr);
// The attribute a library screen writes for attr: through AttrTable when
// one is set, else through MonoAttr when MonoMapping is on, else unchanged.
std::uint8_t ScreenAttr(std::uint8_t attr);
// The display is monochrome: switches MonoMapping on and has the terminal
// show every cell without colour, what the program writes itself included.
void ForceMono();

}  // namespace screen
