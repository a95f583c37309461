// Key texts: the transformations an index applies to its keys, and the
// helpers applications build their key functions from. CP437 byte strings.
#pragma once

#include <string>
#include <string_view>

namespace ndx {

// Four-digit phonetic code; every letter is coded, runs of one code count
// once ("Meier" and "Mayer" give 5600, an empty text 0000).
std::string SoundexCode(std::string_view text);
// Every byte c becomes 255 - c, so the order of keys is reversed.
std::string InvertKey(std::string_view text);
// Under the German date style: lower case, then ä ö ü ß spelt ae oe ue ss,
// cut back to the original length. Otherwise unchanged.
std::string NormalizeKey(std::string_view text);
// NormalizeKey written to the text.size() characters at out, which must not
// overlap the text: key functions build their keys without temporaries.
void NormalizeKeyInto(std::string_view text, char* out);
// A-Z and Ä Ö Ü to lower case.
std::string LowerGerman(std::string_view text);
// a-z to upper case; umlauts stay.
std::string UpperAscii(std::string_view text);
std::string RepeatChar(char c, int count);

}  // namespace ndx
