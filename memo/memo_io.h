// File steps of the memo store. Each returns the DOS code of its failure
// (0 = success) and reports nothing, so that the operation reports once, in
// its own words.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/files.h"

namespace memo {

int FileSize(platform::FileHandle file, std::int64_t& size);
// Reads up to count bytes at offset; got < count at the end of the file.
int ReadAt(platform::FileHandle file, std::int64_t offset, void* data, std::size_t count,
           std::size_t& got);
// Writes the bytes at offset in pieces of one block; a short write counts
// as a full disk.
int WriteAt(platform::FileHandle file, std::int64_t offset, std::string_view bytes);
// Cuts the file at size.
int CutAt(platform::FileHandle file, std::int64_t size);
std::uint32_t ReadLong(const std::uint8_t* bytes);
int WriteLongAt(platform::FileHandle file, std::int64_t offset, std::uint32_t value);
// Whether the named file exists (read-only, hidden, system and archive
// files included).
bool FileExists(const std::string& name);
// Free bytes on the drive that holds the named file.
int FreeSpaceFor(std::string_view name, std::int64_t& bytes);

}  // namespace memo
