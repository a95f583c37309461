/*
 * Converts run-time text between UTF-8 and code page 437, using the glyph table and the decoder
 * that the compile-time literals share.
 */
#include "platform/cp437.h"

namespace platform {

std::string Utf8ToCp437(std::string_view utf8, bool* complete) {
  std::string out;
  out.reserve(utf8.size());
  bool all = true;
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    // DecodeUtf8 advances pos by at least one byte, so the loop ends on malformed input too; the
    // U+FFFD it returns has no code here and counts as dropped.
    const int code = UnicodeToCp437(DecodeUtf8(utf8, pos));
    if (code < 0) {
      all = false;
    } else {
      out.push_back(static_cast<char>(code));
    }
  }
  if (complete != nullptr) *complete = all;
  return out;
}

void AppendUtf8(char32_t c, std::string& out) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    // For example ö, U+00F6, becomes C3h B6h: the top bits 3 go into the lead byte, the low six,
    // 36h, into the next.
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

std::string Cp437ToUtf8(std::string_view cp437) {
  std::string out;
  out.reserve(cp437.size() * 2);
  for (const char c : cp437) {
    const auto byte = static_cast<unsigned char>(c);
    AppendUtf8(byte < 0x80 ? char32_t{byte} : kCp437Glyphs[byte], out);
  }
  return out;
}

}  // namespace platform
