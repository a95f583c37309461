// The screen module's error line, used for every failure of windows,
// libraries and menus. It never ends the program.
#pragma once

#include <string>
#include <string_view>

namespace screen {

// The number and text of the last error line shown, for the one caller
// that cannot go on without what failed (the start-up's screen library).
struct ScreenErrorState {
  int code = 0;
  std::string text;
};
inline ScreenErrorState LastScreenError;

// At (1, 1) of the text window: bell, "Fehler # " + code in 3 places + " " +
// text + " Taste drücken...", then waits for one key.
void ScreenError(int code, std::string_view text);

}  // namespace screen
