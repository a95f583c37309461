// Questions about the fields of the current work area, by number (1 to
// FieldCount) or name, and a field's value as display text. Each begins by
// checking that the current area has a table (error 215); an invalid field
// number raises 220 naming the operation.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace table {

// The letters shown for false and true (in this order). The form layer's
// country setting changes them; "NY" until then.
inline std::string LogicalLetters = "NY";

// ' ' for an invalid n.
char FieldType(std::uint8_t n);
// For a date field the display length: 10 with four-digit years, else 8.
// 0 for an invalid n.
std::uint8_t FieldLen(std::uint8_t n);
std::uint8_t FieldDec(std::uint8_t n);
// Field n's slot in the UserRecord; 0 gives the record itself (its deleted
// flag). nullptr above FieldCount.
std::uint8_t* FieldAddress(std::uint8_t n);
// The field's name; empty for an invalid n.
std::string Field(std::uint8_t n);
// The number of the field with that name (trailing blanks ignored, any
// case, at most 10 characters); 0 when there is none, without an error.
std::uint8_t FieldNo(std::string_view name);
// 0 when no table is open.
std::uint8_t FieldCount();
// The field's value in the UserRecord as display text: texts and dates as
// they stand, logicals as LogicalLetters, memos as "MEMO" (a note) or
// "memo" (none), numbers right-aligned in the field's length with the
// country's decimal point. Empty for an invalid n.
std::string FieldText(std::uint8_t n);

}  // namespace table
