// Any bytes as a screen source of `kambri-tool lib build`: reading them,
// for either palette, must end in screens or a line-numbered error, never
// in a crash or a read past the text. What was read must come back the
// same through the source text the tool writes (`lib dump` → `lib build`),
// and a library built from it must hold every screen as it was read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "screen/library_format.h"
#include "tools/screen_source.h"

namespace {

bool SameImage(const screen::ScreenImage& a, const screen::ScreenImage& b) {
  return a.rect == b.rect && a.border == b.border && a.bar_attr == b.bar_attr && a.mode == b.mode &&
         a.has_menu == b.has_menu && (!a.has_menu || a.menu == b.menu) && a.cells == b.cells;
}

void CheckWrittenSource(const screen::NamedScreen& read) {
  std::vector<screen::NamedScreen> again;
  std::string error;
  if (!tools::ParseScreenSource(tools::WriteScreenSource(read), tools::Palette::kColour, again,
                                error) ||
      again.size() != 1 || again[0].name != read.name || !SameImage(again[0].image, read.image)) {
    std::abort();
  }
}

// The built file holds each screen under its name, decoding to its image.
void CheckLibrary(const std::vector<screen::NamedScreen>& screens) {
  const screen::LibraryBuild build = screen::BuildLibraryFile(screens);
  if (build.error != screen::BuildError::kNone) return;
  const std::span<const std::uint8_t> file(build.file);
  if (file.size() < screen::kLibraryHeaderSize ||
      screen::LibraryScreenCount(file.first(screen::kLibraryHeaderSize)) != screens.size()) {
    std::abort();
  }
  for (std::size_t i = 0; i < screens.size(); ++i) {
    const std::size_t at = screen::kLibraryHeaderSize + i * screen::kDirectoryEntrySize;
    if (file.size() < at + screen::kDirectoryEntrySize) std::abort();
    const screen::DirectoryEntry entry =
        screen::DecodeDirectoryEntry(file.subspan(at).first<screen::kDirectoryEntrySize>());
    if (entry.offset > file.size() || file.size() - entry.offset < entry.length) std::abort();
    screen::ScreenImage image;
    if (screen::DecodeScreenRecord(file.subspan(entry.offset, entry.length), image) !=
        screen::RecordStatus::kOk) {
      std::abort();
    }
    std::size_t found = 0;
    for (const screen::NamedScreen& s : screens) {
      if (s.name == entry.name && SameImage(s.image, image)) ++found;
    }
    if (found != 1) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const tools::Palette palette : {tools::Palette::kColour, tools::Palette::kMono}) {
    std::vector<screen::NamedScreen> screens;
    std::string error;
    if (!tools::ParseScreenSource(text, palette, screens, error)) {
      if (error.rfind("Zeile ", 0) != 0) std::abort();
      continue;
    }
    for (const screen::NamedScreen& s : screens) {
      if (s.image.cells.size() != static_cast<std::size_t>(s.image.CellCount())) std::abort();
      CheckWrittenSource(s);
    }
    CheckLibrary(screens);
  }
  return 0;
}
