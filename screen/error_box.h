// The error left in the error state, shown to the user while the program
// goes on: a message box in the message colours instead of the error
// screen, which ends the program.
#pragma once

namespace screen {

// When ErrorResult is not 0: a box with the error screen's line ("Fehler
// Nr. " + number + " (" + message + ")"), the lines of ErrorContext and
// "Weiter: Taste drücken.", which waits for any key; keys typed before the
// box appeared are dropped, so that none of them acknowledges an error
// that was not seen. ErrorContext is emptied, as by the error screen;
// ErrorResult keeps its number for the caller.
void ErrorMessageBox();

}  // namespace screen
