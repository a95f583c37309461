/*
 * Resets the module's state in turn, with the menus last.
 */
#include "screen/screen.h"
#include "screen/video_state.h"

namespace screen {

void StartScreen() {
  ClearLibraryTable();
  ClearWindowStack();
  ResetVideoInfo();
  StartMenus();
}

}  // namespace screen
