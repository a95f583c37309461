// What the screen module knows about the display, and direct access to the
// cells of the screen. Screen addresses are cell indexes into the linear
// video array: (row - 1) * 80 + (column - 1) for the 1-based (row, column).
// As in video memory, column 81 of a row is column 1 of the next; every
// access outside the array is dropped (reads give blanks in 07h).
#pragma once

#include <cstdint>

#include "platform/video.h"

namespace screen {

// Adapter codes (class in the high byte, model in the low byte).
inline constexpr std::uint16_t kVgaColor = 0x0500;
// The monochrome text mode 7 is reported as a VGA with a monochrome
// display, the closest code for a terminal switched to mono.
inline constexpr std::uint16_t kVgaMono = 0x0501;

struct VideoInfo {
  // The terminal needs no retrace wait and has no multitasker buffer; the
  // fields are kept because library display consults them.
  bool snow_check = false;
  bool shadow_buffer = false;
  std::uint16_t cursor_shape = 0x0607;  // cursor shape at start-up
  bool enhanced_keyboard = true;
};

// Set by StartScreen, read by every output routine.
const VideoInfo& CurrentVideoInfo();
// Drops the retrace wait (SnowCheckAllowed off, read by library display).
void DropSnowCheck();

std::uint16_t AdapterType();  // kVgaColor, or kVgaMono in video mode 7
int VideoMode();              // 3 colour or 7 monochrome
bool IsColorDisplay();
int ScreenRows();
// Cursor column / row on the whole screen (1-based).
int AbsWhereX();
int AbsWhereY();

// v = 9 selects bright backgrounds, anything else blinking (a VGA only when
// VgaBlinkControl is on).
void SetBlinkMode(std::uint8_t mode_control);

// Cell index of the 1-based (row, column); may lie outside the array.
int ScreenAddress(int row, int column);
void CopyFromScreen(int address, platform::Cell* buffer, int cells);
void CopyToScreen(const platform::Cell* buffer, int address, int cells);
// Paints count attributes from (row, column) on, characters unchanged.
void PaintAttr(int count, int row, int column, std::uint8_t attr);
// Fills a caller's buffer of at least count cells.
void FillCells(platform::Cell* buffer, int count, platform::Cell cell);
// Fills count screen cells from address on.
void FillScreen(int address, int count, platform::Cell cell);

}  // namespace screen
