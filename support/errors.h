// The one error state of the program, the raising procedure, the error
// screen and the message table. Every failure is a number plus a German
// context text naming the operation in square brackets. While HaltOnError
// is on (the initial state) raising shows the error screen and ends the
// program with the number as exit code; after DisableErrorHalt() the state
// stays set for the caller to read.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace support {

// Number of the last error, 0 = none. File steps store their outcome here.
inline std::int16_t ErrorResult = 0;
// What failed (CP437, may contain line feeds: each adds a screen line).
inline std::string ErrorContext;
inline bool HaltOnError = true;
// The error screen asks for a key before the program ends.
inline bool WaitAfterError = false;
// When set, replaces the error screen; control returns to the raiser.
inline void (*UserErrorProc)() = nullptr;

// ErrorResult := code, ErrorContext := text; halts when HaltOnError.
void RaiseError(int code, std::string_view text);
// The error screen (when ErrorResult is not 0), then the end of the
// program with that number as exit code.
void ShowErrorAndHalt();
void DisableErrorHalt();
// The German message of a number ("Unbekannter Fehler" when unknown).
std::string ErrorText(int code);
// The error screen's line for a number: "Fehler Nr. " + the number
// right-aligned in 3 places + " (" + its message + ")".
std::string ErrorLine(int code);

}  // namespace support
