// Keyboard access with an idle procedure.
#pragma once

#include <cstdint>

namespace support {

// Run repeatedly while the program waits for a key.
inline void (*IdleProc)() = nullptr;

// The coordinate mode of SAY/GET calls (off: (column, row) 1-based; on:
// (row, column) 0-based). Kept here because KeyReady saves and restores it
// around the idle procedure; the form-input layer sets it.
inline bool CoordMode = false;

// Whether a key is waiting; without one, runs IdleProc (saving and
// restoring the cursor position and CoordMode). The result is the state
// taken before the idle call.
bool KeyReady();
// Waits with KeyReady, then reads the key: an ASCII byte, or 0 followed on
// the next call by the scan code.
std::uint8_t WaitKey();

}  // namespace support
