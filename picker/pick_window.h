// The one window PickList and PickFile draw into, and the picker's
// options. Coordinates are kept 0-based (row, column) of the frame.
#pragma once

#include <cstdint>
#include <string>

namespace picker {

struct PickWindowRec {
  std::uint8_t top = 10, bottom = 20, left = 10, right = 30;
  std::uint8_t normal_fg = 7, normal_bg = 0;
  std::uint8_t high_fg = 0, high_bg = 7;
  std::uint8_t style = 1;  // frame style; bit 7 shadow
  std::string title;       // at most 80 characters
  std::uint8_t inner_width = 19;
};

inline PickWindowRec PickWindow;

// Typing a character jumps to the next entry that begins with it.
inline bool PickLetterSearch = true;
// The screen under the window is saved before and put back after.
inline bool PickSaveScreen = true;
// Left and Right end the selection (results -1 and -2).
inline bool PickArrowExit = false;

// Corners in the caller's coordinate convention (support::CoordMode off:
// column and row from 1; on: row and column from 0); rows are limited to
// the last screen row and columns to 79 (0-based). A title wider than the
// window widens it.
void SetPickWindow(int x1, int y1, int x2, int y2, int style, const std::string& title);
void SetPickColors(int normal_fg, int normal_bg, int high_fg, int high_bg);

// The defaults: window rows 10-20, columns 10-30, style 1, no title,
// colours 7 on 0 and 0 on 7; letter search and screen saving on, arrow
// exit off.
void StartPicker();

}  // namespace picker
