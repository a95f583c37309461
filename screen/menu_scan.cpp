/*
 * Finds a menu's items by reading the characters already on the screen. ScanMenu cuts the
 * rectangle to the screen and lets its shape pick the scanner: several rows give one item per
 * non-blank row, a single row gives one item per word. Both scanners copy cells with RowCells,
 * take the hot key from the colours through HotKey and append to layout.items in screen order.
 */
#include "screen/menu_scan.h"

#include <algorithm>

#include "platform/video.h"
#include "screen/upcase_german.h"
#include "screen/video_info.h"

namespace screen {

namespace {

constexpr std::uint8_t kPointer = 0x10;
constexpr std::size_t kMaxChoiceText = 255;

bool InItemRange(std::uint8_t ch) {
  return (ch >= 0x21 && ch <= 0xA8) || (ch >= 0xE0 && ch <= 0xF0);
}

// The cells of one screen row from column first to column last.
std::vector<platform::Cell> RowCells(int row, int first, int last) {
  // Both columns are inclusive. The count must be positive, since a negative one would become a
  // huge size; ScanMenu returns before scanning when the cut leaves nothing.
  std::vector<platform::Cell> cells(static_cast<std::size_t>(last - first + 1));
  CopyFromScreen(ScreenAddress(row, first), cells.data(), static_cast<int>(cells.size()));
  return cells;
}

std::uint8_t Upper(const platform::Cell& cell) {
  return UpcaseGerman(cell.ch);
}

// The hot key of an item: its first character, unless exactly one item
// character in [from, to) differs in attribute from `attr`.
std::uint8_t HotKey(const std::vector<platform::Cell>& cells, std::size_t from, std::size_t to,
                    std::uint8_t attr) {
  // With attribute 07 all over and only the v of "Save" in 0F, the result is V. Two odd letters
  // cancel each other and the first character S is taken. Blanks never count, whatever their
  // colour.
  int count = 0;
  std::uint8_t marked = 0;
  for (std::size_t i = from; i < to; ++i) {
    if (IsMenuItemChar(cells[i].ch) && cells[i].attr != attr) {
      ++count;
      marked = Upper(cells[i]);
    }
  }
  return count == 1 ? marked : Upper(cells[from]);
}

void ScanVertical(MenuLayout& layout) {
  for (int row = layout.top; row <= layout.bottom; ++row) {
    const std::vector<platform::Cell> cells = RowCells(row, layout.left, layout.right);
    const auto start = std::find_if(cells.begin(), cells.end(),
                                    [](const platform::Cell& c) { return IsMenuItemStart(c.ch); });
    if (start == cells.end()) continue;
    const auto at = static_cast<std::size_t>(start - cells.begin());
    MenuItem item;
    item.row = row;
    item.first = layout.left + static_cast<int>(at);
    item.last = layout.right;
    item.letter = HotKey(cells, at, cells.size(), start->attr);
    // The text begins at the first real item character, so a leading pointer belongs to the item's
    // columns but not to its text. It ends at the first blank: "Save as" yields SAVE.
    auto word = std::find_if(cells.begin(), cells.end(),
                             [](const platform::Cell& c) { return IsMenuItemChar(c.ch); });
    for (; word != cells.end() && word->ch != ' ' && item.text.size() < kMaxChoiceText; ++word) {
      item.text += static_cast<char>(Upper(*word));
    }
    layout.items.push_back(std::move(item));
  }
}

void ScanHorizontal(MenuLayout& layout) {
  const int row = layout.top;
  const std::vector<platform::Cell> cells = RowCells(row, layout.left, layout.right);
  std::size_t i = 0;
  while (layout.items.size() < kMaxHorizontalItems) {
    while (i < cells.size() && !IsMenuItemChar(cells[i].ch)) ++i;
    if (i == cells.size()) break;
    const std::size_t from = i;
    while (i < cells.size() && IsMenuItemChar(cells[i].ch)) ++i;
    // The cell just left of the item sets the plain colour; for an item at
    // column 1 that is the last cell of the row above, as in video memory.
    platform::Cell before;
    if (from > 0) {
      before = cells[from - 1];
    } else {
      CopyFromScreen(ScreenAddress(row, layout.left) - 1, &before, 1);
    }
    MenuItem item;
    item.row = row;
    item.first = layout.left + static_cast<int>(from);
    // i is already one past the word. With left 5 and a word in cells 2 to 5, from is 2 and i is
    // 6, giving columns 7 to 10.
    item.last = layout.left + static_cast<int>(i) - 1;
    item.letter = HotKey(cells, from, i, before.attr);
    for (std::size_t k = from; k < i; ++k) item.text += static_cast<char>(Upper(cells[k]));
    layout.items.push_back(std::move(item));
  }
}

}  // namespace

bool IsMenuItemStart(std::uint8_t ch) {
  const std::uint8_t upper = UpcaseGerman(ch);
  return upper == kPointer || InItemRange(upper);
}

bool IsMenuItemChar(std::uint8_t ch) {
  return InItemRange(UpcaseGerman(ch));
}

MenuLayout ScanMenu(int left, int top, int right, int bottom) {
  MenuLayout layout;
  // Decided before the cut, so a menu of several rows stays vertical even when only one of them
  // lies on the screen.
  layout.vertical = top != bottom;
  layout.left = std::max(left, 1);
  layout.right = std::min(right, platform::Video::kColumns);
  layout.top = std::max(top, 1);
  layout.bottom = std::min(bottom, ScreenRows());
  if (layout.left > layout.right || layout.top > layout.bottom) return layout;
  if (layout.vertical) {
    ScanVertical(layout);
  } else {
    ScanHorizontal(layout);
  }
  return layout;
}

}  // namespace screen
