/*
 * Draws a bar that grows while the program walks through the records of a table. StartProgress
 * saves the screen area, draws the box from the settings and installs Update as
 * table::ProgressHook; Update counts record changes and extends the bar, and EndProgress puts the
 * screen back and removes the hook. The position and scale of a running bar are fixed in display,
 * while its colours are read from settings at each drawing step. There is one display at a time,
 * so a new start ends the old one.
 */
#include "screen/progress.h"

#include <algorithm>
#include <string>

#include "platform/platform.h"
#include "screen/box.h"
#include "screen/color_pair.h"
#include "screen/coordinates.h"
#include "screen/settings.h"
#include "screen/upcase_german.h"
#include "screen/video_info.h"
#include "screen/window_stack.h"
#include "support/keys.h"
#include "table/engine_hooks.h"
#include "table/work_areas.h"

namespace screen {

namespace {

constexpr std::size_t kMaxTitle = 80;
constexpr std::size_t kAliasLength = 8;
constexpr char kScaleWord[] = "WITHSCALE";
constexpr std::uint8_t kHalfBlock = 0xDD;
constexpr std::uint8_t kFullBlock = 0xDB;
constexpr char kScaleDot = '\xF9';

struct BoxSettings {
  int left = 0, top = 0, right = 0, bottom = 0;
  std::uint8_t style = 0;
  std::string title;
  bool scale_wanted = false;
  std::uint8_t frame_attr = 0x07;
  int bar_fg = 7, bar_bg = 0, frame_bg = 0;
};

// A running display: the box as drawn (narrowed to a scale), the bar in
// units (cells, or half cells) from start to end.
struct Display {
  bool active = false;
  std::string alias;
  int left = 0, top = 0, right = 0, bottom = 0;
  bool scale = false;
  bool half_cells = false;
  // end is one past the last unit, and current is the first unit not yet drawn.
  int start = 0, current = 0, end = 0;
  std::int64_t seen = 0, records = 0;
  std::int32_t last_record = 0;
  WindowRec saved;
};

BoxSettings settings;
Display display;

// The scale for an inner width of w cells: "0", then per step the dots
// and the number, then "%"; empty when no scale fits.
std::string ScaleText(int w) {
  struct Choice {
    int min_width, max_width, dots, step;
  };
  constexpr Choice kChoices[] = {
      {73, 78, 5, 10}, {63, 72, 4, 10}, {53, 62, 3, 10}, {43, 52, 2, 10}, {33, 42, 1, 10},
      {23, 32, 2, 20}, {19, 22, 2, 25}, {15, 18, 1, 25}, {11, 14, 2, 50},
  };
  // Each min_width is the exact length of its text. For w = 35, one dot and steps of 10 give 33
  // characters including the percent sign. Below 11 and above 78 cells there is no scale.
  for (const Choice& choice : kChoices) {
    if (w < choice.min_width || w > choice.max_width) continue;
    std::string scale = "0";
    for (int value = choice.step; value <= 100; value += choice.step) {
      scale.append(static_cast<std::size_t>(choice.dots), kScaleDot);
      scale += std::to_string(value);
    }
    return scale + '%';
  }
  return {};
}

// Writes count copies of the cell from (row, column) on, only inside the
// screen.
void PutRun(int row, int column, int count, platform::Cell cell) {
  if (row < 1 || row > ScreenRows()) return;
  const int first = std::max(column, 1);
  const int last = std::min(column + count - 1, platform::Video::kColumns);
  // A run of zero or negative length, or one wholly beside the screen, leaves last below first and
  // writes nothing.
  if (last >= first) FillScreen(ScreenAddress(row, first), last - first + 1, cell);
}

void PutText(int row, int column, const std::string& text, std::uint8_t attr) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    PutRun(row, column + static_cast<int>(i), 1,
           platform::Cell{static_cast<std::uint8_t>(text[i]), attr});
  }
}

int LastBarRow() {
  return display.scale ? display.bottom - 2 : display.bottom - 1;
}

// Normal mode: the cells from the old end to the new one are added on
// every bar row.
void AppendCells(int new_end) {
  // new_end is exclusive, and the limit keeps the right frame column intact. From current 15 to
  // new_end 18, columns 15, 16 and 17 are filled.
  const int last_column = std::min(new_end, display.right) - 1;
  const int count = last_column - display.current + 1;
  const platform::Cell cell{ProgressBarChar, PairAttr(settings.bar_fg, settings.bar_bg)};
  for (int row = display.top + 1; row <= LastBarRow(); ++row) {
    PutRun(row, display.current, count, cell);
  }
}

// Half-cell mode: the whole bar again, in full blocks and a closing half
// block, from the first inner column.
void RewriteHalfCells(int units) {
  // units is at least 1 here, as Update returns while the bar has not moved. 5 units give three
  // full blocks, 6 give three and a half block.
  const int full = (units - 1) / 2 + 1;
  const bool half = (units - 1) % 2 != 0;
  const int room = display.right - display.left - 1;
  // The empty side of a half block shows the background colour, so the frame's background is used
  // to blend with the box; bar_bg plays no part in this mode.
  const std::uint8_t attr = PairAttr(settings.bar_fg, settings.frame_bg);
  for (int row = display.top + 1; row <= LastBarRow(); ++row) {
    PutRun(row, display.left + 1, std::min(full, room), platform::Cell{kFullBlock, attr});
    if (half && full < room) PutRun(row, display.left + 1 + full, 1, {kHalfBlock, attr});
  }
}

