/*
 * Builds the quoted value character by character, so the length limit never cuts through a UTF-8
 * sequence.
 */
#include "tools/shown_value.h"

#include "platform/cp437.h"

namespace tools {

std::string ShownValue(std::string_view utf8) {
  std::string shown = "\"";
  std::size_t pos = 0;
  for (std::size_t characters = 0; pos < utf8.size() && characters < kShownValueLength;
       ++characters) {
    char32_t c = platform::DecodeUtf8(utf8, pos);
    if (c < 0x20 || c == 0x7F) c = U' ';
    // Surrogates and values past Unicode are no characters either.
    if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = U'\uFFFD';
    platform::AppendUtf8(c, shown);
  }
  // Bytes left over mean the limit ended the loop; exactly 60 characters get no mark.
  if (pos < utf8.size()) shown += "…";
  return shown + "\"";
}

}  // namespace tools
