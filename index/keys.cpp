#include "index/keys.h"

#include "platform/cp437.h"
#include "support/country.h"

namespace ndx {
namespace {

constexpr std::uint8_t kGermanDateStyle = 5;

char SoundexDigit(char c) {
  switch (c) {
    case 'B':
    case 'F':
    case 'P':
    case 'V':
      return '1';
    case 'C':
    case 'G':
    case 'J':
    case 'K':
    case 'Q':
    case 'S':
    case 'X':
    case 'Z':
      return '2';
    case 'D':
    case 'T':
      return '3';
    case 'L':
      return '4';
    case 'M':
    case 'N':
      return '5';
    case 'R':
      return '6';
    default:
      return 0;
  }
}

}  // namespace

std::string SoundexCode(std::string_view text) {
  constexpr std::size_t kCodeLength = 4;
  std::string code(kCodeLength, '0');
  std::size_t placed = 0;
  for (char c : UpperAscii(text)) {
    const char digit = SoundexDigit(c);
    if (digit == 0) continue;
    if (placed > 0 && code[placed - 1] == digit) continue;
    if (placed == kCodeLength) break;
    code[placed++] = digit;
  }
  return code;
}

std::string InvertKey(std::string_view text) {
  std::string inverted(text);
  for (char& c : inverted) c = static_cast<char>(255 - static_cast<unsigned char>(c));
  return inverted;
}

std::string LowerGerman(std::string_view text) {
  static const std::string kUpperUmlauts = "ÄÖÜ"_cp437;
  static const std::string kLowerUmlauts = "äöü"_cp437;
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c - 'A' + 'a');
    } else if (const auto at = kUpperUmlauts.find(c); at != std::string::npos) {
      c = kLowerUmlauts[at];
    }
  }
  return lower;
}

std::string UpperAscii(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

std::string NormalizeKey(std::string_view text) {
  if (support::DateStyle != kGermanDateStyle) return std::string(text);
  static const std::string kLetters = "äöüß"_cp437;
  static const char* const kSpellings[] = {"ae", "oe", "ue", "ss"};
  std::string spelt;
  for (char c : LowerGerman(text)) {
    if (const auto at = kLetters.find(c); at != std::string::npos) {
      spelt += kSpellings[at];
    } else {
      spelt += c;
    }
    if (spelt.size() >= text.size()) break;
  }
  spelt.resize(text.size());
  return spelt;
}

std::string RepeatChar(char c, int count) {
  return count > 0 ? std::string(static_cast<std::size_t>(count), c) : std::string();
}

}  // namespace ndx
