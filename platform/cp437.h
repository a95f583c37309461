// Code page 437, the character set of every text the system stores and
// shows. Program texts are CP437 byte strings; source files are UTF-8 and
// German literals are converted at compile time with the _cp437 suffix:
//   "Löschen"_cp437  holds the byte 94h for ö.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// The glyph of every code 00h-FFh as the PC's character ROM draws it,
// control codes included (01h is ☺, 7Fh is ⌂). 00h and FFh show as blanks.
inline constexpr std::array<char32_t, 256> kCp437Glyphs = {
    U' ',      U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
    U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
    U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
    U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC',
    U' ',      U'!',      U'"',      U'#',      U'$',      U'%',      U'&',      U'\'',
    U'(',      U')',      U'*',      U'+',      U',',      U'-',      U'.',      U'/',
    U'0',      U'1',      U'2',      U'3',      U'4',      U'5',      U'6',      U'7',
    U'8',      U'9',      U':',      U';',      U'<',      U'=',      U'>',      U'?',
    U'@',      U'A',      U'B',      U'C',      U'D',      U'E',      U'F',      U'G',
    U'H',      U'I',      U'J',      U'K',      U'L',      U'M',      U'N',      U'O',
    U'P',      U'Q',      U'R',      U'S',      U'T',      U'U',      U'V',      U'W',
    U'X',      U'Y',      U'Z',      U'[',      U'\\',     U']',      U'^',      U'_',
    U'`',      U'a',      U'b',      U'c',      U'd',      U'e',      U'f',      U'g',
    U'h',      U'i',      U'j',      U'k',      U'l',      U'm',      U'n',      U'o',
    U'p',      U'q',      U'r',      U's',      U't',      U'u',      U'v',      U'w',
    U'x',      U'y',      U'z',      U'{',      U'|',      U'}',      U'~',      U'\u2302',
    U'\u00C7', U'\u00FC', U'\u00E9', U'\u00E2', U'\u00E4', U'\u00E0', U'\u00E5', U'\u00E7',
    U'\u00EA', U'\u00EB', U'\u00E8', U'\u00EF', U'\u00EE', U'\u00EC', U'\u00C4', U'\u00C5',
    U'\u00C9', U'\u00E6', U'\u00C6', U'\u00F4', U'\u00F6', U'\u00F2', U'\u00FB', U'\u00F9',
    U'\u00FF', U'\u00D6', U'\u00DC', U'\u00A2', U'\u00A3', U'\u00A5', U'\u20A7', U'\u0192',
    U'\u00E1', U'\u00ED', U'\u00F3', U'\u00FA', U'\u00F1', U'\u00D1', U'\u00AA', U'\u00BA',
    U'\u00BF', U'\u2310', U'\u00AC', U'\u00BD', U'\u00BC', U'\u00A1', U'\u00AB', U'\u00BB',
    U'\u2591', U'\u2592', U'\u2593', U'\u2502', U'\u2524', U'\u2561', U'\u2562', U'\u2556',
    U'\u2555', U'\u2563', U'\u2551', U'\u2557', U'\u255D', U'\u255C', U'\u255B', U'\u2510',
    U'\u2514', U'\u2534', U'\u252C', U'\u251C', U'\u2500', U'\u253C', U'\u255E', U'\u255F',
    U'\u255A', U'\u2554', U'\u2569', U'\u2566', U'\u2560', U'\u2550', U'\u256C', U'\u2567',
    U'\u2568', U'\u2564', U'\u2565', U'\u2559', U'\u2558', U'\u2552', U'\u2553', U'\u256B',
    U'\u256A', U'\u2518', U'\u250C', U'\u2588', U'\u2584', U'\u258C', U'\u2590', U'\u2580',
    U'\u03B1', U'\u00DF', U'\u0393', U'\u03C0', U'\u03A3', U'\u03C3', U'\u00B5', U'\u03C4',
    U'\u03A6', U'\u0398', U'\u03A9', U'\u03B4', U'\u221E', U'\u03C6', U'\u03B5', U'\u2229',
    U'\u2261', U'\u00B1', U'\u2265', U'\u2264', U'\u2320', U'\u2321', U'\u00F7', U'\u2248',
    U'\u00B0', U'\u2219', U'\u00B7', U'\u221A', U'\u207F', U'\u00B2', U'\u25A0', U'\u00A0',
};

