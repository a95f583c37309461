// The form-input module: colours and SAY output, cursor, bell, country
// style, and the text and number helpers. (GET fields and their editing
// loop build on it.)
#pragma once

#include "forms/bell.h"
#include "forms/colors.h"
#include "forms/coordinates.h"
#include "forms/country.h"
#include "forms/cursor.h"
#include "forms/numbers.h"
#include "forms/say.h"
#include "forms/text.h"

namespace forms {

// Start-up of the form-input module: heap below 512 bytes is error 217
// "für GET Tabelle [SAYGET4]" and ends the program; installs the
// end-of-program handler that restores the cursor shape found here; sets
// the cursor shapes of the video mode and applies SetCountry with the
// current country style.
void StartForms();

}  // namespace forms
