/*
 * Holds a window and a colour set for each mode and derives from the current copies what drawing
 * needs: the text rectangle in Area and the attribute bytes. A run copies its mode's window and
 * colours to CurrentWindow and CurrentColors first; ComputeTextArea must then run again whenever
 * the window, the ruler or the status line switch changes.
 */
#include "editor/editor_window.h"

#include <utility>

#include "editor/editor_state.h"
#include "memo/memo_lines.h"
#include "platform/platform.h"
#include "support/keys.h"

namespace editor {
namespace {

constexpr std::size_t kMaxTitle = 80;
// The low six bits choose the frame; a style with just the shadow or animation bit has none.
constexpr std::uint8_t kFrameBits = 0x3F;

constexpr EditorColors kFileColors = {
    {{14, 1}, {1, 7}, {7, 1}, {7, 1}, {15, 7}, {0, 7}, {0, 7}, {15, 0}, {15, 7}, {0, 7}}};
constexpr EditorColors kMemoColors = {
    {{14, 0}, {7, 0}, {15, 2}, {15, 2}, {15, 2}, {15, 2}, {0, 3}, {14, 0}, {15, 2}, {0, 2}}};
constexpr EditorColors kMonoColors = {
    {{15, 0}, {0, 7}, {7, 0}, {7, 0}, {15, 7}, {0, 7}, {0, 7}, {15, 0}, {15, 7}, {0, 7}}};

int ScreenRows() {
  return platform::Current().video().Rows();
}

EditorWindow FullScreen() {
  EditorWindow window;
  window.y2 = static_cast<std::uint8_t>(ScreenRows());
  return window;
}

}  // namespace

void SetMemoEditorWindow(int a, int b, int c, int d, int style, const std::string& title) {
  int x1 = a, y1 = b, x2 = c, y2 = d;
  // Row-first corners from 0 are swapped and shifted: (4, 9, 19, 69) becomes x 10-70, y 5-20.
  if (support::CoordMode) {
    x1 = b + 1;
    y1 = a + 1;
    x2 = d + 1;
    y2 = c + 1;
  }
  const int rows = ScreenRows();
  EditorWindow window = FullScreen();
  // Each test covers both edges of its direction: x1 = 10 with x2 = 25 fails 30 < 25, and both
  // sides keep the full screen's values.
  const bool wide = x1 + 20 < x2;
  const bool tall = y1 + 3 < y2;
  if (a != 0 && x1 >= 1 && x1 < 81 && wide) window.x1 = static_cast<std::uint8_t>(x1);
  if (b != 0 && y1 >= 1 && y1 <= rows && tall) window.y1 = static_cast<std::uint8_t>(y1);
  if (c != 0 && x2 < 81 && wide) window.x2 = static_cast<std::uint8_t>(x2);
  if (d != 0 && y2 <= rows && tall) window.y2 = static_cast<std::uint8_t>(y2);
  window.style = static_cast<std::uint8_t>(style);
  window.title = title.substr(0, kMaxTitle);
  MemoModeWindow = window;
  // The note shown in view mode reads only the lines its window shows.
  const std::uint8_t frame = window.style & kFrameBits;
  // Rows 5-20 with a frame give 16 - 2 = 14 lines; the value stored is at least 1.
  const int text_rows = (window.y2 - window.y1 + 1) - (frame != 0 ? 2 : 0);
  memo::MemoViewLines = static_cast<std::uint8_t>(text_rows > 0 ? text_rows : 1);
}

EditorWindow& ModeWindow() {
  return memo::MemoEditing ? MemoModeWindow : FileWindow;
}

EditorColors& ModeColors() {
  return memo::MemoEditing ? MemoColors : FileColors;
}

void SetMemoEditorColor(int slot, int fg, int bg) {
  // A slot outside the table is ignored.
  if (slot < 1 || slot > static_cast<int>(MemoColors.size())) return;
  MemoColors[static_cast<std::size_t>(slot - 1)] = {static_cast<std::uint8_t>(fg),
                                                    static_cast<std::uint8_t>(bg)};
}

void ResetEditorWindows() {
  FileWindow = FullScreen();
  MemoModeWindow = FullScreen();
  CurrentWindow = FullScreen();
  const bool mono = platform::Current().video().Mode() == 7;
  FileColors = mono ? kMonoColors : kFileColors;
  MemoColors = mono ? kMonoColors : kMemoColors;
  CurrentColors = FileColors;
}

std::uint8_t SlotAttr(int slot) {
  const ColorPair pair = CurrentColors[static_cast<std::size_t>(slot - 1)];
  // Foregrounds above 15 set the blink bit: foreground 20 on background 1 becomes 0x84 + 0x10 =
  // 0x94. The slot must be 1-10, as it is not checked here.
  const int foreground = pair.fg > 15 ? (pair.fg & 0x0F) | 0x80 : pair.fg & 0x0F;
  return static_cast<std::uint8_t>(foreground + (pair.bg & 7) * 16);
}

void ComputeTextArea() {
  const EditorWindow& w = CurrentWindow;
  const bool framed = (w.style & kFrameBits) != 0;
  const int inset = framed ? 1 : 0;
  Area.left = w.x1 + inset;
  Area.right = w.x2 - inset;
  // Frame, status line and ruler take their rows from the text: rows 1-25 with all three leave
  // 3-23, or 21 rows.
  Area.bottom = w.y2 - inset - (Ed.ruler ? 1 : 0);
  Area.top = w.y1 + inset + (Ed.show_status ? 1 : 0);
  // Keeps at least one text row in a window too low for its extras.
  if (Area.bottom < Area.top) Area.bottom = Area.top;
  memo::MemoViewLines = static_cast<std::uint8_t>(Area.Rows());
}

}  // namespace editor
