// The colours of SAY text and GET fields, and a stack to save them around
// dialogs. Attributes are foreground + 16 x background, bit 7 blink.
#pragma once

#include <cstdint>

#include "screen/settings.h"

namespace forms {

// Attribute of SAY text, box frames and titles (shared with the screen
// module's boxes).
using screen::SayColor;
// Attribute each new GET field gets.
inline std::uint8_t GetColor = 0x70;
// Attribute of the GET field being edited; 0: the field's own colour.
inline std::uint8_t ActiveGetColor = 0;

// The attribute the console forms from a colour pair: a foreground above 15
// becomes (fg and 15) with the blink bit; the background adds (bg and 7) x 16.
std::uint8_t ColorAttr(int fg, int bg);

// GetColor and SayColor from the pairs; the console's text attribute is set
// to the SAY colour.
void SetColors(int say_fg, int say_bg, int get_fg, int get_bg);

struct ColorPairs {
  int say_fg = 0, say_bg = 0, get_fg = 0, get_bg = 0;
};
// Low and high nibbles of SayColor and GetColor.
ColorPairs GetColors();

// ActiveGetColor := fg + bg x 16.
void SetActiveGetColor(int fg, int bg);

// Saves SayColor, GetColor, ActiveGetColor and the console's text attribute.
// Heap of 8 bytes or less: error 217 "[PushColors]".
void PushColors();
// Restores the newest saved colours; empty stack: error 217
// "Leeres Farben Stack [PopColors]".
void PopColors();
int ColorStackDepth();

}  // namespace forms
