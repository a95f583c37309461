#include "platform/terminal_style.h"

namespace platform {

CellStyle StyleForAttribute(std::uint8_t attr, bool blink_mode, ColourDepth depth) {
  const int fg = attr & 0x0F;
  const int bg = (attr >> 4) & 0x07;
  const bool bit7 = (attr & 0x80) != 0;
  CellStyle style;
  switch (depth) {
    case ColourDepth::kSixteen:
      style.fg = PcToTerminalColour(fg);
      style.bg = PcToTerminalColour(bg) + (bit7 && !blink_mode ? 8 : 0);
      if (bit7 && blink_mode) style.flags |= kStyleBlink;
      break;
    case ColourDepth::kEight:
      // Eight colours have no bright background: bit 7 blinks in both
      // modes, the nearest a terminal comes to the PC's look.
      style.fg = PcToTerminalColour(fg & 0x07);
      style.bg = PcToTerminalColour(bg);
      if (fg & 0x08) style.flags |= kStyleBold;
      if (bit7) style.flags |= kStyleBlink;
      break;
    case ColourDepth::kMono: {
      // As the monochrome adapter, with one addition: a light background is
      // reverse video, and a foreground colour on it underlines as well, so
      // that 71h stays apart from 70h; on black, colour 1 underlines and
      // black is invisible. The intensity bit is bold, and bit 7 blinks in
      // blink mode (a monochrome display has no bright background).
      const int colour = fg & 0x07;
      if (fg & 0x08) style.flags |= kStyleBold;
      if (bg != 0) {
        style.flags |= kStyleReverse;
        if (colour != 0) style.flags |= kStyleUnderline;
      } else if (colour == 0) {
        style.flags |= kStyleInvisible;
      } else if (colour == 1) {
        style.flags |= kStyleUnderline;
      }
      if (bit7 && blink_mode) style.flags |= kStyleBlink;
      break;
    }
  }
  return style;
}

CursorLook CursorLookForShape(std::uint16_t shape) {
  const int start = (shape >> 8) & 0x1F;
  const int end = shape & 0x1F;
  if ((shape & 0x2000) != 0 || start > end) return CursorLook::kHidden;
  return 2 * start <= end + 1 ? CursorLook::kBlock : CursorLook::kNormal;
}

}  // namespace platform
