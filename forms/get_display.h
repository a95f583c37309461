// Drawing GET fields, and the switch that redraws a form's fields as plain
// SAY text once it has been read.
#pragma once

#include <cstdint>
#include <string_view>

#include "forms/get_record.h"

namespace forms {

// On at start-up: when ReadGets ends, every field is drawn again in its SAY
// colour, blanks in place of its delimiters.
inline bool DisplayAfterRead = true;

// Draws field number (1-based) of the current level with its variable's
// value in its GET colour, with its delimiters; nothing for a number that
// is not there.
void ShowField(int number);

// The text in the field's cells in attr (the text is cut or blank-padded to
// the field's width).
void DrawFieldText(const GetRecord& get, std::string_view text, std::uint8_t attr);
// The delimiters in the field's SAY colour; blanks in their place when
// blank is set.
void DrawDelimiters(const GetRecord& get, bool blank);
// Puts the cursor on position (0-based) of the field.
void PlaceCursor(const GetRecord& get, int position);

}  // namespace forms
