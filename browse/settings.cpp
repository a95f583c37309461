/*
 * Turns a caller's window corners, frame style and colours into checked values in the shared
 * State, and puts them back to defaults. SetBrowseWindow and StartBrowse both get their rows and
 * columns from FrameLayout and store the result as State.frame and State.layout, so setting a
 * window replaces the layout in use. BrowseLevel keeps the nesting count that StartBrowse sets
 * back to zero.
 */
#include "browse/settings.h"

#include <algorithm>
#include <string>

#include "browse/browse.h"
#include "browse/browse_state.h"
#include "screen/video_info.h"
#include "support/errors.h"
#include "support/keys.h"

namespace browse {
namespace {

constexpr std::size_t kTitleLimit = 80;
constexpr int kLastColumn = 79;

// The layout the window gives before options: the inside of the frame,
// or the whole rectangle without one.
BrowseLayout FrameLayout(const WindowRect& w, bool framed) {
  const int inset = framed ? 1 : 0;
  BrowseLayout l;
  l.left = w.left + inset;
  l.right = w.right - inset;
  l.width = l.right - l.left + 1;
  l.menu_row = w.top + inset;
  l.heading_row = l.menu_row + 1;
  l.first_data_row = l.heading_row + 1;
  l.message_row = w.bottom - inset;
  l.status_row = l.message_row - 1;
  l.last_data_row = l.status_row - 1;
  // An unframed window over rows 0 to 24 has its menu in row 0, data in rows 2 to 22, status in 23
  // and message in 24: 21 data rows if kRowSlots allows. A window too low for all parts gets a
  // count of 0, not a negative one.
  l.data_rows = std::clamp(l.last_data_row - l.first_data_row + 1, 0, kRowSlots);
  return l;
}

int LastRow() {
  return std::max(screen::ScreenRows(), 25) - 1;
}

}  // namespace

void SetBrowseWindow(int a, int b, int c, int d, std::uint8_t style, std::string_view title) {
  // (column, row) from 1, or (row, column) from 0 in the zero-based mode.
  int left = a - 1, top = b - 1, right = c - 1, bottom = d - 1;
  if (support::CoordMode) {
    top = a;
    left = b;
    bottom = c;
    right = d;
  }
  const int last_row = LastRow();
  WindowRect w;
  // Sorting each pair first lets the caller name the corners in any order; left never exceeds
  // right afterwards.
  w.left = std::clamp(std::min(left, right), 0, kLastColumn);
  w.right = std::clamp(std::max(left, right), 0, kLastColumn);
  w.top = std::clamp(std::min(top, bottom), 0, last_row);
  w.bottom = std::clamp(std::max(top, bottom), 0, last_row);
  State.window = w;
  State.frame_style = style;
  State.title = std::string(title.substr(0, kTitleLimit));
  // Only the low six bits decide about a frame: style 0x40 is kept but laid out without one.
  State.frame = FrameLayout(w, (style & 0x3F) != 0);
  State.layout = State.frame;
}

void SetBrowseColors(int deleted_fg, int deleted_bg, int deleted_current_fg, int deleted_current_bg,
                     int line_fg, int line_bg) {
  State.colors =
      BrowseColors{deleted_fg & 0x0F,         deleted_bg & 0x0F, deleted_current_fg & 0x0F,
                   deleted_current_bg & 0x0F, line_fg & 0x0F,    line_bg & 0x0F};
}

int BrowseLevel(int delta) {
  if (delta == 0) return State.level;
  if (State.level + delta < 0) {
    support::RaiseError(220, "Mis-matched PopBrowse");
    return 0;
  }
  State.level = std::min(State.level + delta, 255);
  return State.level;
}

void StartBrowse() {
  if (screen::VideoMode() == 7) {
    SetBrowseColors(8, 0, 7, 0, 0, 7);
  } else {
    SetBrowseColors(0, 4, 14, 4, 0, 7);
  }
  State.window = WindowRect{0, 0, kLastColumn, LastRow()};
  State.frame_style = 0;
  State.title.clear();
  State.frame = FrameLayout(State.window, false);
  State.layout = State.frame;
  ExitKeys.reset();
  ExitKeys.set(13);
  ExitKeys.set(27);
  HotKeys.reset();
  BrowseUserProc = nullptr;
  BrowseRowColorProc = nullptr;
  BrowseAppendProc = nullptr;
  EnterAdvance = 'S';
  BrowseChangeFlag = 0;
  State.level = 0;
}

}  // namespace browse
