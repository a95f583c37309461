// Byte layout of dBASE II and III table files. All numbers little-endian.
#pragma once

#include <cstddef>
#include <cstdint>

namespace table::dbf {

inline constexpr std::uint8_t kVersionDbase2 = 0x02;
inline constexpr std::uint8_t kVersionDbase3 = 0x03;
inline constexpr std::uint8_t kVersionDbase3Memo = 0x83;

inline constexpr int kMaxFields = 128;
inline constexpr int kMaxNameLength = 10;
inline constexpr std::size_t kNameBytes = 11;

// dBASE III: 32-byte prefix, 32-byte descriptors, 0Dh after the last one.
inline constexpr std::size_t kPrefixSize = 32;
inline constexpr std::size_t kDescriptorSize = 32;
// The header is read in one block large enough for the most fields.
inline constexpr std::size_t kHeaderBlockSize = kPrefixSize + kMaxFields * kDescriptorSize + 1;

// Offsets in the dBASE III prefix.
inline constexpr std::size_t kYearOffset = 1;  // year - 1900, then month, day
inline constexpr std::size_t kCountOffset = 4;
inline constexpr std::size_t kHeaderLengthOffset = 8;
inline constexpr std::size_t kRecordLengthOffset = 10;
inline constexpr std::size_t kCodePageOffset = 29;
inline constexpr std::uint8_t kCodePage437Mark = 0x01;

// Offsets in a dBASE III field descriptor.
inline constexpr std::size_t kTypeOffset = 11;
inline constexpr std::size_t kLengthOffset = 16;
inline constexpr std::size_t kDecimalsOffset = 17;

// dBASE II: fixed 521-byte header, 16-byte descriptors from offset 8.
inline constexpr std::uint16_t kDbase2HeaderLength = 521;
inline constexpr std::size_t kDbase2CountOffset = 1;
inline constexpr std::size_t kDbase2MonthOffset = 3;  // then day, year - 1900
inline constexpr std::size_t kDbase2RecordLengthOffset = 6;
inline constexpr std::size_t kDbase2FieldsOffset = 8;
inline constexpr std::size_t kDbase2DescriptorSize = 16;
inline constexpr std::size_t kDbase2LengthOffset = 12;
inline constexpr std::size_t kDbase2DecimalsOffset = 15;

// The part of the prefix that UpdateHeader rewrites.
inline constexpr std::size_t kUpdatedBytes = 8;

inline constexpr std::uint8_t kFieldTerminator = 0x0D;
inline constexpr std::uint8_t kEndMarker = 0x1A;

// Heap charge of one field table entry.
inline constexpr std::size_t kFieldEntrySize = 16;

// Lengths forced on fixed-size field types.
inline constexpr std::uint8_t kLogicalLength = 1;
inline constexpr std::uint8_t kDateLength = 8;
inline constexpr std::uint8_t kMemoLength = 10;

inline std::uint16_t Get16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

inline std::uint32_t Get32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

inline void Put16(std::uint8_t* p, std::uint16_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}

inline void Put32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

}  // namespace table::dbf
