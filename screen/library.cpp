/*
 * Keeps a numbered table of screen libraries and shows single screens from them. Opening a library
 * loads its header and whole directory into memory. Showing a screen looks the name up there,
 * reads and decodes its record and passes the image on for display. The file either stays open
 * between these calls or is opened again for each screen, as keep_open says. A library must be
 * opened before a screen can be shown from it.
 */
#include "screen/library.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/platform.h"
#include "screen/library_display.h"
#include "screen/library_format.h"
#include "screen/screen_error.h"
#include "support/errors.h"

namespace screen {

namespace {

// Heap the descriptor takes: name, file record, header pointer, the table
// of 100 entry pointers and the flags.
constexpr std::size_t kDescriptorBytes = 600;
// Free heap a library needs after its file is open (header and more).
constexpr std::size_t kHeaderReserve = 60;

// The flag open says that the directory is loaded, not that the file is open: without keep_open,
// file is kNoHandle between calls. The heap blocks only take up heap; the data itself is in header
// and entries.
struct Library {
  platform::HeapBlock descriptor;
  std::string name;
  platform::FileHandle file = platform::kNoHandle;
  bool keep_open = false;
  bool open = false;
  platform::HeapBlock header_block;
  std::array<std::uint8_t, kLibraryHeaderSize> header{};
  platform::HeapBlock entries_block;
  std::vector<DirectoryEntry> entries;
};

// Library n sits at index n - 1. A slot is filled by the first OpenLibrary and survives
// CloseLibrary, so its descriptor is allocated once.
std::array<std::optional<Library>, kMaxLibraries> libraries;

platform::FileSystem& Files() {
  return platform::Current().files();
}

// Null for a number out of range and for a slot not filled yet. A library that has been closed is
// still returned, so callers test open as well.
Library* Descriptor(int number) {
  if (number < 1 || number > kMaxLibraries) return nullptr;
  auto& slot = libraries[static_cast<std::size_t>(number - 1)];
  return slot ? &*slot : nullptr;
}

std::string NoMemoryText(const std::string& name) {
  return "Arbeitsspeicher ungenügend zum Öffnen der Masken-Bibliothek: "_cp437 + name +
         " [OpenLibrary]";
}

std::string ReadErrorText(const std::string& name) {
  return "FEHLER beim Lesen der Bildschirmbibliothek: " + name + " [OpenLibrary]";
}

std::string CorruptText(const std::string& name) {
  return "FEHLER: beschädigte Bildschirmbibliothek: ("_cp437 + name + ") [PopLib]";
}

int OpenForReading(const std::string& name, platform::FileHandle& file) {
  return Files().Open(name, platform::Access::kRead, platform::Share::kDenyNone, file);
}

// A read-only file that cannot be closed is beyond repair: the run-time's
// input/output error ends the program.
void CloseOrHalt(Library& lib) {
  const int code = Files().Close(lib.file);
  lib.file = platform::kNoHandle;
  if (code != platform::dos::kOk) {
    support::ErrorResult = static_cast<std::int16_t>(code);
    support::ErrorContext = lib.name;
    support::ShowErrorAndHalt();
  }
}

// Leaves the file alone; whoever calls this deals with the handle.
void ReleaseDirectory(Library& lib) {
  lib.entries.clear();
  lib.entries_block.Release();
  lib.header_block.Release();
  lib.open = false;
}

// OpenLibrary gives up: nothing of the library stays, not even its file.
void GiveUp(Library& lib, int code, const std::string& text) {
  ReleaseDirectory(lib);
  if (lib.file != platform::kNoHandle) {
    // The result of this close is ignored, so the message names the error that led here.
    Files().Close(lib.file);
    lib.file = platform::kNoHandle;
  }
  ScreenError(code, text);
}

// Reads exactly count bytes; the DOS code, or 0 for a short read, in code.
bool ReadExactly(platform::FileHandle file, void* buffer, std::size_t count, int& code) {
  std::size_t got = 0;
  code = Files().Read(file, buffer, count, got);
  return code == platform::dos::kOk && got == count;
}

// The binary search relies on a directory sorted by name in byte order, which is not checked on
// loading. The search may stop at the next greater name, hence the final comparison.
const DirectoryEntry* FindEntry(const Library& lib, const ScreenName& name) {
  const auto less = [](const DirectoryEntry& entry, const ScreenName& key) {
    return std::memcmp(entry.name.data(), key.data(), key.size()) < 0;
  };
  const auto it = std::lower_bound(lib.entries.begin(), lib.entries.end(), name, less);
  return it != lib.entries.end() && it->name == name ? &*it : nullptr;
}

// Reads and decodes the entry's record from the open file. Returns the
// code of the "beschädigte" message (0 for a short read or a corrupt
// record), or nothing when the record could be read.
std::optional<int> ReadScreen(const Library& lib, const DirectoryEntry& entry, RecordStatus& status,
                              ScreenImage& image) {
  int code = Files().Seek(lib.file, entry.offset);
  if (code != platform::dos::kOk) return code;
  std::array<std::uint8_t, kMaxScreenRecord> record;
  // The length comes from the file and is checked before the read, since the record buffer has a
  // fixed size.
  if (entry.length > record.size()) return 0;
  if (!ReadExactly(lib.file, record.data(), entry.length, code)) return code;
  status = DecodeScreenRecord(std::span(record.data(), entry.length), image);
  if (status == RecordStatus::kCorrupt) return 0;
  return std::nullopt;
}

}  // namespace

// A number out of range is ignored without a message. The steps run from descriptor through file
// and header to directory, and a failure on the way leaves the library not open.
void OpenLibrary(int number, std::string_view file_name, bool keep_open) {
  if (number < 1 || number > kMaxLibraries) return;
  auto& slot = libraries[static_cast<std::size_t>(number - 1)];
  if (!slot) {
    platform::HeapBlock descriptor(kDescriptorBytes);
    // Tested before the slot is filled, so a failed allocation leaves it empty.
    if (!descriptor) {
      ScreenError(217, NoMemoryText(std::string(file_name)));
      return;
    }
    slot.emplace();
    slot->descriptor = std::move(descriptor);
  }
  Library& lib = *slot;
  // Must come before name and keep_open are replaced: CloseLibrary needs the old values to close
  // the old file and to name it in a message.
  if (lib.open) CloseLibrary(number);
  lib.name = std::string(file_name);
  lib.keep_open = keep_open;

  const int open_code = OpenForReading(lib.name, lib.file);
  if (open_code != platform::dos::kOk) {
    lib.file = platform::kNoHandle;
    ScreenError(open_code, "Library: " + lib.name + " nicht gefunden." + " [OpenLibrary]");
    return;
  }
  if (platform::Current().heap().MaxAvail() <= kHeaderReserve) {
    GiveUp(lib, 217, NoMemoryText(lib.name));
    return;
  }
  lib.header_block = platform::HeapBlock(kLibraryHeaderSize);
  int code = 0;
  if (!ReadExactly(lib.file, lib.header.data(), lib.header.size(), code)) {
    GiveUp(lib, code, ReadErrorText(lib.name));
    return;
  }
  const std::size_t count = LibraryScreenCount(lib.header);
  // The count from the header is limited before it sizes the allocation and the read.
  if (count > kMaxLibraryScreens) {
    GiveUp(lib, 0, ReadErrorText(lib.name));
    return;
  }
  lib.entries_block = platform::HeapBlock(count * kDirectoryEntrySize);
  // An empty library is valid, so a missing block counts as lack of memory only if there are
  // entries.
  if (count > 0 && !lib.entries_block) {
    GiveUp(lib, 217, NoMemoryText(lib.name));
    return;
  }
  std::vector<std::uint8_t> directory(count * kDirectoryEntrySize);
  if (!ReadExactly(lib.file, directory.data(), directory.size(), code)) {
    GiveUp(lib, code, ReadErrorText(lib.name));
    return;
  }
  lib.entries.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    lib.entries.push_back(DecodeDirectoryEntry(std::span<const std::uint8_t, kDirectoryEntrySize>(
        directory.data() + i * kDirectoryEntrySize, kDirectoryEntrySize)));
  }
  // Set only when the directory is complete; PopLib and LibraryIsOpen depend on it.
  lib.open = true;
  if (!keep_open) CloseOrHalt(lib);
}

