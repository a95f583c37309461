// How a screen cell's attribute byte and the BIOS cursor shape look on a
// terminal, as pure functions of the terminal's colour capability, so the
// mapping is testable without one.
#pragma once

#include <cstdint>

namespace platform {

enum class ColourDepth : std::uint8_t {
  kMono,     // no colours: intensity, reverse, underline, blink
  kEight,    // 8 colours: intensity as bold, bit 7 as blink in both modes
  kSixteen,  // 16 or more colours: bright colours directly
};

// Style flags of a cell, independent of the terminal library.
enum StyleFlag : std::uint8_t {
  kStyleBold = 0x01,
  kStyleBlink = 0x02,
  kStyleReverse = 0x04,
  kStyleUnderline = 0x08,
  kStyleInvisible = 0x10,
};

struct CellStyle {
  // Terminal colour numbers (curses order: red 1, blue 4; 8-15 bright);
  // -1 for the terminal's own colours (monochrome).
  int fg = -1;
  int bg = -1;
  std::uint8_t flags = 0;
  friend bool operator==(const CellStyle&, const CellStyle&) = default;
};

// The PC colour order has blue in bit 0 and red in bit 2, terminals the
// other way round.
constexpr int PcToTerminalColour(int pc) {
  return (pc & 0x0A) | ((pc & 1) << 2) | ((pc & 4) >> 2);
}

// blink_mode: attribute bit 7 blinks (true) or selects a bright
// background (false).
CellStyle StyleForAttribute(std::uint8_t attr, bool blink_mode, ColourDepth depth);

enum class CursorLook : std::uint8_t { kHidden, kNormal, kBlock };

// The cursor as the BIOS shape (start line << 8 | end line) draws it:
// hidden with bit 13 set (2020h) or a start below the end; a block when
// it starts in the upper half of the cell (insert shapes 0007h, 0407h);
// otherwise the underline cursor.
CursorLook CursorLookForShape(std::uint16_t shape);

}  // namespace platform
