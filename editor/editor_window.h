// The editor's windows and colours: one block of each for file mode, one
// for memo mode, and the current copy an editing run uses. The window and
// colours a run moves to stay with its mode for the next run.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace editor {

struct EditorWindow {
  std::uint8_t x1 = 1, y1 = 1, x2 = 80, y2 = 25;  // frame corners, 1-based
  // Frame style: bit 7 shadow, bit 6 animated opening.
  std::uint8_t style = 1;
  std::string title;  // at most 80 characters
};

struct ColorPair {
  std::uint8_t fg = 7, bg = 0;
};

// Slots 1-10 (index 0-9): text, marked block, frame, status line, message
// boxes (two pairs), menus (two pairs), help window, help text.
using EditorColors = std::array<ColorPair, 10>;
enum ColorSlot : int {
  kTextSlot = 1,
  kBlockSlot = 2,
  kFrameSlot = 3,
  kStatusSlot = 4,
  kMessageFrameSlot = 5,
  kMessageTextSlot = 6,
  kMenuSlot = 7,
  kMenuHighlightSlot = 8,
};

inline EditorWindow FileWindow;
inline EditorWindow MemoModeWindow;
inline EditorWindow CurrentWindow;
inline EditorColors FileColors;
inline EditorColors MemoColors;
inline EditorColors CurrentColors;

// The window and colours of the running mode (memo::MemoEditing).
EditorWindow& ModeWindow();
EditorColors& ModeColors();

// Sets the memo-mode window. Corners in the caller's coordinate
// convention: (X1, Y1, X2, Y2) from 1, or with support::CoordMode (top
// row, left column, bottom row, right column) from 0. A corner is taken
// only when it is non-zero and keeps the window at least 21 columns and 4
// rows inside the screen; otherwise that corner keeps the full screen's.
void SetMemoEditorWindow(int a, int b, int c, int d, int style, const std::string& title);
// Sets pair `slot` (1-10) of the memo-mode colours.
void SetMemoEditorColor(int slot, int fg, int bg);
// Both modes' windows at the full screen, style 1, no title; colours for
// the display (monochrome when video mode 7).
void ResetEditorWindows();

// The attribute of a slot of the current colours.
std::uint8_t SlotAttr(int slot);
// The text area of CurrentWindow (with the status line row when shown);
// sets Area and memo::MemoViewLines.
void ComputeTextArea();

}  // namespace editor
