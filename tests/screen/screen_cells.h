// Reading and preparing the memory backend's screen in tests: rows and
// columns are 1-based as the program counts them.
#pragma once

#include <cstdint>
#include <string>

#include "platform/memory_platform.h"

namespace screen_test {

// Fills the whole screen with ch in attr, so changed cells stand out.
inline void FillScreen(platform::MemoryPlatform& platform, char ch, std::uint8_t attr) {
  platform.video().Fill(0, platform.video().CellCount(),
                        platform::Cell{static_cast<std::uint8_t>(ch), attr});
}

inline platform::Cell CellAt(const platform::MemoryPlatform& platform, int row, int column) {
  return platform.video().Read((row - 1) * 80 + column - 1);
}

// Columns first..last of a screen row as UTF-8 text.
inline std::string RowText(const platform::MemoryPlatform& platform, int row, int first, int last) {
  const std::string line = platform.TextRow(row - 1);
  std::size_t start = 0;
  std::size_t end = line.size();
  int column = 0;
  for (std::size_t i = 0; i <= line.size(); ++i) {
    if (i == line.size() || (static_cast<unsigned char>(line[i]) & 0xC0) != 0x80) {
      ++column;
      if (column == first) start = i;
      if (column == last + 1) end = i;
    }
  }
  return line.substr(start, end - start);
}

}  // namespace screen_test
