/*
 * Converts screen libraries between bytes and structures: directory entries, run-length coded
 * screen records and whole files. In a cell stream the second byte of a unit decides its meaning:
 * FFh marks a repeat, 00h a literal run, and any other value is the attribute of a single cell.
 * EncodeSegment and DecodeScreenRecord must agree on this and on the head offsets below.
 * BuildLibraryFile joins the record and directory encoders, sorting first because directory and
 * records share one order. Failures come back as status values.
 */
#include "screen/library_format.h"

#include <algorithm>
#include <cstring>

#include "screen/upcase_german.h"

namespace screen {

namespace {

constexpr std::uint8_t kSignature = 'S';
constexpr std::uint8_t kFormatVersion = 3;
constexpr std::uint8_t kRepeatMark = 0xFF;
constexpr std::uint8_t kLiteralMark = 0x00;
constexpr std::size_t kMaxRun = 255;

// Offsets inside the record head.
constexpr std::size_t kTopAt = 2;
constexpr std::size_t kBorderAt = 6;
constexpr std::size_t kBarAt = 7;
constexpr std::size_t kModeAt = 8;
constexpr std::size_t kMenuFlagAt = 11;

// Offsets inside a directory entry.
constexpr std::size_t kOffsetAt = 8;
constexpr std::size_t kLengthAt = 11;

// One byte holds two decimal digits, so value must be below 100: 42 becomes 42h.
std::uint8_t PackDigits(std::uint32_t value) {
  return static_cast<std::uint8_t>(((value / 10) << 4) | (value % 10));
}

std::uint32_t UnpackDigits(std::uint8_t byte) {
  return (byte >> 4) * 10u + (byte & 0x0F);
}

// A single unit cannot carry these attributes: they mark runs.
bool NeedsRun(const platform::Cell& cell) {
  return cell.attr == kRepeatMark || cell.attr == kLiteralMark;
}

// Needs from inside the span. The cap exists because the count is stored in one byte: 300 equal
// cells become runs of 255 and 45.
std::size_t EqualRun(std::span<const platform::Cell> cells, std::size_t from) {
  std::size_t n = 1;
  while (from + n < cells.size() && n < kMaxRun && cells[from + n] == cells[from]) ++n;
  return n;
}

// A repeat costs 4 bytes and a plain cell 2, so three equal cells save two bytes while two save
// nothing. Two cells that cannot stand alone would cost 6 bytes as a literal, so there the repeat
// already wins.
bool WorthRepeat(std::span<const platform::Cell> cells, std::size_t from) {
  const std::size_t run = EqualRun(cells, from);
  return run >= 3 || (run == 2 && NeedsRun(cells[from]));
}

// The attribute goes second, the position where the decoder looks for a run mark.
void PutCell(std::vector<std::uint8_t>& out, const platform::Cell& cell) {
  out.push_back(cell.ch);
  out.push_back(cell.attr);
}

// One segment (a window row, or the whole stream of a full screen).
void EncodeSegment(std::span<const platform::Cell> cells, std::vector<std::uint8_t>& out) {
  std::size_t at = 0;
  while (at < cells.size()) {
    if (WorthRepeat(cells, at)) {
      const std::size_t run = EqualRun(cells, at);
      // Count first, then mark: four cells 'A' with attribute 07h become 04 FF 41 07.
      out.push_back(static_cast<std::uint8_t>(run));
      out.push_back(kRepeatMark);
      PutCell(out, cells[at]);
      at += run;
    } else if (NeedsRun(cells[at])) {
      // Safe cells cost the same inside the literal as on their own, so the
      // literal runs on until a repeat pays off.
      std::size_t n = 1;
      while (at + n < cells.size() && n < kMaxRun && !WorthRepeat(cells, at + n)) ++n;
      out.push_back(static_cast<std::uint8_t>(n));
      out.push_back(kLiteralMark);
      for (std::size_t i = 0; i < n; ++i) PutCell(out, cells[at + i]);
      at += n;
    } else {
      PutCell(out, cells[at]);
      ++at;
    }
  }
}

bool NameLess(const ScreenName& a, const ScreenName& b) {
  // memcmp compares unsigned bytes, so CP437 letters from 80h up sort after the ASCII ones even
  // where char is signed.
  return std::memcmp(a.data(), b.data(), a.size()) < 0;
}

}  // namespace

// Needs at least 24 header bytes. The count is returned as stored, not compared with
// kMaxLibraryScreens.
std::uint16_t LibraryScreenCount(std::span<const std::uint8_t> header) {
  return static_cast<std::uint16_t>(header[kLibraryCountOffset] |
                                    (header[kLibraryCountOffset + 1] << 8));
}

DirectoryEntry DecodeDirectoryEntry(std::span<const std::uint8_t, kDirectoryEntrySize> bytes) {
  DirectoryEntry entry;
  std::memcpy(entry.name.data(), bytes.data(), kScreenNameLength);
  // The highest digit pair comes first: bytes 12h 34h 56h give offset 123456. The length after it
  // is stored low byte first.
  entry.offset = UnpackDigits(bytes[kOffsetAt]) * 10000 + UnpackDigits(bytes[kOffsetAt + 1]) * 100 +
                 UnpackDigits(bytes[kOffsetAt + 2]);
  entry.length = static_cast<std::uint16_t>(bytes[kLengthAt] | (bytes[kLengthAt + 1] << 8));
  return entry;
}

void EncodeDirectoryEntry(const DirectoryEntry& entry,
                          std::span<std::uint8_t, kDirectoryEntrySize> out) {
  std::fill(out.begin(), out.end(), std::uint8_t{0});
  std::memcpy(out.data(), entry.name.data(), kScreenNameLength);
  // The remainder drops digits above the sixth, so a larger offset would be stored wrongly;
  // BuildLibraryFile refuses such offsets beforehand.
  out[kOffsetAt] = PackDigits(entry.offset / 10000 % 100);
  out[kOffsetAt + 1] = PackDigits(entry.offset / 100 % 100);
  out[kOffsetAt + 2] = PackDigits(entry.offset % 100);
  out[kLengthAt] = static_cast<std::uint8_t>(entry.length & 0xFF);
  out[kLengthAt + 1] = static_cast<std::uint8_t>(entry.length >> 8);
}

// Fills image step by step, so its contents count only when the result is kOk. Bytes left over
// after the cells and the menu rectangle are ignored.
RecordStatus DecodeScreenRecord(std::span<const std::uint8_t> record, ScreenImage& image) {
  if (record.size() < 2) return RecordStatus::kCorrupt;
  // Tested before the head length, so a short record of another kind reports kWrongSignature and
  // not kCorrupt.
  if (record[0] != kSignature || record[1] != kFormatVersion) return RecordStatus::kWrongSignature;
  if (record.size() < kScreenRecordHead) return RecordStatus::kCorrupt;
  image.rect = {record[kTopAt], record[kTopAt + 1], record[kTopAt + 2], record[kTopAt + 3]};
  image.border = record[kBorderAt];
  image.bar_attr = record[kBarAt];
  image.mode = record[kModeAt];
  image.has_menu = record[kMenuFlagAt] != 0;
  // A reversed rectangle could give a negative cell count, which would turn into a huge size in
  // the cast below. With this check the total lies between 1 and 65,536.
  if (image.rect.bottom < image.rect.top || image.rect.right < image.rect.left) {
    return RecordStatus::kCorrupt;
  }
  const auto total = static_cast<std::size_t>(image.CellCount());
  image.cells.clear();
  image.cells.reserve(total);
  std::size_t at = kScreenRecordHead;
  // The subtraction cannot wrap, because at moves forward only over bytes already checked with
  // has.
  const auto has = [&](std::size_t bytes) { return record.size() - at >= bytes; };
  while (image.cells.size() < total) {
    if (!has(2)) return RecordStatus::kCorrupt;
    const std::uint8_t first = record[at];
    const std::uint8_t second = record[at + 1];
    at += 2;
    if (second == kRepeatMark) {
      // A count of zero adds no cell but still uses up bytes, so the loop ends even on a record
      // full of empty runs.
      if (!has(2) || image.cells.size() + first > total) return RecordStatus::kCorrupt;
      image.cells.insert(image.cells.end(), first, platform::Cell{record[at], record[at + 1]});
      at += 2;
    } else if (second == kLiteralMark) {
      if (!has(2u * first) || image.cells.size() + first > total) return RecordStatus::kCorrupt;
      for (int i = 0; i < first; ++i, at += 2) {
        image.cells.push_back({record[at], record[at + 1]});
      }
    } else {
      image.cells.push_back({first, second});
    }
  }
  if (image.has_menu) {
    if (!has(kMenuRectSize)) return RecordStatus::kCorrupt;
    image.menu = {record[at], record[at + 1], record[at + 2], record[at + 3]};
  }
  return RecordStatus::kOk;
}

// The caller supplies exactly CellCount cells: the number is not stored, and the decoder works it
// out again from the rectangle. Head bytes 9 and 10 stay zero.
std::vector<std::uint8_t> EncodeScreenRecord(const ScreenImage& image) {
  std::vector<std::uint8_t> out(kScreenRecordHead, 0);
  out[0] = kSignature;
  out[1] = kFormatVersion;
  out[kTopAt] = image.rect.top;
  out[kTopAt + 1] = image.rect.left;
  out[kTopAt + 2] = image.rect.bottom;
  out[kTopAt + 3] = image.rect.right;
  out[kBorderAt] = image.border;
  out[kBarAt] = image.bar_attr;
  out[kModeAt] = image.mode;
  out[kMenuFlagAt] = image.has_menu ? 1 : 0;
  const std::span<const platform::Cell> cells(image.cells);
  if (image.FullScreen()) {
    EncodeSegment(cells, out);
  } else {
    const auto width = static_cast<std::size_t>(image.Width());
    // Each row is its own segment, so a run never crosses from one window row into the next.
    for (std::size_t row = 0; row * width < cells.size(); ++row) {
      EncodeSegment(cells.subspan(row * width, std::min(width, cells.size() - row * width)), out);
    }
  }
  if (image.has_menu) {
    out.insert(out.end(), {image.menu.top, image.menu.left, image.menu.bottom, image.menu.right});
  }
  return out;
}

LibraryBuild BuildLibraryFile(std::vector<NamedScreen> screens) {
  LibraryBuild build;
  if (screens.size() > kMaxLibraryScreens) {
    build.error = BuildError::kTooManyScreens;
    return build;
  }
  // Sorting brings equal names together, so the duplicate check only has to compare neighbours.
  std::stable_sort(screens.begin(), screens.end(), [](const NamedScreen& a, const NamedScreen& b) {
    return NameLess(a.name, b.name);
  });
  for (std::size_t i = 1; i < screens.size(); ++i) {
    if (screens[i].name == screens[i - 1].name) {
      build.error = BuildError::kDuplicateName;
      build.name = screens[i].name;
      return build;
    }
  }
  // Header and directory get their full size up front, so file.size() is the offset of the next
  // record. With two screens the first record starts at 46 + 2 * 15 = 76.
  std::vector<std::uint8_t> file(kLibraryHeaderSize + kDirectoryEntrySize * screens.size(), 0);
  file[kLibraryCountOffset] = static_cast<std::uint8_t>(screens.size() & 0xFF);
  file[kLibraryCountOffset + 1] = static_cast<std::uint8_t>(screens.size() >> 8);
  for (std::size_t i = 0; i < screens.size(); ++i) {
    const std::vector<std::uint8_t> record = EncodeScreenRecord(screens[i].image);
    // Set before the checks so that an error names its screen; cleared again on success.
    build.name = screens[i].name;
    if (record.size() > kMaxScreenRecord) {
      build.error = BuildError::kRecordTooLong;
      build.record_size = record.size();
      return build;
    }
    // Limits where a record starts, not where it ends; the last one may run past kMaxRecordOffset.
    if (file.size() > kMaxRecordOffset) {
      build.error = BuildError::kFileTooLarge;
      return build;
    }
    const DirectoryEntry entry{screens[i].name, static_cast<std::uint32_t>(file.size()),
                               static_cast<std::uint16_t>(record.size())};
    // The span points into file and must be used before the insert below, which may move the
    // buffer.
    EncodeDirectoryEntry(entry, std::span<std::uint8_t, kDirectoryEntrySize>(
                                    file.data() + kLibraryHeaderSize + i * kDirectoryEntrySize,
                                    kDirectoryEntrySize));
    file.insert(file.end(), record.begin(), record.end());
  }
  // Until here the bytes sit in a local vector, which keeps build.file empty on an error.
  build.file = std::move(file);
  build.name = {};
  return build;
}

// "menu1 x" becomes "MENU1" and three blanks; an empty name, or one that starts with a blank,
// becomes eight blanks.
ScreenName LookupName(std::string_view name) {
  ScreenName padded;
  padded.fill(' ');
  const std::string_view cut = name.substr(0, kScreenNameLength);
  for (std::size_t i = 0; i < cut.size(); ++i) {
    // The cast keeps CP437 bytes from 80h up from turning negative.
    const auto ch = UpcaseGerman(static_cast<std::uint8_t>(cut[i]));
    if (ch == ' ') break;
    padded[i] = static_cast<char>(ch);
  }
  return padded;
}

}  // namespace screen
