/*
 * Wraps the platform's file calls into positioned steps: each read, write or cut seeks first, so
 * callers need not know where the file pointer stands. Numbers are stored low byte first, whatever
 * the host's byte order.
 */
#include "memo/memo_io.h"

#include <algorithm>
#include <memory>
#include <string>

#include "memo/dbt_format.h"
#include "platform/platform.h"

namespace memo {

int FileSize(platform::FileHandle file, std::int64_t& size) {
  return platform::Current().files().Size(file, size);
}

int ReadAt(platform::FileHandle file, std::int64_t offset, void* data, std::size_t count,
           std::size_t& got) {
  platform::FileSystem& files = platform::Current().files();
  // Set here so that the caller finds 0, not an old count, when the seek fails.
  got = 0;
  const int rc = files.Seek(file, offset);
  return rc != 0 ? rc : files.Read(file, data, count, got);
}

int WriteAt(platform::FileHandle file, std::int64_t offset, std::string_view bytes) {
  platform::FileSystem& files = platform::Current().files();
  int rc = files.Seek(file, offset);
  // 1300 bytes go out as 512, 512 and 276. An empty text only seeks. Pieces written before a
  // failure stay in the file, so undoing them is up to the caller.
  while (rc == 0 && !bytes.empty()) {
    const std::size_t count = std::min(bytes.size(), dbt::kBlockSize);
    std::size_t written = 0;
    rc = files.Write(file, bytes.data(), count, written);
    if (rc == 0 && written < count) rc = platform::dos::kDiskFull;
    bytes.remove_prefix(count);
  }
  return rc;
}

int CutAt(platform::FileHandle file, std::int64_t size) {
  platform::FileSystem& files = platform::Current().files();
  const int rc = files.Seek(file, size);
  return rc != 0 ? rc : files.Truncate(file);
}

std::uint32_t ReadLong(const std::uint8_t* bytes) {
  // The top byte is widened first because a value from 128 up, shifted by 24, does not fit in a
  // signed int. The bytes 00 02 00 00 give 2 << 8 = 512.
  return bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (std::uint32_t{bytes[3]} << 24);
}

int WriteLongAt(platform::FileHandle file, std::int64_t offset, std::uint32_t value) {
  const char bytes[4] = {static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF),
                         static_cast<char>((value >> 16) & 0xFF),
                         static_cast<char>((value >> 24) & 0xFF)};
  return WriteAt(file, offset, std::string_view(bytes, sizeof bytes));
}

bool FileExists(const std::string& name) {
  constexpr std::uint8_t kAttributes =
      platform::kReadOnly | platform::kHidden | platform::kSystem | platform::kArchive;
  std::unique_ptr<platform::DirSearch> search;
  platform::DirEntry entry;
  // Any failure of the search counts as no such file.
  return platform::Current().files().FindFirst(name, kAttributes, search, entry) == 0;
}

int FreeSpaceFor(std::string_view name, std::int64_t& bytes) {
  return platform::Current().files().FreeSpace(std::string(name), bytes);
}

}  // namespace memo
