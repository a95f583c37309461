// Hiding the cursor around screen work and bringing it back.
#pragma once

namespace screen {

// Saves the visible cursor shape and hides the cursor. Hiding an already
// hidden cursor keeps the shape saved before, so RestoreCursor shows it.
void HideCursor();
// Sets the saved shape again (0607h is 0C0Dh in video mode 7).
void RestoreCursor();

}  // namespace screen
