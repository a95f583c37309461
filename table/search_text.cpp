/*
 * Folds code page 437 text to upper case through a table built at compile time, and searches a raw
 * block with it regardless of case. FindText lets FirstCharFinder leap with memchr between places
 * where the pattern's first character stands, and compares the rest only there. Positions inside
 * are 0-based, those handed out 1-based, which leaves 0 free for "not found".
 */
#include <algorithm>
#include <array>
#include <cstring>

#include "table/search.h"

namespace table {
namespace {

constexpr std::array<unsigned char, 256> MakeUpcaseTable() {
  std::array<unsigned char, 256> table{};
  for (int c = 0; c < 256; ++c) table[c] = static_cast<unsigned char>(c);
  for (int c = 'a'; c <= 'z'; ++c) table[c] = static_cast<unsigned char>(c - 'a' + 'A');
  table[0x81] = 0x9A;  // ü
  table[0x82] = 0x90;  // é
  table[0x84] = 0x8E;  // ä
  table[0x86] = 0x8F;  // å
  table[0x87] = 0x80;  // ç
  table[0x91] = 0x92;  // æ
  table[0x94] = 0x99;  // ö
  table[0xA4] = 0xA5;  // ñ
  return table;
}

constexpr std::array<unsigned char, 256> kUpcase = MakeUpcaseTable();

unsigned char Upcase(char c) {
  return kUpcase[static_cast<unsigned char>(c)];
}

// The next place from `from` where a character of the given case class
// stands: each of its (at most two) characters found with memchr, which
// scans far faster than a loop over the case table.
class FirstCharFinder {
 public:
  FirstCharFinder(unsigned char upper, const char* block, std::size_t end)
      : block_(block), end_(end) {
    // upper must itself be a result of Upcase: it then maps to itself, so at least one character
    // is found. For 'A' these are 'A' and 'a', for a digit only the digit.
    for (int c = 0; c < 256; ++c) {
      if (kUpcase[static_cast<std::size_t>(c)] != upper) continue;
      if (count_ == kMaxChars) {
        count_ = 0;  // more than two: the table loop
        return;
      }
      chars_[count_++] = static_cast<char>(c);
    }
    for (std::size_t i = 0; i < count_; ++i) next_[i] = Find(chars_[i], 0);
  }

  // from must not decrease between calls. A remembered hit at or after from is still the nearest
  // for its character, so memchr runs again only once from has passed it; end_ means no more hits.
  std::size_t Next(std::size_t from) {
    std::size_t nearest = end_;
    for (std::size_t i = 0; i < count_; ++i) {
      if (next_[i] < from) next_[i] = Find(chars_[i], from);
      nearest = std::min(nearest, next_[i]);
    }
    return nearest;
  }
  bool usable() const { return count_ > 0; }

 private:
  static constexpr std::size_t kMaxChars = 2;

  std::size_t Find(char c, std::size_t from) const {
    if (from >= end_) return end_;
    const void* hit = std::memchr(block_ + from, c, end_ - from);
    return hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - block_) : end_;
  }

  const char* block_;
  std::size_t end_;
  std::array<char, kMaxChars> chars_{};
  std::array<std::size_t, kMaxChars> next_{};
  std::size_t count_ = 0;
};

}  // namespace

char UpcaseChar(char c) {
  return static_cast<char>(Upcase(c));
}

WordAt LongestWord(std::string_view text) {
  WordAt longest;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t start = text.find_first_not_of(' ', pos);
    if (start == std::string_view::npos) break;
    std::size_t end = text.find(' ', start);
    if (end == std::string_view::npos) end = text.size();
    // Only a longer word replaces the kept one: "to the old man" gives "the" at position 4.
    if (end - start > longest.word.size()) {
      longest.word = std::string(text.substr(start, end - start));
      longest.position = start + 1;
    }
    pos = end;
  }
  return longest;
}

std::size_t FindText(const char* block, std::size_t length, std::string_view pattern) {
  if (pattern.empty() || pattern.size() > length) return 0;
  const unsigned char first = Upcase(pattern.front());
  // The last 0-based place where the whole pattern still fits: length 10 and a pattern of 3 give
  // 7. The finder's end is one more, 8, which ends the loop below when no hit is left.
  const std::size_t last_start = length - pattern.size();
  const auto matches_at = [&](std::size_t i) {
    std::size_t k = 1;
    while (k < pattern.size() && Upcase(block[i + k]) == Upcase(pattern[k])) ++k;
    return k == pattern.size();
  };
  FirstCharFinder finder(first, block, last_start + 1);
  if (finder.usable()) {
    for (std::size_t i = finder.Next(0); i <= last_start; i = finder.Next(i + 1)) {
      if (matches_at(i)) return i + 1;
    }
    return 0;
  }
  for (std::size_t i = 0; i <= last_start; ++i) {
    if (Upcase(block[i]) == first && matches_at(i)) return i + 1;
  }
  return 0;
}

}  // namespace table
