// The editor on the memory backend, in memo mode as the memo store runs
// it: the line table filled with a text, the keys scripted, EditText run,
// and the text, cursor and edit result read back.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/editor.h"
#include "forms/forms.h"
#include "memo/memo.h"
#include "platform/memory_platform.h"
#include "screen/screen.h"
#include "support/support.h"
#include "table/engine_hooks.h"

namespace editor_test {

using Lines = std::vector<std::string>;
using platform::BiosKey;

inline constexpr BiosKey kEsc{27, 0x01};
inline constexpr BiosKey kEnter{13, 0x1C};
inline constexpr BiosKey kBackspace{8, 0x0E};
inline constexpr BiosKey kTabKey{9, 0x0F};
inline constexpr BiosKey kUp{0, 0x48};
inline constexpr BiosKey kDown{0, 0x50};
inline constexpr BiosKey kLeft{0, 0x4B};
inline constexpr BiosKey kRight{0, 0x4D};
inline constexpr BiosKey kHome{0, 0x47};
inline constexpr BiosKey kEnd{0, 0x4F};
inline constexpr BiosKey kPgUp{0, 0x49};
inline constexpr BiosKey kPgDn{0, 0x51};
inline constexpr BiosKey kIns{0, 0x52};
inline constexpr BiosKey kDel{0, 0x53};
inline constexpr BiosKey kCtrlLeft{0, 0x73};
inline constexpr BiosKey kCtrlRight{0, 0x74};
inline constexpr BiosKey kCtrlPgUp{0, 0x84};
inline constexpr BiosKey kCtrlPgDn{0, 0x76};
inline constexpr BiosKey kCtrlEnd{0, 0x75};
inline constexpr BiosKey kF10{0, 0x44};
inline constexpr BiosKey kAltX{0, 0x2D};

// ^letter as the terminal delivers it.
constexpr BiosKey Ctrl(char letter) {
  return BiosKey{static_cast<std::uint8_t>(letter - '@'), 0};
}
inline BiosKey Char(char c) {
  return BiosKey{static_cast<std::uint8_t>(c), 0};
}
inline constexpr BiosKey kF2{0, 0x3C};

// A script of keys; scripts join with +.
using KeyList = std::vector<BiosKey>;
inline KeyList operator+(KeyList a, const KeyList& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
// Each character of the text as a typed key.
inline KeyList Typed(const std::string& text) {
  KeyList keys;
  for (const char c : text) keys.push_back(Char(c));
  return keys;
}

class EditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    support::StartErrorServices();
    support::DisableErrorHalt();
    support::CoordMode = false;
    screen::ReserveTopLine = false;
    screen::StartScreen();
    forms::StartForms();
    screen::StartMessageBoxes();
    memo::StartMemoStore();
    editor::StartEditor();
  }
  void TearDown() override {
    support::RunExitHandlers();
    memo::MemoLines.Free();
    memo::MemoEditing = false;
    memo::SoftBreakMarks = false;
    table::EngineHooks = table::EngineHookTable{};
  }

  // The text as the memo store hands it over.
  void Load(const Lines& lines) {
    ASSERT_TRUE(memo::MemoLines.Allocate());
    for (std::size_t i = 0; i < lines.size(); ++i) {
      ASSERT_TRUE(memo::MemoLines.SetLine(i + 1, lines[i]));
    }
    memo::MemoLineCount = static_cast<std::uint16_t>(lines.empty() ? 1 : lines.size());
    memo::MemoEditing = true;
  }

  void Keys(const std::vector<BiosKey>& keys) {
    for (const BiosKey& key : keys) platform_.keys().Add(key);
  }
  void Type(const std::string& cp437) {
    for (const char c : cp437) platform_.keys().Add(Char(c));
  }

  // Runs the editor over the keys, which must end the run.
  void Edit(const std::string& options = "NOSTATUS") {
    memo::MemoEditing = true;
    editor::EditText(options);
  }

  static Lines Text() {
    Lines lines;
    for (std::size_t n = 1; n <= memo::MemoLineCount; ++n) lines.push_back(memo::MemoLines.Line(n));
    return lines;
  }

  platform::MemoryPlatform platform_;
  platform::ScopedPlatform scope_{platform_};
};

}  // namespace editor_test
