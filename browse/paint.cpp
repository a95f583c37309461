/*
 * Paints the browse from the shared State and the table's current record. Where headings are drawn
 * they come before the rows, since drawing them settles last_shown; rows are then painted from a
 * record downwards, and PaintRow notes each record number in State.rows, from which later repaints
 * start. Painting downwards moves both the record and the row counter, so the repaints set them
 * again afterwards. State.highlight keeps the colour under the highlighted cell and has to be
 * undone or dropped before that row is copied or overwritten.
 */
#include "browse/paint.h"

#include <algorithm>
#include <vector>

#include "browse/browse_state.h"
#include "browse/columns.h"
#include "browse/settings.h"
#include "forms/colors.h"
#include "forms/cursor.h"
#include "forms/say.h"
#include "platform/cp437.h"
#include "platform/platform.h"
#include "screen/settings.h"
#include "screen/video_info.h"
#include "table/engine_hooks.h"
#include "table/navigation.h"
#include "table/work_areas.h"

namespace browse {
namespace {

constexpr char kHorizontalLine = '\xC4';
constexpr char kSeparator = '\xB3';
constexpr std::uint8_t kSeparatorColor = 8;
constexpr std::size_t kExitNamesLimit = 20;
constexpr std::size_t kExitTextLimit = 21;

// Foreground in the low four bits, background in the high four: 7 on 1 gives 7 + 16 = 23.
std::uint8_t Attr(int fg, int bg) {
  return static_cast<std::uint8_t>((fg & 0x0F) + 16 * (bg & 0x0F));
}

std::uint8_t DeletedAttr() {
  return Attr(State.colors.deleted_fg, State.colors.deleted_bg);
}

std::uint8_t DeletedCurrentAttr() {
  return Attr(State.colors.deleted_current_fg, State.colors.deleted_current_bg);
}

platform::Video& Screen() {
  return platform::Current().video();
}

// Zero-based (row, column) throughout the browse.
void Write(int row, int column, const std::string& text, std::uint8_t attr) {
  forms::WriteAt(text, row + 1, column + 1, attr);
}

void Paint(int row, int column, int count, std::uint8_t attr) {
  if (count > 0) screen::PaintAttr(count, row + 1, column + 1, attr);
}

std::uint8_t AttrAt(int row, int column) {
  return Screen().Read(row * platform::Video::kColumns + column).attr;
}

// Pads with blanks or cuts to exactly the width, so that the text covers the former contents of a
// cell; Cut never pads.
std::string Fit(std::string text, int width) {
  text.resize(static_cast<std::size_t>(std::max(width, 0)), ' ');
  return text;
}

std::string Cut(std::string text, std::size_t limit) {
  if (text.size() > limit) text.resize(limit);
  return text;
}

void ClearRow(int row) {
  const BrowseLayout& l = State.layout;
  Write(row, l.left, std::string(static_cast<std::size_t>(l.width), ' '), screen::SayColor);
}

void ClearDataArea() {
  const BrowseLayout& l = State.layout;
  for (int i = 0; i < l.data_rows; ++i) ClearRow(l.first_data_row + i);
  // The highlighted cell is wiped with its row; if it stayed marked as shown, the next Unhighlight
  // would put old colours into the new picture.
  State.highlight.shown = false;
}

// Goes through a buffer of whole cells, so the colours move along with the characters.
void CopyRow(int from, int to) {
  const BrowseLayout& l = State.layout;
  std::vector<platform::Cell> cells(static_cast<std::size_t>(l.width));
  Screen().ReadCells(from * platform::Video::kColumns + l.left, cells.data(), l.width);
  Screen().WriteCells(to * platform::Video::kColumns + l.left, cells.data(), l.width);
}

char DriveLetter() {
  const std::string dir = platform::Current().files().CurrentDir();
  return dir.size() >= 2 && dir[1] == ':' ? dir[0] : 'C';
}

void WriteStatusFrame() {
  const BrowseLayout& l = State.layout;
  const std::string bar = "║"_cp437;
  // The offsets used for the status line follow from this string: drive at 9, alias at 13, index
  // file at 26, key length at 42, key at 46 and record number at 60. WriteRecordStatus uses the
  // last three, so a change here has to be made there as well.
  const std::string line = "BROWSE " + bar + "< :>" + bar + std::string(12, ' ') + bar +
                           std::string(12, ' ') + bar + "KL:   " + bar + std::string(9, ' ') + bar +
                           "Rec:" + std::string(15, ' ') + bar;
  const std::uint8_t attr = LineAttr();
  Write(l.status_row, l.left, Cut(line, static_cast<std::size_t>(l.width)), attr);
  if (l.left + 9 <= l.right) Write(l.status_row, l.left + 9, std::string(1, DriveLetter()), attr);
  if (l.left + 13 < l.right - 12) Write(l.status_row, l.left + 13, Cut(table::Alias(), 10), attr);
  if (State.index_open && l.left + 26 < l.right - 12) {
    Write(l.status_row, l.left + 26, Cut(table::EngineHooks.IxFileName(1), 12), attr);
  }
}

// Paints the heading of a column that fits and tells whether it did.
bool DrawHeading(int c, int column, bool fits) {
  if (!fits) return false;
  const int width = State.columns[static_cast<std::size_t>(c)].width;
  Write(State.layout.heading_row, column, Cut(HeadingText(c), static_cast<std::size_t>(width)),
        screen::SayColor);
  return true;
}

void DrawHeadings() {
  auto& s = State;
  const BrowseLayout& l = s.layout;
  Write(l.heading_row, l.left, std::string(static_cast<std::size_t>(l.width), kHorizontalLine),
        screen::SayColor);
  // Taken as fully shown until a heading does not fit: if column 5 is the first to fail,
  // last_shown becomes 4 and no later column is tried, not even a narrower one.
  s.last_shown = s.column_count;
  bool all_fit = true;
  for (int c = 1; c <= s.locked && all_fit; ++c) {
    const BrowseColumn& column = s.columns[static_cast<std::size_t>(c)];
    if (!DrawHeading(c, column.x, column.x + column.width <= l.right)) {
      s.last_shown = c - 1;
      all_fit = false;
    }
  }
  const int shift = Shift();
  for (int c = std::max(s.first_shown, s.locked + 1); c <= s.column_count && all_fit; ++c) {
    const BrowseColumn& column = s.columns[static_cast<std::size_t>(c)];
    const int x = column.x - shift;
    if (!DrawHeading(c, x, x + column.width - 1 <= l.right)) {
      s.last_shown = c - 1;
      all_fit = false;
    }
  }
  // Fewer columns may fit than before, so the current one is pulled back to the last shown, but
  // never below 1.
  s.current_column = std::max(1, std::min(s.current_column, s.last_shown));
}

}  // namespace

void RestoreBrowseColors() {
  screen::SayColor = State.normal_attr;
  forms::GetColor = State.enhanced_attr;
  platform::Current().console().SetTextAttr(State.normal_attr);
}

std::uint8_t LineAttr() {
  return Attr(State.colors.line_fg, State.colors.line_bg);
}

std::string ExitText() {
  std::string names;
  for (int code = 0; code < 256; ++code) {
    if (!ExitKeys.test(static_cast<std::size_t>(code))) continue;
    if (!names.empty()) names += '/';
    // Enter is asked for before the control keys, or 13 would come out as ^M; 21, for example,
    // gives '^' and 21 + 64, which is 'U'.
    if (code == 13) {
      names += "Enter";
    } else if (code == 27) {
      names += "ESC";
    } else if (code <= 26) {
      names += '^';
      names += static_cast<char>(code + 64);
    } else {
      names += static_cast<char>(code);
    }
  }
  // Names of up to 10 characters keep the whole ending: "Enter/ESC" has 9 and the ending 11,
  // together 20. Longer lists lose the end of "=Verlassen " to the second limit.
  names = Cut(names, kExitNamesLimit);
  if (names.empty()) return "Enter/Esc=Verlassen ";
  return Cut(names + "=Verlassen ", kExitTextLimit);
}

std::string MenuText() {
  const BrowseOptions& o = State.options;
  std::string text;
  if (!o.no_modify && !o.no_delete) text += "^U=Lösch. "_cp437;
  text += ExitText();
  if (!o.no_modify) text += "F2=Edit ";
  if (!o.no_modify && !o.no_append) text += "F3=Anhängen "_cp437;
  if (!o.no_modify && !o.no_pack) text += "F4=Pack ";
  text += "F5=Geh zu ";
  if (State.index_open) text += "F6=Finde ";
  if (o.command_allowed) text += "F7=Befehl ";
  return text;
}

void DrawMenuAndHeadings() {
  const BrowseLayout& l = State.layout;
  if (!State.options.no_menu) {
    Write(l.menu_row, l.left, Cut(MenuText(), static_cast<std::size_t>(l.width)), LineAttr());
    Paint(l.menu_row, l.left, l.width, LineAttr());
  }
  DrawHeadings();
  if (!State.options.no_status) {
    // The frame writes blanks into the fields, so the values have to come after it.
    WriteStatusFrame();
    WriteRecordStatus();
  }
}

void WriteRecordStatus() {
  if (State.options.no_status) return;
  const BrowseLayout& l = State.layout;
  const std::uint8_t attr = LineAttr();
  const std::string number = std::to_string(table::RecNo());
  // A wide window gets number and count, as in "12/340", a narrower one the number alone, and a
  // still narrower one neither.
  if (l.left + 60 < l.right - 13) {
    std::string record = Cut(number + "/" + std::to_string(table::RecCount()), 14);
    if (record.size() < 13) record.resize(13, ' ');
    Write(l.status_row, l.left + 60, record, attr);
  } else if (l.left + 60 < l.right - 6) {
    Write(l.status_row, l.left + 60, Fit(number, std::max<int>(6, number.size())), attr);
  }
  if (l.right - 3 >= l.left + 76) {
    Write(l.status_row, l.left + 76, table::Deleted() ? "Del" : "   ", attr);
  }
  if (State.index_open) {
    const std::string key = KeyText();
    if (l.left + 42 < l.right - 3) {
      std::string length = std::to_string(key.size());
      length.insert(0, 3 - std::min<std::size_t>(3, length.size()), ' ');
      Write(l.status_row, l.left + 42, length, attr);
    }
    if (l.left + 46 < l.right - 9) Write(l.status_row, l.left + 46, Fit(Cut(key, 9), 9), attr);
  }
  RestoreBrowseColors();
}

void PaintRow() {
  auto& s = State;
  // Outside the window nothing is painted and the row table stays as it is, so top and current
  // have to be right before the call.
  const int index = s.current - s.top;
  if (index < 0 || index >= s.layout.data_rows) return;
  s.rows[static_cast<std::size_t>(index)] = table::RecNo();
  forms::CursorOff();
  const int row = s.layout.first_data_row + index;
  // The cell is about to be drawn afresh, so the colour saved for it no longer holds.
  if (s.highlight.row == row) s.highlight.shown = false;
  // Pushing and popping the colours keeps what the procedure sets for this record away from the
  // next row; SayColor is therefore read after the call.
  if (BrowseRowColorProc) {
    forms::PushColors();
    BrowseRowColorProc();
  }
  const bool deleted = table::Deleted();
  for (const int c : ShownColumns()) {
    const int x = ScreenColumn(c);
    Write(row, x, Fit(CellText(c), s.columns[static_cast<std::size_t>(c)].width), screen::SayColor);
    if (deleted) Paint(row, x, DisplayWidth(c), DeletedAttr());
  }
  if (BrowseRowColorProc) forms::PopColors();
}

void DrawRowSeparators(int row) {
  const std::vector<int> shown = ShownColumns();
  for (std::size_t i = 0; i + 1 < shown.size(); ++i) {
    const int c = shown[i];
    const int x = ScreenColumn(c) + State.columns[static_cast<std::size_t>(c)].width;
    // The background of the cell is kept and the foreground replaced: 0x17 becomes 0x18.
    const std::uint8_t attr = static_cast<std::uint8_t>((AttrAt(row, x) & 0xF0) | kSeparatorColor);
    Write(row, x, std::string(1, kSeparator), attr);
  }
}

void DrawSeparators() {
  const BrowseLayout& l = State.layout;
  for (int i = 0; i < l.data_rows; ++i) DrawRowSeparators(l.first_data_row + i);
}

void Highlight() {
  auto& s = State;
  Unhighlight();
  const int c = s.current_column;
  const BrowseColumn& column = s.columns[static_cast<std::size_t>(c)];
  const int row = s.layout.first_data_row + (s.current - s.top);
  const int x = ScreenColumn(c);
  // With a frozen field the cells of other fields get no highlight, but the cursor is still placed
  // on them.
  if (!s.options.freeze || column.field == s.options.freeze_field) {
    const bool deleted = table::Deleted();
    // The colour is read before the cell is painted over; Unhighlight puts this one value back
    // across the whole width.
    s.highlight = HighlightedCell{true, row, x, DisplayWidth(c), AttrAt(row, x), deleted};
    Paint(row, x, s.highlight.width, deleted ? DeletedCurrentAttr() : forms::GetColor);
  }
  Screen().SetCursor(x, row);
  forms::CursorOn();
}

void Unhighlight() {
  HighlightedCell& h = State.highlight;
  if (!h.shown) return;
  Paint(h.row, h.column, h.width, h.deleted ? DeletedAttr() : h.attr);
  h.shown = false;
}

namespace {

// Paints rows from the current record down while records and rows last.
void PaintDownwards() {
  auto& s = State;
  // Ends with counter and record one past the last painted row; the callers set both again.
  while (!table::dEOF() && s.current - s.top < s.layout.data_rows) {
    PaintRow();
    ++s.current;
    table::SKIP(1);
  }
}

void PaintFromTop(bool clear) {
  auto& s = State;
  if (clear) ClearDataArea();
  DrawMenuAndHeadings();
  if (clear) DrawSeparators();
  const std::int32_t record = table::RecNo();
  const std::int32_t current = s.current;
  // An entry of 0 stands for an empty row; the view then starts at the current record.
  const std::int32_t top_record = s.rows[0] != 0 ? s.rows[0] : record;
  s.rows.fill(0);
  s.current = s.top;
  table::GO(top_record);
  PaintDownwards();
  if (!clear) {
    for (int i = s.current - s.top; i < s.layout.data_rows; ++i) {
      ClearRow(s.layout.first_data_row + i);
      DrawRowSeparators(s.layout.first_data_row + i);
    }
  }
  table::GO(record);
  s.current = current;
}

}  // namespace

void RepaintFromCurrent() {
  auto& s = State;
  ClearDataArea();
  if (s.redraw_menu) {
    DrawMenuAndHeadings();
    s.redraw_menu = false;
  }
  DrawSeparators();
  const std::int32_t record = table::RecNo();
  s.rows.fill(0);
  // The counters start again at 0. A caller that wants its record lower down steps back first and
  // raises current after the repaint, as FollowRecord does.
  s.top = s.current = 0;
  PaintDownwards();
  table::GO(record);
  s.current = 0;
  PaintRow();
}

void RepaintKeepTop() {
  PaintFromTop(true);
}

void RepaintRowsFromTop() {
  PaintFromTop(false);
}

void ShowEmptyTable() {
  auto& s = State;
  ClearDataArea();
  s.rows.fill(0);
  s.top = s.current = 0;
  WriteRecordStatus();
}

void ScrollDataUp() {
  auto& s = State;
  const BrowseLayout& l = s.layout;
  // Comes before the copying, or the highlight colours would travel to the next row and stay
  // there.
  Unhighlight();
  // From the top down, so that each row is read before it is overwritten; ScrollDataDown has to go
  // from the bottom up for the same reason.
  for (int i = 1; i < l.data_rows; ++i) CopyRow(l.first_data_row + i, l.first_data_row + i - 1);
  std::copy(s.rows.begin() + 1, s.rows.begin() + l.data_rows, s.rows.begin());
  // Stays 0 until PaintRow enters the record that takes the new row.
  s.rows[static_cast<std::size_t>(l.data_rows - 1)] = 0;
  ClearRow(l.first_data_row + l.data_rows - 1);
  DrawRowSeparators(l.first_data_row + l.data_rows - 1);
}

void ScrollDataDown() {
  auto& s = State;
  const BrowseLayout& l = s.layout;
  Unhighlight();
  for (int i = l.data_rows - 1; i > 0; --i) CopyRow(l.first_data_row + i - 1, l.first_data_row + i);
  std::copy_backward(s.rows.begin(), s.rows.begin() + l.data_rows - 1,
                     s.rows.begin() + l.data_rows);
  s.rows[0] = 0;
  ClearRow(l.first_data_row);
  DrawRowSeparators(l.first_data_row);
}

}  // namespace browse
