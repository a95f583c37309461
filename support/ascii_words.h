// Case changes of plain ASCII text eight characters at a time, in one
// 64-bit word: keys are lower- and upper-cased for every record an index
// is built from or kept in step with.
#pragma once

#include <cstdint>

namespace support {

// A set bit in every byte of a word that holds a character of 128 or more.
inline constexpr std::uint64_t kHighBits = 0x8080808080808080;

// The word's eight ASCII characters (no high bit set) with those from
// first to last (a range of letters) flipped between upper and lower
// case: each byte's high bit marks whether it lies in the range, and no
// sum carries into the next byte.
constexpr std::uint64_t FlipLetterCase(std::uint64_t word, char first, char last) {
  constexpr std::uint64_t kEachByte = 0x0101010101010101;
  const std::uint64_t from_first = word + kEachByte * static_cast<std::uint64_t>(0x80 - first);
  const std::uint64_t past_last = word + kEachByte * static_cast<std::uint64_t>(0x80 - last - 1);
  return word ^ (((from_first & ~past_last) & kHighBits) >> 2);
}

// A-Z in lower case.
constexpr std::uint64_t LowerAsciiWord(std::uint64_t word) {
  return FlipLetterCase(word, 'A', 'Z');
}
// a-z in upper case.
constexpr std::uint64_t UpperAsciiWord(std::uint64_t word) {
  return FlipLetterCase(word, 'a', 'z');
}

}  // namespace support
