// A memory platform with the screen module started and every screen
// setting at its start value; the error halt is off.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/memory_platform.h"
#include "screen/screen.h"
#include "screen/screen_cells.h"
#include "support/support.h"

namespace screen_test {

inline void ResetScreenSettings() {
  screen::AttrTable = nullptr;
  screen::MonoMapping = false;
  screen::VgaBlinkControl = false;
  screen::ReserveTopLine = true;
  screen::RowShift = 0;
  screen::PlaceRow = screen::kNoPlacement;
  screen::PlaceCol = screen::kNoPlacement;
  screen::ExplodeMode = 2;
  screen::ExplodeDelay = 20;
  screen::ClearBoxInside = true;
  screen::SayColor = 0x07;
  support::CoordMode = false;
}

class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    support::StartErrorServices();
    support::DisableErrorHalt();
    ResetScreenSettings();
    screen::StartScreen();
  }

  void TearDown() override { screen::ClearWindowStack(); }

  void FillAll(char ch, std::uint8_t attr = 0x1F) { screen_test::FillScreen(platform_, ch, attr); }
  platform::Cell CellAt(int row, int column) const {
    return screen_test::CellAt(platform_, row, column);
  }
  // Columns first..last (1-based) of a screen row as UTF-8 text.
  std::string Text(int row, int first, int last) const {
    return screen_test::RowText(platform_, row, first, last);
  }

  // A whole screen row as UTF-8 text without its trailing blanks.
  std::string Line(int row) const {
    std::string line = platform_.TextRow(row - 1);
    line.erase(line.find_last_not_of(' ') + 1);
    return line;
  }

  // Attributes of columns first..last as hex pairs.
  std::string Attrs(int row, int first, int last) const {
    return platform_.AttrRow(row - 1).substr((first - 1) * 2, (last - first + 1) * 2);
  }

  platform::MemoryPlatform platform_;
  platform::ScopedPlatform scope_{platform_};
};

}  // namespace screen_test
