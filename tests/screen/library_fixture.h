// Screen libraries built in memory for the library tests: small images
// with recognisable cells, a library file from them, and the error line.
#pragma once

#include <string>
#include <vector>

#include "screen/library.h"
#include "screen/library_format.h"
#include "screen_fixture.h"

namespace screen_test {

inline screen::ScreenName Name(std::string_view text) {
  return screen::LookupName(text);
}

// A top..bottom x left..right image whose cells spell fill in attr.
inline screen::ScreenImage Image(int top, int left, int bottom, int right, char fill = 'x',
                                 std::uint8_t attr = 0x1E) {
  screen::ScreenImage image;
  image.rect = {static_cast<std::uint8_t>(top), static_cast<std::uint8_t>(left),
                static_cast<std::uint8_t>(bottom), static_cast<std::uint8_t>(right)};
  image.cells.assign(static_cast<std::size_t>(image.CellCount()),
                     platform::Cell{static_cast<std::uint8_t>(fill), attr});
  return image;
}

inline std::string LibraryBytes(std::vector<screen::NamedScreen> screens) {
  const screen::LibraryBuild build = screen::BuildLibraryFile(std::move(screens));
  EXPECT_EQ(build.error, screen::BuildError::kNone);
  return std::string(build.file.begin(), build.file.end());
}

class LibraryTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    screen::ClearLibraryTable();
    screen::AutoSaveScreens = false;
    screen::ShadowScreens = false;
    screen::LibraryMenuRunner = nullptr;
  }

  void TearDown() override {
    for (int number = 1; number <= screen::kMaxLibraries; ++number) screen::CloseLibrary(number);
    screen::ClearLibraryTable();
    screen::LibraryMenuRunner = nullptr;
    ScreenTest::TearDown();
  }

  void PutLibrary(const std::string& file, std::vector<screen::NamedScreen> screens) {
    platform_.memory_files().Put(file, LibraryBytes(std::move(screens)));
  }

  // Queues the key every ScreenError waits for.
  void ExpectErrorLine() { platform_.keys().Add({' ', 0x39}); }

  // The error line ScreenError left on row 1, without the bell.
  std::string ErrorLine() {
    std::string line = Line(1);
    const std::string marker = "Fehler";
    const auto at = line.find(marker);
    return at == std::string::npos ? line : line.substr(at);
  }
};

}  // namespace screen_test
