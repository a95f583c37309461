// Cursor shapes and the insert mode of typing.
#pragma once

#include <cstdint>

namespace forms {

// Typing inserts instead of overwriting; the cursor shows it.
inline bool InsertMode = false;
// Normal and insert cursor shapes: 0607h/0407h, 0C0Dh/070Dh in video mode 7
// (set by the module's start-up).
inline std::uint16_t NormalCursorShape = 0x0607;
inline std::uint16_t InsertCursorShape = 0x0407;
// Whether CursorOff or CursorOn was the last call.
inline bool CursorHidden = false;

void CursorOff();
// The insert shape while InsertMode is on, else the normal shape.
void CursorOn();
// Inverts InsertMode and shows the cursor.
void ToggleInsert();
// The current shape; in video mode 7 a reading of 0607h is 0C0Dh.
std::uint16_t GetCursorShape();
void SetCursorShape(std::uint16_t shape);

}  // namespace forms
