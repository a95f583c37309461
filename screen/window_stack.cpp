/*
 * Saves screen rectangles as packed cells and puts them back, either in a caller's record or on a
 * stack of records. PushWindow and PopWindow are built on SaveScreenRect and RestoreScreenRect,
 * which walk the rows through ForEachRow. Cell memory is booked against the platform heap by a
 * block kept beside the cells, so the two are set and released together.
 */
#include "screen/window_stack.h"

#include <memory>
#include <utility>

#include "platform/platform.h"
#include "screen/screen_error.h"
#include "screen/settings.h"
#include "screen/video_info.h"

namespace screen {

namespace {

// Heap a stack entry takes besides its cells (rectangle, cell pointer,
// size, keep flag, link).
constexpr std::size_t kRecordBytes = 15;

struct StackEntry {
  platform::HeapBlock record;
  WindowRec window;
};

// Newest entry last.
std::vector<std::unique_ptr<StackEntry>> window_stack;

bool UsesTextWindow(int left, int top, int right, int bottom) {
  return left == kTextWindow || top == kTextWindow || right == kTextWindow || bottom == kTextWindow;
}

// Hands copy_row the screen address of a row, its offset in the packed cells and the width. With a
// width of 10, the third row starts at offset 20.
void ForEachRow(const WindowRec& rec, auto&& copy_row) {
  const int width = rec.right - rec.left + 1;
  for (int row = rec.top; row <= rec.bottom; ++row) {
    copy_row(ScreenAddress(row, rec.left), (row - rec.top) * width, width);
  }
}

}  // namespace

void SaveScreenRect(WindowRec& rec, int left, int top, int right, int bottom) {
  // A single 255 replaces all four coordinates, not just the one that holds it.
  if (UsesTextWindow(left, top, right, bottom)) {
    const platform::TextWindow window = platform::Current().console().Window();
    left = window.left;
    top = window.top;
    right = window.right;
    bottom = window.bottom;
  }
  rec.left = left;
  rec.top = top;
  rec.right = right;
  rec.bottom = bottom;
  rec.keep = false;
  rec.cells.clear();
  // The old block is released before MaxAvail is asked, so saving again into the same record can
  // use that memory.
  rec.block.Release();
  rec.size = 0;
  // An inverted rectangle holds no cells; it saves nothing, like one that
  // does not fit.
  if (right < left || bottom < top) return;
  // Two bytes per cell: 80 by 25 gives 4000 bytes and 2000 cells. The limit of FFFFh is what
  // rec.size can hold.
  const long long size = (right - left + 1LL) * 2 * (bottom - top + 1LL);
  if (size > 0xFFFF || platform::Current().heap().MaxAvail() <= static_cast<std::size_t>(size)) {
    return;
  }
  rec.block = platform::HeapBlock(static_cast<std::size_t>(size));
  if (!rec.block) return;
  rec.size = static_cast<std::uint16_t>(size);
  rec.cells.resize(static_cast<std::size_t>(size / 2));
  ForEachRow(rec, [&rec](int address, int offset, int width) {
    CopyFromScreen(address, rec.cells.data() + offset, width);
  });
}

void RestoreScreenRect(WindowRec& rec) {
  if (PlaceRow != kNoPlacement && PlaceCol != kNoPlacement) {
    // The far edges move first because they need the old left and top: columns 10 to 20 placed at
    // 5 become 5 to 15.
    rec.right = PlaceCol + (rec.right - rec.left);
    rec.bottom = PlaceRow + (rec.bottom - rec.top);
    rec.left = PlaceCol;
    rec.top = PlaceRow;
  }
  if (rec.Saved()) {
    ForEachRow(rec, [&rec](int address, int offset, int width) {
      CopyToScreen(rec.cells.data() + offset, address, width);
    });
    if (!rec.keep) {
      rec.cells.clear();
      rec.block.Release();
      rec.size = 0;
    }
  }
  // Cleared even when nothing was saved, so a placement cannot carry over to a later window.
  PlaceRow = kNoPlacement;
  PlaceCol = kNoPlacement;
}

void PushWindow(int left, int top, int right, int bottom) {
  if (platform::Current().heap().MaxAvail() <= kRecordBytes) {
    ScreenError(217, "Arbeitsspeicher ungenügend [PushWindow]"_cp437);
    return;
  }
  auto entry = std::make_unique<StackEntry>();
  // Booked before the cells, so the size check in SaveScreenRect sees the heap that is left after
  // it.
  entry->record = platform::HeapBlock(kRecordBytes);
  SaveScreenRect(entry->window, left, top, right, bottom);
  if (!entry->window.Saved()) return;
  window_stack.push_back(std::move(entry));
}

void PopWindow() {
  if (window_stack.empty()) {
    ScreenError(218, "Empty Window Stack [PopWindow]");
    return;
  }
  std::unique_ptr<StackEntry> entry = std::move(window_stack.back());
  window_stack.pop_back();
  entry->window.keep = false;
  RestoreScreenRect(entry->window);
}

void ClearWindowStack() {
  window_stack.clear();
}

int WindowStackDepth() {
  return static_cast<int>(window_stack.size());
}

}  // namespace screen
