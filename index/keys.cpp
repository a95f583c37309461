#include "index/keys.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/cp437.h"
#include "support/ascii_words.h"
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

// Tables over all 256 characters, built once: key functions run for every
// record an index is built from or moved to.
struct GermanTables {
  std::array<char, 256> lower{};
  // The two-letter spelling of Ä ä Ö ö Ü ü ß in a normalised key, or
  // nullptr: indexed by the text's own character, so the key needs no
  // lookup through lower first.
  std::array<const char*, 256> spelling{};
};

const GermanTables& German() {
  static const GermanTables tables = [] {
    GermanTables t;
    const std::string upper_umlauts = "ÄÖÜ"_cp437;
    const std::string lower_umlauts = "äöü"_cp437;
    for (int c = 0; c < 256; ++c) t.lower[static_cast<std::size_t>(c)] = static_cast<char>(c);
    for (char c = 'A'; c <= 'Z'; ++c) {
      t.lower[static_cast<unsigned char>(c)] = static_cast<char>(c - 'A' + 'a');
    }
    for (std::size_t i = 0; i < upper_umlauts.size(); ++i) {
      t.lower[static_cast<unsigned char>(upper_umlauts[i])] = lower_umlauts[i];
    }
    const std::string letters = "äöüß"_cp437;
    static const char* const kSpellings[] = {"ae", "oe", "ue", "ss"};
    for (std::size_t i = 0; i < letters.size(); ++i) {
      t.spelling[static_cast<unsigned char>(letters[i])] = kSpellings[i];
    }
    for (std::size_t i = 0; i < upper_umlauts.size(); ++i) {
      t.spelling[static_cast<unsigned char>(upper_umlauts[i])] = kSpellings[i];
    }
    return t;
  }();
  return tables;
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
  const GermanTables& german = German();
  std::string lower(text);
  for (char& c : lower) c = german.lower[static_cast<unsigned char>(c)];
  return lower;
}

std::string UpperAscii(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

void NormalizeKeyInto(std::string_view text, char* out) {
  const std::size_t n = text.size();
  if (support::DateStyle != kGermanDateStyle) {
    text.copy(out, n);
    return;
  }
  const GermanTables& german = German();
  // A spelling pushes the rest to the right. Every character gives at least
  // one, so the key is full before the text runs out, and from <= at.
  std::size_t from = 0;
  for (std::size_t at = 0; at < n;) {
    // Eight ASCII characters at a time: none of them is spelt out, and
    // lower case changes only A-Z.
    std::uint64_t word = 0;
    if (at + sizeof word <= n) {
      std::memcpy(&word, text.data() + from, sizeof word);
      if ((word & support::kHighBits) == 0) {
        word = support::LowerAsciiWord(word);
        std::memcpy(out + at, &word, sizeof word);
        at += sizeof word;
        from += sizeof word;
        continue;
      }
    }
    const auto c = static_cast<unsigned char>(text[from++]);
    const char* spelling = german.spelling[c];
    if (spelling == nullptr) {
      out[at++] = german.lower[c];
      continue;
    }
    for (; *spelling != '\0' && at < n; ++spelling) out[at++] = *spelling;
  }
}

std::string NormalizeKey(std::string_view text) {
  std::string spelt(text.size(), ' ');
  NormalizeKeyInto(text, spelt.data());
  return spelt;
}

std::string RepeatChar(char c, int count) {
  return count > 0 ? std::string(static_cast<std::size_t>(count), c) : std::string();
}

}  // namespace ndx
