/*
 * Turns the caller's position into screen cells in two steps: Relative applies the coordinate
 * mode, Absolute adds the window's offset. Cells are filled at the absolute point, but GotoXY gets
 * the relative one, so the two must not be swapped. Both waiting functions take their keys through
 * ReadOneKey.
 */
#include "forms/say.h"

#include <algorithm>

#include "forms/colors.h"
#include "platform/platform.h"
#include "screen/coordinates.h"
#include "screen/video_info.h"
#include "support/keys.h"

namespace forms {

namespace {

// A position as the caller gave it → window-relative (column, row), 1-based.
screen::ScreenPoint Relative(int a, int b) {
  screen::ScreenPoint point = screen::FromCoordMode(a, b);
  // Only the row is raised to 1; the column passes unchanged.
  point.row = std::max(point.row, 1);
  return point;
}

screen::ScreenPoint Absolute(screen::ScreenPoint relative) {
  const platform::TextWindow window = platform::Current().console().Window();
  // Both systems are 1-based, hence the -1: column 3 in a window with left edge 11 is screen
  // column 13.
  return screen::ScreenPoint{relative.column + window.left - 1, relative.row + window.top - 1};
}

// Reads one key as the program sees it: the first code, the scan code of an
// extended key read and dropped.
std::uint8_t ReadOneKey() {
  const std::uint8_t key = support::WaitKey();
  // Left unread, the scan code would pass for the next key.
  if (key == 0) support::WaitKey();
  return key;
}

}  // namespace

void WriteAt(std::string_view text, int row, int column, std::uint8_t attr) {
  const int address = screen::ScreenAddress(row, column);
  for (std::size_t i = 0; i < text.size(); ++i) {
    screen::FillScreen(address + static_cast<int>(i), 1,
                       platform::Cell{static_cast<std::uint8_t>(text[i]), attr});
  }
  RefreshScreen();
}

void Say(int column, int row, std::string_view text) {
  const screen::ScreenPoint relative = Relative(column, row);
  const screen::ScreenPoint at = Absolute(relative);
  WriteAt(text, at.row, at.column, SayColor);
  // Five characters at column 10 fill 10 to 14 and put the cursor on 16, leaving column 15 free.
  platform::Current().console().GotoXY(relative.column + static_cast<int>(text.size()) + 1,
                                       relative.row);
}

void ClearToEol(int column, int row) {
  const screen::ScreenPoint relative = Relative(column, row);
  const screen::ScreenPoint at = Absolute(relative);
  auto& console = platform::Current().console();
  // Both columns are absolute and the right edge is included: from 71 to 80 makes 10 cells.
  const int count = console.Window().right - at.column + 1;
  screen::FillScreen(screen::ScreenAddress(at.row, at.column), count,
                     platform::Cell{' ', SayColor});
  console.GotoXY(relative.column, relative.row);
  RefreshScreen();
}

void ColorArea(int column, int row, int count, int fg, int bg) {
  const screen::ScreenPoint at = Absolute(Relative(column, row));
  // The background takes the high four bits: fg 14 on bg 1 gives 30 (1Eh).
  screen::PaintAttr(count, at.row, at.column, static_cast<std::uint8_t>(fg + bg * 16));
  RefreshScreen();
}

void ShowAndWait(std::string_view text) {
  if (!text.empty()) platform::Current().console().Write(text);
  do {
    ReadOneKey();
  } while (platform::Current().keyboard().KeyPressed());
}

std::uint8_t ShowAndReadKey(std::string_view text) {
  if (!text.empty()) platform::Current().console().Write(text);
  return ReadOneKey();
}

void RefreshScreen() {}

}  // namespace forms
