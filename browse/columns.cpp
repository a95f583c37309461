/*
 * Works out what each browse column shows and where it stands on the screen. A cell's text comes
 * from a table field, read while the column's own work area is selected, or from the
 * DataDefinitionProc of the browse's area. ComputeColumnLayout stores widths and unscrolled x
 * positions in State; Shift, ScreenColumn, DisplayWidth and ShownColumns only read State, so the
 * layout has to be computed again when the columns or headings change.
 */
#include "browse/columns.h"

#include <algorithm>

#include "browse/browse_state.h"
#include "support/errors.h"
#include "table/engine_hooks.h"
#include "table/field_info.h"
#include "table/work_areas.h"

namespace browse {
namespace {

constexpr std::size_t kKeyLimit = 100;
constexpr std::size_t kHeadingLimit = 80;
constexpr std::size_t kPictureLimit = 80;
constexpr std::size_t kRangeLimit = 14;
constexpr std::size_t kAliasLimit = 10;
constexpr std::size_t kFieldNameLimit = 11;
constexpr std::size_t kCalculatedLimit = 80;
constexpr std::uint8_t kControllingOrder = 1;

const BrowseColumn& Column(int c) {
  return State.columns[static_cast<std::size_t>(c)];
}

void Cut(std::string& text, std::size_t limit) {
  if (text.size() > limit) text.resize(limit);
}

// Runs f with the column's work area selected, then selects the browse's.
template <typename F>
auto InColumnArea(const BrowseColumn& column, F f) {
  table::Select(column.area);
  auto result = f();
  table::Select(State.area);
  return result;
}

// Width of the value alone, without the heading: the length the calculated text has at this
// moment, 4 for a memo, else the field length. A plain column without a field gives 0.
int BaseWidth(int c) {
  const BrowseColumn& column = Column(c);
  if (column.calculated) return static_cast<int>(CalculatedText(c).size());
  if (column.field == 0) return 0;
  return InColumnArea(column, [&] {
    return table::FieldType(column.field) == 'M' ? 4 : int{table::FieldLen(column.field)};
  });
}

}  // namespace

bool IndexIsOpen() {
  const auto& hooks = table::EngineHooks;
  return table::IndexModulePresent && hooks.IxFileName &&
         !hooks.IxFileName(kControllingOrder).empty();
}

std::string KeyText() {
  const auto& hooks = table::EngineHooks;
  if (!table::IndexModulePresent || !hooks.IxKeyFunction) return {};
  const table::KeyFunction key = hooks.IxKeyFunction(kControllingOrder);
  if (!key) return {};
  std::string text = key();
  Cut(text, kKeyLimit);
  return text;
}

DataDefinitionBlock AskDataDefinition(int column) {
  DataDefinitionBlock block;
  block.column = static_cast<std::uint8_t>(column);
  table::Select(State.area);
  const table::WorkArea* area = table::CurrentWorkArea();
  if (area == nullptr || !area->DataDefinitionProc) return block;
  const auto proc = area->DataDefinitionProc;
  // The procedure finds its block through this global. It points at a local variable, so it is
  // cleared before the return, and the area is selected again because the procedure may have moved
  // to another.
  DataDefinition = &block;
  proc();
  DataDefinition = nullptr;
  table::Select(State.area);
  Cut(block.heading, kHeadingLimit);
  Cut(block.picture, kPictureLimit);
  Cut(block.range_low, kRangeLimit);
  Cut(block.range_high, kRangeLimit);
  Cut(block.alias, kAliasLimit);
  Cut(block.field_name, kFieldNameLimit);
  Cut(block.calculated, kCalculatedLimit);
  return block;
}

std::string CalculatedText(int column) {
  // Tested here because AskDataDefinition answers a missing procedure with an empty block, which
  // could not be told from an empty text.
  const table::WorkArea* area = table::AreaTable(State.area);
  if (area == nullptr || !area->DataDefinitionProc) {
    support::RaiseError(254, "Data definition missing (L522) [BROWSE]");
    return {};
  }
  return AskDataDefinition(column).calculated;
}

std::string CellText(int c) {
  const BrowseColumn& column = Column(c);
  if (column.calculated) return CalculatedText(c);
  if (column.field == 0) return {};
  return InColumnArea(column, [&] { return table::FieldText(column.field); });
}

std::string HeadingText(int c) {
  for (const ColumnHeading& heading : State.headings) {
    if (heading.column == c) return heading.text;
  }
  const BrowseColumn& column = Column(c);
  if (column.calculated || column.field == 0) return {};
  return InColumnArea(column, [&] { return table::Field(column.field); });
}

void ComputeColumnLayout() {
  auto& s = State;
  const int window_width = s.layout.width;
  // Left to right, since each x builds on the column before it plus one cell between: with left 0
  // and widths 10 and 5 the positions are 0, 11 and 17.
  for (int c = 1; c <= s.column_count; ++c) {
    BrowseColumn& column = s.columns[static_cast<std::size_t>(c)];
    const int base = BaseWidth(c);
    int width = std::max(base, static_cast<int>(HeadingText(c).size()));
    width = std::min(width, window_width);
    if (s.locked > 0 && c > s.locked) {
      const BrowseColumn& last_locked = Column(s.locked);
      // Locked columns that fill the window leave no room; the column keeps
      // one cell, which never fits on the screen, rather than a width that
      // would wrap around.
      const int room = window_width - (last_locked.x + last_locked.width - s.layout.left + 1);
      width = std::min(width, std::max(room, 1));
    }
    column.width = static_cast<std::uint8_t>(width);
    column.base_width = static_cast<std::uint8_t>(std::clamp(base, 0, 255));
    column.x = c == 1 ? s.layout.left : Column(c - 1).x + Column(c - 1).width + 1;
  }
  // The slot behind the last column gets the x a next column would take, so the table needs one
  // spare slot.
  const int after = s.column_count + 1;
  s.columns[static_cast<std::size_t>(after)].x =
      s.column_count == 0 ? s.layout.left
                          : Column(s.column_count).x + Column(s.column_count).width + 1;
  table::Select(s.area);
}

int FirstScrollable() {
  return State.locked > 0 ? State.locked + 1 : 1;
}

int Shift() {
  // With one locked column, x positions 0, 11 and 17 and first_shown 3, the shift is 17 - 11 = 6,
  // so ScreenColumn paints column 3 at 11, right behind the locked part.
  return std::max(0, Column(State.first_shown).x - Column(FirstScrollable()).x);
}

int ScreenColumn(int c) {
  return c <= State.locked ? Column(c).x : Column(c).x - Shift();
}

int DisplayWidth(int c) {
  return std::min(Column(c).width, Column(c).base_width);
}

std::vector<int> ShownColumns() {
  const auto& s = State;
  std::vector<int> shown;
  for (int c = 1; c <= std::min(s.locked, s.last_shown); ++c) shown.push_back(c);
  // Starting behind the locked columns keeps them from being listed twice: locked 2, first 1, last
  // 4 gives 1, 2, 3, 4.
  for (int c = std::max(s.first_shown, s.locked + 1); c <= s.last_shown; ++c) shown.push_back(c);
  return shown;
}

}  // namespace browse
