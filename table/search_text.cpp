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
  const std::size_t last_start = length - pattern.size();
  for (std::size_t i = 0; i <= last_start; ++i) {
    if (Upcase(block[i]) != first) continue;
    std::size_t k = 1;
    while (k < pattern.size() && Upcase(block[i + k]) == Upcase(pattern[k])) ++k;
    if (k == pattern.size()) return i + 1;
  }
  return 0;
}

}  // namespace table
