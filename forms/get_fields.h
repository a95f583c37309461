// Laying out a form: SayGet writes a prompt and creates an input field
// behind it, bound to a program variable; the calls after it refine the
// field created last on the current level.
#pragma once

#include <string_view>

#include "forms/get_record.h"

namespace forms {

// Delimiters put around every new field (at most one character each; empty
// for none).
inline std::string GetLeftDelimiter;
inline std::string GetRightDelimiter;
void SetGetDelimiters(std::string_view left, std::string_view right);

// Creates the next field of the current level at (column, row) of the
// coordinate mode, behind the prompt, and shows it. A width of 0 is the
// type's default width. Dates, times and numbers get the template and
// range of their type and width. The 128th field of a level writes "Zu
// viele GETs" at the position instead; a memo field without the memo
// module is error 220; no memory is error 217 "[SayGet]".
void SayGet(int column, int row, std::string_view prompt, void* variable, GetType type, int width,
            int decimals);

// Range of the field created last (bounds cut to 14 characters); for
// byte, word and integer fields clamped to the limits of the type.
// Ignored for logical and memo fields. An empty bound leaves that side
// open.
void SetRange(std::string_view low, std::string_view high);
void SetValid(GetValidProc procedure);
void SetWhen(GetWhenProc procedure);
// The first printable key typed in the field clears it first.
void ReplaceOnFirstKey();
// Template literals are not stored in the variable.
void SetRFunction();

}  // namespace forms