void Update(std::int32_t record) {
  // A repeated call for the same record must not count twice, and a full bar needs no more work.
  if (!display.active || display.current >= display.end || record == display.last_record) return;
  // The hook may report while another table is selected; those records do not belong to this bar.
  if (table::Alias().substr(0, kAliasLength) != display.alias) return;
  ++display.seen;
  display.last_record = record;
  const std::int64_t units = display.end - display.start;
  // At least 1, because StartProgress refuses tables of fewer than two records; the division below
  // depends on it.
  const std::int64_t span = display.records - 1;
  // Rounded to the nearest unit, halves up.
  const auto reached = static_cast<int>(((display.seen - 1) * units * 2 + span) / (span * 2));
  const int new_end = display.start + reached;
  if (new_end == display.current) return;
  if (display.half_cells) {
    RewriteHalfCells(reached);
  } else if (new_end > display.current) {
    AppendCells(new_end);
  }
  display.current = new_end;
  platform::Current().Pump();
}

}  // namespace

void SetProgressBox(int left, int top, int right, int bottom, std::uint8_t style,
                    std::string_view title) {
  const ScreenPoint top_left = FromCoordMode(left, top);
  const ScreenPoint bottom_right = FromCoordMode(right, bottom);
  settings.left = top_left.column;
  settings.top = top_left.row;
  settings.right = bottom_right.column;
  settings.bottom = bottom_right.row;
  settings.style = style;
  std::string text(title);
  std::string upper = text;
  for (char& c : upper) c = static_cast<char>(UpcaseGerman(static_cast<std::uint8_t>(c)));
  const std::size_t at = upper.find(kScaleWord);
  settings.scale_wanted = at != std::string::npos;
  // The position comes from the upper-case copy, which has the same length as text.
  if (settings.scale_wanted) text.erase(at, sizeof kScaleWord - 1);
  // For a title of blanks only, the search returns npos, and npos + 1 is 0, so everything is
  // erased.
  text.erase(text.find_last_not_of(' ') + 1);
  settings.title = text.substr(0, kMaxTitle);
}

void SetProgressColors(int frame_fg, int frame_bg, int bar_fg, int bar_bg) {
  settings.frame_attr = PairAttr(frame_fg, frame_bg);
  settings.frame_bg = frame_bg;
  settings.bar_fg = bar_fg;
  settings.bar_bg = bar_bg;
}

void StartProgress() {
  // Runs first so that the old display's area is restored before the new one is saved. It also
  // means a start refused below still removes the old bar.
  EndProgress();
  const table::WorkArea* area = table::CurrentWorkArea();
  if (area == nullptr || area->RecordCount < 2) return;
  Display next;
  next.alias = table::Alias().substr(0, kAliasLength);
  next.left = settings.left;
  next.top = settings.top;
  next.right = settings.right;
  next.bottom = settings.bottom;
  if (next.bottom - next.top < 2) return;
  int w = next.right - next.left - 1;
  const std::string scale =
      settings.scale_wanted || ProgressScaleAlways ? ScaleText(w) : std::string();
  next.scale = !scale.empty();
  if (next.scale) {
    // The bar is one cell shorter than the scale, so that it ends under the last digit of 100 and
    // not under the percent sign.
    w = static_cast<int>(scale.size()) - 1;
    // Leaves room for two bar rows and the scale: with top 10, bars in 11 and 12, the scale in 13
    // and the frame in 14.
    next.bottom = std::max(next.bottom, next.top + 4);
  }

  // The area with its shadow, cut to the screen; kept apart from the
  // window stack.
  SaveScreenRect(next.saved, std::max(next.left, 1), std::max(next.top, 1),
                 std::min(next.right + 2, platform::Video::kColumns),
                 std::min(next.bottom + 1, ScreenRows()));
  auto& console = platform::Current().console();
  const std::uint8_t say_color = SayColor;
  const std::uint8_t console_attr = console.TextAttr();
  const bool coord_mode = support::CoordMode;
  support::CoordMode = false;
  SayColor = settings.frame_attr;
  ExplodeBox(next.left, next.top, next.right, next.bottom, settings.style, settings.title);
  if (next.scale) {
    // The frame stays as drawn; only the limits for bar and scale move inwards. With inner width
    // 35 and w = 32, left grows by 1 and 33 cells remain between the limits.
    next.left += (next.right - next.left - w - 2) / 2;
    next.right = next.left + w + 2;
    PutText(next.bottom - 1, next.left + 1, scale, settings.frame_attr);
  }
  support::CoordMode = coord_mode;
  SayColor = say_color;
  console.SetTextAttr(console_attr);

  next.half_cells = ProgressBarChar == kHalfBlock;
  // Must follow the narrowing, since it uses the new left. In half cells the same column counts
  // double: left 10 gives 22 instead of 11.
  next.start = next.half_cells ? 2 * next.left + 2 : next.left + 1;
  next.current = next.start;
  next.end = next.start + (next.half_cells ? 2 * w : w);
  // The record the table stands on counts as seen, and last_record keeps the hook from counting it
  // again.
  next.seen = 1;
  next.last_record = area->RecNo;
  next.records = area->RecordCount;
  next.active = true;
  display = std::move(next);
  table::ProgressHook = Update;
  platform::Current().Pump();
}

void EndProgress() {
  if (!display.active) return;
  RestoreScreenRect(display.saved);
  table::ProgressHook = nullptr;
  display.active = false;
  platform::Current().Pump();
}

bool ProgressActive() {
  return display.active;
}

void ResetProgressDisplay() {
  // Unlike EndProgress, this does not put the saved screen area back; it only makes sure the hook
  // no longer points to a display that is being cleared.
  if (display.active) table::ProgressHook = nullptr;
  display = Display{};
  settings = BoxSettings{};
  ProgressBarChar = kHalfBlock;
  ProgressScaleAlways = false;
}

}  // namespace screen
