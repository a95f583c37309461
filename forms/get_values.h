// A GET field's variable as the text the field shows, and the edited text
// converted back into the variable, with the checks made when a field is
// left.
#pragma once

#include <string>
#include <string_view>

#include "forms/get_record.h"

namespace forms {

// The variable's value as the field's text of width characters: numbers
// right-aligned with the decimal point of the country (asterisks when they
// do not fit, blanks for zero with the 'Z' function), logicals as the
// country's letter, memos as "MEMO" or "memo", texts with the template
// literals in their places.
std::string FieldValueText(const GetRecord& get);

// The text without the template literals when the "R" function is on.
std::string ValueOfText(const GetRecord& get, std::string_view text);

// A date text of the field's template is a calendar date of the current
// date style or the empty date (blanks between the separators).
bool DateTextAcceptable(const GetRecord& get, std::string_view text);
// Replaces the blanks of a time text by '0' and tells whether its minutes
// and seconds are at most 59.
bool NormalizeTimeText(const GetRecord& get, std::string& text);
// The text lies within the field's range (always true without one).
bool WithinRange(const GetRecord& get, std::string_view text);

// Converts the text into the field's variable.
void StoreFieldText(const GetRecord& get, std::string_view text);

}  // namespace forms
