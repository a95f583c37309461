/*
 * Keeps the picker's geometry, colours, title and options in one shared record and a few flags
 * beside it. SetPickWindow turns the caller's corners into 0-based ones, limits them to the screen
 * and stores the title; the inner width comes last because it depends on both and may move the
 * right edge.
 */
#include "picker/pick_window.h"

#include <algorithm>

#include "platform/platform.h"
#include "support/keys.h"

namespace picker {
namespace {

constexpr std::size_t kMaxTitle = 80;
constexpr int kLastColumn = 79;

std::uint8_t Byte(int value) {
  return static_cast<std::uint8_t>(value);
}

// The frame takes one column on each side: left 10 and right 30 leave 19. A 25-character title
// then moves right to 36. Growth stops at column 79, so a title can stay longer than inner_width.
void ComputeInnerWidth() {
  PickWindowRec& w = PickWindow;
  w.inner_width = Byte(std::max(w.right - w.left - 1, 0));
  if (w.title.size() > w.inner_width) {
    w.right = Byte(std::min(w.left + static_cast<int>(w.title.size()) + 1, kLastColumn));
    w.inner_width = Byte(std::max(w.right - w.left - 1, 0));
  }
}

}  // namespace

void SetPickWindow(int x1, int y1, int x2, int y2, int style, const std::string& title) {
  int top = y1 - 1, left = x1 - 1, bottom = y2 - 1, right = x2 - 1;
  if (support::CoordMode) {
    top = x1;
    left = y1;
    bottom = x2;
    right = y2;
  }
  const int last_row = platform::Current().video().Rows() - 1;
  PickWindowRec& w = PickWindow;
  w.top = Byte(std::clamp(top, 0, last_row));
  w.bottom = Byte(std::clamp(bottom, 0, last_row));
  w.left = Byte(std::clamp(left, 0, kLastColumn));
  w.right = Byte(std::clamp(right, 0, kLastColumn));
  w.style = Byte(style);
  w.title = title.substr(0, kMaxTitle);
  ComputeInnerWidth();
}

void SetPickColors(int normal_fg, int normal_bg, int high_fg, int high_bg) {
  PickWindow.normal_fg = Byte(normal_fg);
  PickWindow.normal_bg = Byte(normal_bg);
  PickWindow.high_fg = Byte(high_fg);
  PickWindow.high_bg = Byte(high_bg);
}

void StartPicker() {
  PickWindow = PickWindowRec{};
  PickLetterSearch = true;
  PickSaveScreen = true;
  PickArrowExit = false;
}

}  // namespace picker
