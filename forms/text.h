// Text helpers the whole system shares (CP437 byte strings).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "screen/upcase_german.h"
#include "support/text.h"

namespace forms {

using screen::UpcaseGerman;
using support::TrimRight;

// n copies of ch; nothing for n <= 0, at most 255.
std::string RepeatChar(char ch, int n);
std::string Blanks(int n);
std::string TrimLeft(std::string_view text);
// Every character through UpcaseGerman; in country style 5 'ß' becomes "SS".
std::string UpperText(std::string_view text);
// text = UpperText(text), without a new string unless an 'ß' grows it.
void UpperTextInPlace(std::string& text);
// A-Z → a-z and the accented capitals back to their small letters.
std::string LowerText(std::string_view text);
int CountChar(char ch, std::string_view text);
// 1-based position of the n-th occurrence of ch, 0 when there are fewer.
int NthPos(int n, char ch, std::string_view text);
// Width of the current text window.
int WindowWidth();
// A directory search for the name (read-only, hidden, system and archive
// entries included) finds an entry.
bool FileExists(const std::string& name);

}  // namespace forms
