// The layout of a memo file (.DBT, dBASE III): 512-byte blocks, block n at
// byte n x 512; all integers little-endian. Block 0 is the header; a memo's
// text starts at the first byte of its block and ends at the end marker.
#pragma once

#include <cstddef>
#include <cstdint>

namespace memo::dbt {

inline constexpr std::size_t kBlockSize = 512;
// Header offsets: the number of blocks the file occupies at the last
// update, and the running total of blocks of memos that were replaced.
inline constexpr std::size_t kNextFreeOffset = 0;
inline constexpr std::size_t kReplacedOffset = 32;
inline constexpr std::size_t kHeaderFieldsSize = 36;

inline constexpr char kEndMarker = '\x1A';
// Every memo this system writes ends with the marker twice, as dBASE III
// writes it; readers stop at the first one.
inline constexpr char kMemoEnd[] = {kEndMarker, kEndMarker};

inline constexpr char kCR = '\x0D';
inline constexpr char kLF = '\x0A';
// First byte of a soft (word-wrap) line end 8Dh 0Ah.
inline constexpr char kSoftCR = '\x8D';

// A new memo file: the header naming block 1 as the next free block and
// one end marker at offset 512 (513 bytes).
inline constexpr std::int64_t kNewFileSize = kBlockSize + 1;
// Block numbers from here on lie beyond what a 32-bit byte offset reaches.
inline constexpr std::int32_t kBlockLimit = 4194304;

}  // namespace memo::dbt
