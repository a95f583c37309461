// The form-input module: colours and SAY output, cursor, bell, country
// style, the text and number helpers, GET fields with PICTURE templates and
// the ReadGets editing loop.
#pragma once

#include "forms/bell.h"
#include "forms/colors.h"
#include "forms/coordinates.h"
#include "forms/country.h"
#include "forms/cursor.h"
#include "forms/get_display.h"
#include "forms/get_fields.h"
#include "forms/get_levels.h"
#include "forms/get_record.h"
#include "forms/numbers.h"
#include "forms/picture.h"
#include "forms/read_gets.h"
#include "forms/say.h"
#include "forms/text.h"

namespace forms {

// Start-up of the form-input module: heap below 512 bytes is error 217
// "für GET Tabelle [SAYGET4]" and ends the program; installs the
// end-of-program handler that restores the cursor shape found here and
// releases the GET tables; clears the GET tables and allocates the one of
// level 1, switches the display after reading on, sets the cursor shapes
// of the video mode and applies SetCountry with the current country style.
void StartForms();

}  // namespace forms
