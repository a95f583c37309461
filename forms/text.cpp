/*
 * Upper-cases, trims, counts and searches byte strings, and asks the platform for the window width
 * and for files. UpperText and UpperTextInPlace share one table built from UpcaseGerman and must
 * give the same result; the second handles eight bytes at a time where all are ASCII. SpellsSharpS
 * decides for both whether the text may grow.
 */
#include "forms/text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>

#include "platform/platform.h"
#include "support/ascii_words.h"
#include "support/country.h"

namespace forms {

namespace {

constexpr int kMaxText = 255;
constexpr char kSharpS = '\xE1';
constexpr int kGermanStyle = 5;
// Read-only, hidden, system and archive entries.
constexpr std::uint8_t kAnyFile = 39;

// Bytes without a case here, 'ß' among them, come back unchanged.
std::uint8_t LowerGerman(std::uint8_t ch) {
  if (ch >= 'A' && ch <= 'Z') return static_cast<std::uint8_t>(ch - 'A' + 'a');
  switch (ch) {
    case 0x8E:
      return 0x84;  // Ä
    case 0x99:
      return 0x94;  // Ö
    case 0x9A:
      return 0x81;  // Ü
    case 0xA5:
      return 0xA4;  // Ñ
    case 0x90:
      return 0x82;  // É
    case 0x8F:
      return 0x86;  // Å
    case 0x80:
      return 0x87;  // Ç
    case 0x92:
      return 0x91;  // Æ
    default:
      return ch;
  }
}

}  // namespace

std::string RepeatChar(char ch, int n) {
  // Clamped before the cast, since a negative n would turn into a huge size.
  return std::string(static_cast<std::size_t>(std::clamp(n, 0, kMaxText)), ch);
}

std::string Blanks(int n) {
  return RepeatChar(' ', n);
}

std::string TrimLeft(std::string_view text) {
  // A text of blanks alone has no first character and gives an empty string; tabs are not trimmed.
  const std::size_t first = text.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string() : std::string(text.substr(first));
}

namespace {

// UpcaseGerman over all 256 characters: keys are upper-cased for every
// record an index is built from. UpcaseGerman changes no ASCII character
// but a-z, so UpperAsciiWord stands for it on characters below 128.
using UpperTable = std::array<char, 256>;

// Built on the first call and only read afterwards.
const UpperTable& Upper() {
  static const UpperTable kUpper = [] {
    UpperTable table;
    for (int c = 0; c < 256; ++c) {
      table[static_cast<std::size_t>(c)] =
          static_cast<char>(UpcaseGerman(static_cast<std::uint8_t>(c)));
    }
    return table;
  }();
  return kUpper;
}

// DateStyle is read on each call, so a change of country takes effect at once.
bool SpellsSharpS(std::string_view text) {
  return support::DateStyle == kGermanStyle && text.find(kSharpS) != std::string_view::npos;
}

}  // namespace

std::string UpperText(std::string_view text) {
  const UpperTable& upper_of = Upper();
  std::string upper;
  if (SpellsSharpS(text)) {
    // Room for one 'ß', as in "Straße" (6 bytes) to "STRASSE" (7); further ones make the string
    // grow by itself.
    upper.reserve(text.size() + 1);
    for (const char c : text) {
      if (c == kSharpS) {
        upper += "SS";
      } else {
        // Where char is signed, bytes from 80h up would be negative indexes without the cast.
        upper += upper_of[static_cast<unsigned char>(c)];
      }
    }
    return upper;
  }
  upper.assign(text);
  for (char& c : upper) c = upper_of[static_cast<unsigned char>(c)];
  return upper;
}

void UpperTextInPlace(std::string& text) {
  if (SpellsSharpS(text)) {
    // The result is a separate string, complete before the assignment overwrites the text being
    // read.
    text = UpperText(text);
    return;
  }
  const UpperTable& upper = Upper();
  std::size_t at = 0;
  const auto upper_char = [&](char& c) { c = upper[static_cast<unsigned char>(c)]; };
  // Whole words only: a text of 20 bytes takes two rounds and leaves 4 for the last loop.
  for (; at + sizeof(std::uint64_t) <= text.size(); at += sizeof(std::uint64_t)) {
    std::uint64_t word = 0;
    // Copied rather than read through a cast pointer, as the position need not be aligned for a
    // 64-bit word.
    std::memcpy(&word, text.data() + at, sizeof word);
    // A single byte of 128 or more sends its eight through the table; the next word is tested
    // afresh.
    if ((word & support::kHighBits) != 0) {
      std::for_each_n(text.begin() + static_cast<std::ptrdiff_t>(at), sizeof word, upper_char);
      continue;
    }
    word = support::UpperAsciiWord(word);
    std::memcpy(text.data() + at, &word, sizeof word);
  }
  std::for_each(text.begin() + static_cast<std::ptrdiff_t>(at), text.end(), upper_char);
}

// Does not undo UpperText in style 5: "STRASSE" becomes "strasse", without the 'ß'.
std::string LowerText(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(LowerGerman(static_cast<std::uint8_t>(c)));
  return lower;
}

int CountChar(char ch, std::string_view text) {
  return static_cast<int>(std::count(text.begin(), text.end(), ch));
}

int NthPos(int n, char ch, std::string_view text) {
  if (n < 1) return 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // n drops only on a match, thanks to the order of the tests: for n = 2 and ',' in "a,b,c" the
    // result is 4.
    if (text[i] == ch && --n == 0) return static_cast<int>(i) + 1;
  }
  return 0;
}

int WindowWidth() {
  const platform::TextWindow window = platform::Current().console().Window();
  // Both edges belong to the window, so 1 to 80 is 80 wide.
  return window.right - window.left + 1;
}

bool FileExists(const std::string& name) {
  if (name.empty()) return false;
  std::unique_ptr<platform::DirSearch> search;
  platform::DirEntry entry;
  return platform::Current().files().FindFirst(name, kAnyFile, search, entry) == platform::dos::kOk;
}

}  // namespace forms
