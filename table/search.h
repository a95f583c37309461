// Sequential search: finds a text anywhere in the records of the current
// table, independent of case, by scanning the raw record bytes of the file
// in large blocks; a record is read and converted only at a hit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace table {

// How the last form, browse or search was left (the key code; 27 = Esc).
// Form input and browse sit above the engine and use this same variable.
inline std::uint8_t GetsExitKey = 0;

// Set by the SearchMatchProc to end the search at the current match.
inline bool SearchStop = false;

// Finds text in the records of the current area. On entry field is the
// field the text must start in (0 = any); on return the field of the
// accepted match, whose record is then current, or 0 when nothing was
// found or the user broke off with Esc (GetsExitKey 27). fromTop starts at
// record 1, otherwise after the current record. Hidden records are
// skipped. With a SearchMatchProc each match is handed to it, and the
// search goes on unless it sets SearchStop.
void Search(std::string_view text, std::uint8_t& field, bool fromTop);
// An empty procedure removes it.
void SetSearchMatchProc(std::function<void()> proc);

// The upper-case form of a code page 437 character: a-z and the accented
// lower-case letters that have a capital (ü é ä å ç æ ö ñ).
char UpcaseChar(char c);

struct WordAt {
  std::string word;
  std::size_t position = 0;  // 1-based; 0 for a text without a word
};
// The longest blank-separated word (the first of equal length).
WordAt LongestWord(std::string_view text);

// 1-based position of pattern in block, UpcaseChar applied to both sides;
// 0 when it is not there (or the pattern is empty).
std::size_t FindText(const char* block, std::size_t length, std::string_view pattern);

}  // namespace table
