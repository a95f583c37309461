#include "screen/screen.h"
#include "screen/video_state.h"

namespace screen {

void StartScreen() {
  ClearWindowStack();
  ResetVideoInfo();
}

}  // namespace screen
