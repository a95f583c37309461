// A memory platform with the screen and form-input modules started, every
// setting at its start value and the error halt off.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "forms/forms.h"
#include "platform/memory_platform.h"
#include "screen/screen.h"
#include "screen/screen_cells.h"
#include "support/support.h"

namespace forms_test {

class FormsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    support::StartErrorServices();
    support::DisableErrorHalt();
    support::DateStyle = 0;
    support::CountryDateStyle = 0;
    support::CoordMode = false;
    screen::SayColor = 0x07;
    forms::GetColor = 0x70;
    forms::MessageRow = 0;
    forms::InsertMode = false;
    forms::SetBell(550, 0, 100);
    screen::StartScreen();
    forms::StartForms();
  }

  void TearDown() override { support::RunExitHandlers(); }

  void FillAll(char ch, std::uint8_t attr = 0x1F) { screen_test::FillScreen(platform_, ch, attr); }
  platform::Cell CellAt(int row, int column) const {
    return screen_test::CellAt(platform_, row, column);
  }

  // Columns first..last (1-based) of a row; the cells are ASCII here.
  std::string Text(int row, int first, int last) const {
    return platform_.TextRow(row - 1).substr(first - 1, last - first + 1);
  }

  std::string Attrs(int row, int first, int last) const {
    return platform_.AttrRow(row - 1).substr((first - 1) * 2, (last - first + 1) * 2);
  }

  // 1-based cursor position on the screen.
  std::pair<int, int> Cursor() const {
    return {platform_.video().CursorX() + 1, platform_.video().CursorY() + 1};
  }

  platform::MemoryPlatform platform_;
  platform::ScopedPlatform scope_{platform_};
};

}  // namespace forms_test
