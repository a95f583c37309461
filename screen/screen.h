// The screen module: display information, direct cell access, the window
// stack, boxes, attribute translation, cursor hiding, the error line,
// screen libraries, menus, message boxes and the progress display.
#pragma once

#include "screen/attributes.h"
#include "screen/box.h"
#include "screen/coordinates.h"
#include "screen/cursor.h"
#include "screen/error_box.h"
#include "screen/library.h"
#include "screen/menu.h"
#include "screen/message_box.h"
#include "screen/progress.h"
#include "screen/screen_error.h"
#include "screen/settings.h"
#include "screen/upcase_german.h"
#include "screen/video_info.h"
#include "screen/window_stack.h"

namespace screen {

// Start-up of the screen module, before any other screen call: forgets the
// screen libraries, empties the window stack and reads the display
// information (video mode, cursor shape), and starts the menus.
void StartScreen();

}  // namespace screen
