// Any bytes as a screen library: opening and showing every screen the
// directory names must end in a drawn screen or an error line, never in a
// read outside a buffer. The header's first three bytes, which the reader
// does not interpret, choose the display settings, so every drawing path
// (row shift, shadow, saved area, monochrome mapping, placement) is taken.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "platform/memory_platform.h"
#include "screen/library.h"
#include "screen/library_format.h"
#include "screen/screen.h"
#include "support/errors.h"

namespace {

void ChooseSettings(const std::uint8_t* data, std::size_t size) {
  const std::uint8_t flags = size > 0 ? data[0] : 0;
  screen::ReserveTopLine = (flags & 0x01) != 0;
  screen::ShadowScreens = (flags & 0x02) != 0;
  screen::AutoSaveScreens = (flags & 0x04) != 0;
  screen::MonoMapping = (flags & 0x08) != 0;
  const bool placed = (flags & 0x10) != 0 && size > 2;
  screen::PlaceRow = placed ? data[1] : screen::kNoPlacement;
  screen::PlaceCol = placed ? data[2] : screen::kNoPlacement;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::MemoryPlatform memory;
  platform::ScopedPlatform installed(memory);
  support::DisableErrorHalt();
  screen::StartScreen();
  screen::ClearLibraryTable();
  // The reader is under test, not the menus a library screen may carry.
  screen::LibraryMenuRunner = nullptr;
  // Every error line waits for a key: one for the opening and one per
  // screen, in each of the two passes.
  for (std::size_t i = 0; i < 2 * (screen::kMaxLibraryScreens + 1); ++i) {
    memory.keys().Add({' ', 0x39});
  }
  memory.memory_files().Put("FUZZ.LIB", std::string(reinterpret_cast<const char*>(data), size));
  ChooseSettings(data, size);

  for (const bool keep_open : {true, false}) {
    screen::OpenLibrary(1, "FUZZ.LIB", keep_open);
    const std::size_t directory_end = screen::kLibraryHeaderSize;
    std::size_t count =
        size >= directory_end ? screen::LibraryScreenCount(std::span(data, directory_end)) : 0;
    if (count > screen::kMaxLibraryScreens) count = 0;
    for (std::size_t i = 0; i < count; ++i) {
      const std::size_t at = directory_end + i * screen::kDirectoryEntrySize;
      if (at > size || size - at < screen::kDirectoryEntrySize) break;
      const auto entry =
          screen::DecodeDirectoryEntry(std::span<const std::uint8_t, screen::kDirectoryEntrySize>(
              data + at, screen::kDirectoryEntrySize));
      screen::PopLib(1, std::string(entry.name.data(), entry.name.size()));
    }
    screen::CloseLibrary(1);
  }
  screen::ClearWindowStack();
  screen::ClearLibraryTable();
  if (memory.heap().Used() != 0) std::abort();
  return 0;
}
