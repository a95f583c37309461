// The warning bell.
#pragma once

namespace forms {

// Tone frequency (Hz), number of beeps (0 = silent), tone and pause length
// (ms).
void SetBell(int frequency, int count, int length_ms);
// Stops any tone, then beeps count times with a pause between two beeps.
void Bell();

}  // namespace forms
