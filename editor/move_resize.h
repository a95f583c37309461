// The window move/resize mode: while Scroll Lock is on, the cursor keys
// (and the digits 8, 2, 4, 6) move the window; with Left Shift held they
// shrink it, with Right Shift held they enlarge it. A terminal reports no
// Scroll Lock or Shift state: Shift-F12 switches Scroll Lock, a key with
// Shift counts as Left Shift held and with Ctrl+Shift as Right Shift held
// (platform/key_decoder.cpp). The mode ends when Scroll Lock goes off, or
// with Esc, which switches it off. The window stays with the memo mode.
#pragma once

#include "screen/window_stack.h"

namespace editor {

// The screen as it was before the run; the mode puts back from it what the
// window uncovers. Null when it could not be saved (the mode is off then).
inline screen::WindowRec* SavedScreen = nullptr;

void MoveResize();

}  // namespace editor
