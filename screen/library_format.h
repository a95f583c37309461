// The screen library file: a 46-byte header (screen count at offset 22), a
// directory of 15-byte entries sorted by name, and the screen records, each
// a 12-byte head, run-length compressed cells and, for a menu screen, the
// menu rectangle. All numbers little-endian. The library reader, the
// builder of kambri-tool and the fuzz target share these routines, so the
// file is read and written by one piece of code.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/video.h"

namespace screen {

inline constexpr std::size_t kLibraryHeaderSize = 46;
inline constexpr std::size_t kLibraryCountOffset = 22;
inline constexpr std::size_t kDirectoryEntrySize = 15;
inline constexpr std::size_t kScreenNameLength = 8;
// A library holds at most this many screens (the size of the directory
// table); a larger count marks a corrupt file.
inline constexpr std::size_t kMaxLibraryScreens = 100;
// A screen record is read into a buffer of this size.
inline constexpr std::size_t kMaxScreenRecord = 4000;
// The directory stores offsets as 6 packed decimal digits.
inline constexpr std::uint32_t kMaxRecordOffset = 999999;
inline constexpr std::size_t kScreenRecordHead = 12;
inline constexpr std::size_t kMenuRectSize = 4;

// Screen name as the directory holds it: upper case, blank padded.
using ScreenName = std::array<char, kScreenNameLength>;

struct DirectoryEntry {
  ScreenName name{};
  std::uint32_t offset = 0;
  std::uint16_t length = 0;
};

// Screen count of a header of kLibraryHeaderSize bytes.
std::uint16_t LibraryScreenCount(std::span<const std::uint8_t> header);
DirectoryEntry DecodeDirectoryEntry(std::span<const std::uint8_t, kDirectoryEntrySize> bytes);
// The two unused bytes are written as zero; offset at most kMaxRecordOffset.
void EncodeDirectoryEntry(const DirectoryEntry& entry,
                          std::span<std::uint8_t, kDirectoryEntrySize> out);

// Rows and columns as stored, 1-based, inclusive.
struct ScreenRect {
  std::uint8_t top = 1, left = 1, bottom = 1, right = 1;
  friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

// One decoded screen record.
struct ScreenImage {
  ScreenRect rect;
  std::uint8_t border = 0;    // border colour 0-15, also of the spare line
  std::uint8_t bar_attr = 0;  // menu bar attribute
  std::uint8_t mode = 9;      // SetBlinkMode value (9 = bright backgrounds)
  bool has_menu = false;
  ScreenRect menu;                    // only with has_menu
  std::vector<platform::Cell> cells;  // row by row

  int Width() const { return rect.right - rect.left + 1; }
  int Height() const { return rect.bottom - rect.top + 1; }
  int CellCount() const { return Width() * Height(); }
  // 1,920 or 2,000 cells: encoded as one stream and drawn from column 1.
  bool FullScreen() const { return IsFullScreen(CellCount()); }
  static bool IsFullScreen(int cells) { return cells == 1920 || cells == 2000; }
};

enum class RecordStatus : std::uint8_t {
  kOk,
  kWrongSignature,  // not 'S', 3: silently not drawn
  kCorrupt,         // head or cells or menu rectangle beyond the record
};

// Decodes a record. A stream that needs more bytes than the record has, or
// a run that produces more cells than the rectangle holds, is corrupt.
RecordStatus DecodeScreenRecord(std::span<const std::uint8_t> record, ScreenImage& image);
// Encodes with repeat runs for three or more equal cells (two when the
// cell cannot stand alone), literal runs for cells whose attribute is 00h
// or FFh, single units otherwise; a window's runs stop at each row end.
// The result may exceed kMaxScreenRecord; the caller decides.
std::vector<std::uint8_t> EncodeScreenRecord(const ScreenImage& image);

struct NamedScreen {
  ScreenName name{};
  ScreenImage image;
};

enum class BuildError : std::uint8_t {
  kNone,
  kTooManyScreens,  // more than kMaxLibraryScreens
  kDuplicateName,
  kRecordTooLong,  // a record over kMaxScreenRecord bytes
  kFileTooLarge,   // a record would start beyond kMaxRecordOffset
};

struct LibraryBuild {
  std::vector<std::uint8_t> file;  // empty on an error
  BuildError error = BuildError::kNone;
  ScreenName name{};            // the screen at fault
  std::size_t record_size = 0;  // its encoded size (kRecordTooLong)
};

// The whole file: header, directory sorted by name in byte order, the
// records in that order.
LibraryBuild BuildLibraryFile(std::vector<NamedScreen> screens);

// The name a lookup compares: at most 8 characters, UpcaseGerman, cut
// before the first blank, padded with blanks.
ScreenName LookupName(std::string_view name);

}  // namespace screen
