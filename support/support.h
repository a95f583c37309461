// Support services: errors and messages, program end, keyboard with idle
// procedure, text helpers, country settings, dates.
#pragma once

#include "support/country.h"
#include "support/dates.h"
#include "support/errors.h"
#include "support/keys.h"
#include "support/program_end.h"
#include "support/text.h"

namespace support {

// Start-up of the error services; runs before every other module: clears
// the error state, runs DetectCountry and connects the platform's
// termination requests to EndProgram. (Clearing the engine hook table and
// selecting work area 1 belong to the table engine's start-up.)
void StartErrorServices();
// Start-up of the date module: SyncBiosClock.
void StartDates();

}  // namespace support
