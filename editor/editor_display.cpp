/*
 * Paints the editor by writing character cells straight to the video memory interface. It reads
 * the cursor and view from Ed, the rectangle from Area and the colours through SlotAttr, so
 * ComputeTextArea must have run for the current window. The text is repainted whole on each call,
 * with the marked block laid over it, while the status line can be redrawn whole or just in its
 * two number fields. Put does no clipping, so the callers cut their text to the area.
 */
#include "editor/editor_display.h"

#include <algorithm>
#include <string>

#include "editor/editor_state.h"
#include "editor/editor_window.h"
#include "editor/text_store.h"
#include "memo/memo_lines.h"
#include "platform/cp437.h"
#include "platform/platform.h"
#include "screen/box.h"
#include "screen/settings.h"

namespace editor {
namespace {

constexpr int kStatusLength = 80;
// StatusText puts 12 characters of name and 7 of " Zeile " before the line number, which fills
// 20-24; 8 more of " Spalte " put the column number at 33-35. Change these together with the text.
constexpr int kLineNumberColumn = 20;  // 1-based, in the status line
constexpr int kColumnNumberColumn = 33;

// Takes 1-based positions and turns them into a 0-based cell index: with 80 columns, column 3 of
// row 2 is cell 80 + 2 = 82.
void Put(int column, int row, std::string_view text, std::uint8_t attr) {
  platform::Video& video = platform::Current().video();
  for (std::size_t i = 0; i < text.size(); ++i) {
    video.Write((row - 1) * platform::Video::kColumns + column - 1 + static_cast<int>(i),
                {static_cast<std::uint8_t>(text[i]), attr});
  }
}

std::string Padded(int number, std::size_t width) {
  // A number wider than the field is not cut and would shift what follows it.
  std::string text = std::to_string(number);
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  return text;
}

std::string StatusText() {
  std::string text = StatusName.substr(0, 12);
  text.resize(12, ' ');
  text += " Zeile " + Padded(Ed.line, 5) + " Spalte " + Padded(Ed.column, 3) + " ";
  // Both texts are 14 characters long, and the block field is 6 either way, so a change of mode
  // overwrites the old text exactly.
  text += Ed.insert ? "Einfügemodus  "_cp437 : "Überschreiben "_cp437;
  text += " ";
  text += memo::SoftBreakMarks ? "Zeilenumbruch Ein" : "Zeilenumbruch Aus";
  text += Ed.block.marked ? " Block" : "      ";
  return text.substr(0, kStatusLength);
}

// The part of the status line from its 1-based column `from` on, cut to
// the text width.
void PutStatus(const std::string& text, int from, std::size_t count) {
  const int width = Area.Width();
  // In a narrow window a field may be cut or dropped: at width 22 the line number has room for 3
  // characters, and the column number at 33 is not drawn.
  if (from > width) return;
  const std::size_t room = static_cast<std::size_t>(width - from + 1);
  Put(Area.left + from - 1, Area.top - 1,
      std::string_view(text).substr(static_cast<std::size_t>(from - 1), std::min(count, room)),
      SlotAttr(kStatusSlot));
}

// "RULER": groups of nine 249 and a digit 1, 2 ... 9, 0, as long as a
// line may be.
std::string Ruler() {
  std::string ruler;
  // Group n ends at column 10n with the last digit of n, so column 30 shows 3 and column 100 shows
  // 0. The loop may overshoot the longest line, and the resize below trims it.
  for (std::size_t n = 1; ruler.size() < kMaxLine; ++n) {
    ruler += std::string(9, '\xF9');
    ruler += static_cast<char>('0' + n % 10);
  }
  ruler.resize(kMaxLine);
  return ruler;
}

// The ruler below the text area from the first column shown; with word
// wrap a ']' marks the wrap width when it is in view.
void DrawRuler() {
  static const std::string kRuler = Ruler();
  const std::size_t width = static_cast<std::size_t>(Area.Width());
  const std::size_t from = static_cast<std::size_t>(Ed.first_column - 1);
  // The test comes first because substr throws when the start lies beyond the end.
  std::string shown = from < kRuler.size() ? kRuler.substr(from, width) : std::string();
  shown.resize(width, ' ');
  // A 0-based offset into the part shown: wrap width 78 with first column 1 gives 77, the 78th
  // cell.
  const int wrap_at = Ed.wrap_width - Ed.first_column;
  if (memo::SoftBreakMarks && wrap_at >= 0 && wrap_at < Area.Width()) {
    shown[static_cast<std::size_t>(wrap_at)] = ']';
  }
  Put(Area.left, Area.bottom + 1, shown, SlotAttr(kTextSlot));
}

// The marked part of line n, shown on text row `row` in the block colours:
// the start line from the start column, the end line up to the column
// before the end column, the lines between whole.
void DrawBlockPart(int n, int row) {
  const TextBlock& b = Ed.block;
  if (!b.marked || n < b.start_line || n > b.end_line) return;
  // The last column to mark never falls before the start on a line marked to its end, so an empty
  // line still shows one marked cell.
  const int from = n == b.start_line ? b.start_column : 1;
  const int to = n == b.end_line && b.end_column != kWholeLines
                     ? b.end_column - 1
                     : std::max(from, static_cast<int>(LineText(n).size()));
  // Cuts the marked columns to those in view. An end column of 1 gives a last column of 0, and
  // nothing is drawn on that line.
  const int first = std::max(from, Ed.first_column);
  const int last = std::min(to, Ed.first_column + Area.Width() - 1);
  if (first > last) return;
  std::string part = LineText(n);
  // Pads or cuts the line to end at the last marked column, so the substr below yields exactly the
  // marked cells: first 3 and last 6 give four.
  part.resize(static_cast<std::size_t>(last), ' ');
  Put(Area.left + first - Ed.first_column, Area.top + row,
      std::string_view(part).substr(static_cast<std::size_t>(first - 1)), SlotAttr(kBlockSlot));
}

}  // namespace

void DrawWindow(bool open) {
  const EditorWindow& w = CurrentWindow;
  // The box is drawn in the shared SayColor, which is borrowed here and put back afterwards.
  const std::uint8_t say = screen::SayColor;
  screen::SayColor = SlotAttr(kFrameSlot);
  // A redraw drops the animation bit but keeps the rest of the style.
  const std::uint8_t style =
      open ? w.style : static_cast<std::uint8_t>(w.style & ~screen::kExplodeBit);
  if ((style & screen::kExplodeBit) != 0 && screen::ExplodeMode != 1) {
    screen::ExplodeBox(w.x1, w.y1, w.x2, w.y2, style, w.title);
  } else {
    screen::DrawBox(w.x1, w.y1, w.x2, w.y2, style, w.title);
  }
  screen::SayColor = say;
  // Blanks the status row too when there is one, since a status text shorter than the window
  // leaves its right end unpainted.
  const int top = Ed.show_status ? Area.top - 1 : Area.top;
  for (int row = top; row <= Area.bottom; ++row) {
    Put(Area.left, row, std::string(static_cast<std::size_t>(Area.Width()), ' '),
        row < Area.top ? SlotAttr(kStatusSlot) : SlotAttr(kTextSlot));
  }
}

void DrawStatus() {
  if (!Ed.show_status) return;
  const std::string text = StatusText();
  PutStatus(text, 1, text.size());
}

void DrawStatusPosition() {
  if (!Ed.show_status) return;
  const std::string text = StatusText();
  PutStatus(text, kLineNumberColumn, 5);
  PutStatus(text, kColumnNumberColumn, 3);
}

void DrawText() {
  const std::size_t width = static_cast<std::size_t>(Area.Width());
  const std::size_t from = static_cast<std::size_t>(Ed.first_column - 1);
  for (int row = 0; row < Area.Rows(); ++row) {
    const int n = Ed.top + row;
    std::string shown;
    if (n <= LineCount()) {
      const std::string& text = LineText(n);
      if (from < text.size()) shown = text.substr(from, width);
    }
    // Blanks up to the full width erase what an earlier, longer line left on the row.
    shown.resize(width, ' ');
    Put(Area.left, Area.top + row, shown, SlotAttr(kTextSlot));
    // Comes after the plain text because it paints over it.
    if (n <= LineCount()) DrawBlockPart(n, row);
  }
  if (Ed.ruler) DrawRuler();
}

int StatusRow() {
  return Ed.show_status ? Area.top - 1 : Area.bottom;
}

void PlaceCursor() {
  platform::Video& video = platform::Current().video();
  // The video cursor counts from 0, hence the extra 1 taken off: the first column of an area
  // starting at column 2 is position 1.
  video.SetCursor(Area.left + Ed.column - Ed.first_column - 1, Area.top + Ed.line - Ed.top - 1);
  const std::uint16_t last = Ed.cursor_line + 1;
  const std::uint16_t first = Ed.insert ? Ed.cursor_line - 1 : Ed.cursor_line;
  video.SetCursorShape(static_cast<std::uint16_t>(first << 8 | last));
}

}  // namespace editor
