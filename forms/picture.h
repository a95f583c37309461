// PICTURE templates and functions of GET fields, and the rules for what may
// be typed at a position of a field.
//
// Template characters that take input: '9' digit or blank; '#' digit,
// blank, '-' or the decimal point; 'A' letter, stored upper case; 'a'
// letter; 'L' a logical letter of the country style; 'Y' a letter whose
// upper case is one of the two shown logical letters, stored upper case;
// 'X', 'x' anything; '!' anything, stored upper case. Every other template
// character is a literal: shown, passed over, never typed over.
#pragma once

#include <optional>
#include <string_view>

#include "forms/get_record.h"

namespace forms {

// Applies a template and/or a function ("@x", "@x template") to the field
// created last on the current level; nothing when the level has none. Date,
// time and real fields keep their template ("H" first: 12-hour time;
// third character 'Z' on a real: zero shown as blanks). No memory: error
// 217 "[PICTURE]" and the field keeps no template.
void PICTURE(std::string_view picture);

// Position (0-based) of the field takes input.
bool IsInputPosition(const GetRecord& get, int position);
// The character as it is stored when c typed at the position passes the
// template, the field type and the printable-character rule; none when it
// is refused.
std::optional<char> AcceptTyped(const GetRecord& get, int position, char c);

}  // namespace forms