bool LibraryIsOpen(int number) {
  const Library* lib = Descriptor(number);
  return lib != nullptr && lib->open;
}

// Does nothing if the library is not open. Without keep_open there is no file left to close, and
// only the directory is released.
void CloseLibrary(int number) {
  Library* lib = Descriptor(number);
  if (lib == nullptr || !lib->open) return;
  ReleaseDirectory(*lib);
  if (lib->keep_open && lib->file != platform::kNoHandle) {
    const int code = Files().Close(lib->file);
    lib->file = platform::kNoHandle;
    if (code != platform::dos::kOk) {
      ScreenError(code, "FEHLER: Bildschirmbibliothek kann nicht geschlossen werden: " + lib->name +
                            " [CloseLibrary]");
    }
  }
}

// A library that is not open is passed over silently, while a name missing from its directory is
// reported with code 2.
void PopLib(int number, std::string_view screen_name) {
  const ScreenName name = LookupName(screen_name);
  Library* lib = Descriptor(number);
  if (lib == nullptr || !lib->open) return;
  const DirectoryEntry* entry = FindEntry(*lib, name);
  if (entry == nullptr) {
    ScreenError(2, "FEHLER: Bildschirm " + std::string(name.data(), name.size()) +
                       " nicht in der Bibliothek " + lib->name + " [PopLib]");
    return;
  }
  if (!lib->keep_open) {
    const int code = OpenForReading(lib->name, lib->file);
    if (code != platform::dos::kOk) {
      lib->file = platform::kNoHandle;
      // If the file cannot be opened again, the library counts as closed, and later calls return
      // without a message until OpenLibrary succeeds.
      ReleaseDirectory(*lib);
      ScreenError(code, "FEHLER: Bildschirmbibliothek kann nicht wieder geöffnet werden ("_cp437 +
                            lib->name + ") [PopLib]");
      return;
    }
  }
  RecordStatus status = RecordStatus::kOk;
  ScreenImage image;
  const std::optional<int> corrupt = ReadScreen(*lib, *entry, status, image);
  // Closes before the result is looked at, so the file is shut after a corrupt record too.
  if (!lib->keep_open) CloseOrHalt(*lib);
  // A value here, even 0, means the record was unusable. A readable record with a status other
  // than kOk shows neither screen nor message.
  if (corrupt) {
    ScreenError(*corrupt, CorruptText(lib->name));
  } else if (status == RecordStatus::kOk) {
    ShowScreenImage(image);
  }
}

// Empties the slots completely, including the descriptors that CloseLibrary keeps.
void ClearLibraryTable() {
  for (auto& slot : libraries) slot.reset();
}

}  // namespace screen
