// A memory platform with fresh error services; the end of the program is
// caught as an exception carrying the exit code.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "platform/memory_platform.h"
#include "support/support.h"

namespace support_test {

struct ProgramEnded {
  int exit_code;
};

class SupportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    support::StartErrorServices();
    support::SetEndProgramHook([](int exit_code) { throw ProgramEnded{exit_code}; });
    support::FourDigitYears = false;
    support::CoordMode = false;
  }

  void TearDown() override {
    support::RunExitHandlers();
    support::SetEndProgramHook(nullptr);
  }

  // The exit code when `action` ends the program, nothing when it returns.
  static std::optional<int> ExitCodeOf(const std::function<void()>& action) {
    try {
      action();
    } catch (const ProgramEnded& ended) {
      return ended.exit_code;
    }
    return std::nullopt;
  }

  platform::MemoryPlatform platform_;
  platform::ScopedPlatform scope_{platform_};
};

// A text row of the screen: UTF-8 `text` padded with blanks to 80 columns.
inline std::string Row(const std::string& text) {
  int columns = 0;
  for (const char c : text) columns += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  return text + std::string(80 - columns, ' ');
}

}  // namespace support_test