// The CP437 code of a Unicode character, or -1 when the code page lacks it.
// ASCII (00h-7Fh) maps to itself, so control characters in a literal stay
// control characters; the glyphs of 01h-1Fh and 7Fh are accepted too, and a
// few look-alikes that keyboards and editors produce (β for ß, μ for µ).
constexpr int UnicodeToCp437(char32_t c) {
  if (c < 0x80) return static_cast<int>(c);
  if (c == U'\u03B2') return 0xE1;
  if (c == U'\u03BC') return 0xE6;
  if (c == U'\u2126') return 0xEA;
  for (int code = 1; code < 256; ++code) {
    if (code == 0x20) continue;
    if (kCp437Glyphs[code] == c) return code;
  }
  return -1;
}

// Decodes one UTF-8 sequence starting at text[pos]; advances pos. Returns
// U+FFFD for a malformed sequence (consuming one byte).
constexpr char32_t DecodeUtf8(std::string_view text, std::size_t& pos) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  int extra = 0;
  char32_t c = 0;
  if (lead < 0x80) {
    ++pos;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    extra = 1;
    c = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2;
    c = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3;
    c = lead & 0x07;
  } else {
    ++pos;
    return U'\uFFFD';
  }
  if (pos + extra >= text.size()) {
    ++pos;
    return U'\uFFFD';
  }
  for (int i = 1; i <= extra; ++i) {
    const auto next = static_cast<unsigned char>(text[pos + i]);
    if ((next & 0xC0) != 0x80) {
      ++pos;
      return U'\uFFFD';
    }
    c = (c << 6) | (next & 0x3F);
  }
  pos += extra + 1;
  return c;
}

// UTF-8 text to CP437 bytes. Characters the code page lacks are dropped;
// *complete (when given) tells whether anything was dropped.
std::string Utf8ToCp437(std::string_view utf8, bool* complete = nullptr);

// Appends the UTF-8 form of one Unicode character.
void AppendUtf8(char32_t c, std::string& out);

// CP437 bytes to UTF-8 text. Bytes 00h-1Fh and 7Fh stay control characters
// (use the glyph table to show them on a screen).
std::string Cp437ToUtf8(std::string_view cp437);

namespace detail {

template <std::size_t N>
struct Utf8Literal {
  char text[N]{};
  consteval Utf8Literal(const char (&s)[N]) {
    for (std::size_t i = 0; i < N; ++i) text[i] = s[i];
  }
  constexpr std::string_view view() const { return {text, N - 1}; }
};

template <std::size_t N>
struct Cp437Bytes {
  char bytes[N]{};
  std::size_t size = 0;
};

template <Utf8Literal L>
consteval auto ConvertLiteral() {
  Cp437Bytes<sizeof(L.text)> out;
  const std::string_view in = L.view();
  std::size_t pos = 0;
  while (pos < in.size()) {
    const int code = UnicodeToCp437(DecodeUtf8(in, pos));
    if (code < 0) throw "character not in code page 437";
    out.bytes[out.size++] = static_cast<char>(code);
  }
  return out;
}

}  // namespace detail

// "Text"_cp437: a UTF-8 literal as CP437 bytes; a character outside the code
// page is a compile-time error.
template <detail::Utf8Literal L>
std::string operator""_cp437() {
  static constexpr auto converted = detail::ConvertLiteral<L>();
  return std::string(converted.bytes, converted.size);
}

}  // namespace platform

using platform::operator""_cp437;
