// Saved screen rectangles and the window stack. A saved rectangle takes its
// cells from the heap budget; when the budget is too small nothing is saved
// and restoring it changes nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/heap.h"
#include "platform/video.h"

namespace screen {

struct WindowRec {
  // Rectangle, 1-based screen coordinates, inclusive.
  int left = 0, top = 0, right = 0, bottom = 0;
  // The cells, row by row; empty when nothing was saved.
  std::vector<platform::Cell> cells;
  platform::HeapBlock block;  // the budget the cells take
  // Bytes the cells take: (right - left + 1) * 2 * (bottom - top + 1).
  std::uint16_t size = 0;
  // Restoring leaves the cells saved (a box restored several times).
  bool keep = false;

  bool Saved() const { return !cells.empty(); }
};

// A coordinate of 255 anywhere selects the current text window.
inline constexpr int kTextWindow = 255;

// Saves the rectangle into rec (nothing when the heap is too small).
void SaveScreenRect(WindowRec& rec, int left, int top, int right, int bottom);
// Puts the cells back, at (PlaceCol, PlaceRow) when both are set; releases
// them unless keep is set; resets the placement.
void RestoreScreenRect(WindowRec& rec);

// Saves the rectangle on the stack. Heap of 15 bytes or less: ScreenError
// 217. Cells that do not fit: nothing pushed, no message.
void PushWindow(int left, int top, int right, int bottom);
// Restores and removes the newest entry; empty stack: ScreenError 218.
void PopWindow();
// Drops every entry without touching the screen.
void ClearWindowStack();
int WindowStackDepth();

}  // namespace screen
