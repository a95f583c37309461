// Module-internal: reading a menu's items back from the screen. Only cells
// inside the screen are read; a rectangle reaching beyond it is cut to it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace screen {

// An item start of a vertical menu: 10h, 21h-A8h, E0h-F0h (of the
// UpcaseGerman character).
bool IsMenuItemStart(std::uint8_t ch);
// An item character and hot-key candidate: 21h-A8h, E0h-F0h (letters,
// digits, punctuation, accented letters, Greek and mathematical signs; not
// the blank, not box-drawing characters).
bool IsMenuItemChar(std::uint8_t ch);

struct MenuItem {
  int row = 0;                // screen row
  int first = 0, last = 0;    // columns of the item (horizontal: the word)
  std::uint8_t letter = ' ';  // hot key, upper case
  std::string text;           // ChoiceText of the item
};

inline constexpr int kMaxHorizontalItems = 24;

struct MenuLayout {
  bool vertical = true;
  // The rectangle cut to the screen (1-based, inclusive).
  int left = 0, top = 0, right = 0, bottom = 0;
  // Only rows and words that hold an item, in screen order: a blank row
  // has no entry, so no key can ever choose it.
  std::vector<MenuItem> items;
};

// Vertical when top differs from bottom. Rows are screen rows.
MenuLayout ScanMenu(int left, int top, int right, int bottom);

}  // namespace screen
