// The editor's option, settings, printing and help tests: an editing run
// whose screens are watched from the idle procedure, in memo or file mode.
#pragma once

#include <string>
#include <vector>

#include "editor_fixture.h"
#include "support/keys.h"

namespace editor_test {

inline constexpr BiosKey kF1{0, 0x3B};
inline constexpr BiosKey kF2Key{0, 0x3C};
inline constexpr BiosKey kF3Key{0, 0x3D};
inline constexpr BiosKey kF6{0, 0x40};
inline constexpr BiosKey kShiftF1{0, 0x54};
inline constexpr BiosKey kShiftF2{0, 0x55};
inline constexpr BiosKey kShiftF3{0, 0x56};
inline constexpr BiosKey kShiftF6{0, 0x59};
inline constexpr BiosKey kQuit[] = {Ctrl('K'), BiosKey{'Q', 0}};

class OptionsTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    Screens().clear();
    support::IdleProc = [] {
      auto& p = static_cast<platform::MemoryPlatform&>(platform::Current());
      std::string screen;
      for (int row = 0; row < 25; ++row) screen += p.TextRow(row) + "\n";
      // A wait that never ends must fail the test, not fill the memory.
      if (Screens().empty() || Screens().back() != screen) Screens().push_back(screen);
    };
  }
  void TearDown() override {
    support::IdleProc = nullptr;
    memo::MemoMaxLines = 1024;
    EditorTest::TearDown();
  }

  static std::vector<std::string>& Screens() {
    static std::vector<std::string> screens;
    return screens;
  }
  // Some screen the user waited on showed the text (UTF-8).
  static bool Shown(const std::string& utf8) {
    for (const std::string& screen : Screens()) {
      if (screen.find(utf8) != std::string::npos) return true;
    }
    return false;
  }

  platform::MemoryFileSystem& Files() { return platform_.memory_files(); }
  platform::MemoryPrinters& Printers() { return platform_.memory_printers(); }

  // A file-mode run over the scripted keys, which must all be used.
  void EditFile(const std::string& command) {
    memo::MemoEditing = false;
    editor::EditText(command);
    EXPECT_TRUE(platform_.keys().Empty());
  }
  // A memo-mode run over the text and keys, which must all be used.
  void EditNote(const Lines& lines, const std::string& options = "NOSTATUS") {
    Load(lines);
    Edit(options);
    EXPECT_TRUE(platform_.keys().Empty());
  }
  void Quit() { Keys({kQuit[0], kQuit[1]}); }
  // The user looks at the screen before the next key.
  void Wait() { platform_.keys().Pause(); }
  // Work that looks for a key at every step (printing, reformatting) finds
  // none for that many steps.
  void Unhurried(int steps = 10) {
    for (int i = 0; i < steps; ++i) Wait();
  }
};

}  // namespace editor_test
