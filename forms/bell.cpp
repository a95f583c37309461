/*
 * Sounds a run of equal beeps from three stored settings. SetBell only stores them and Bell reads
 * them on each call, so a change is heard at the next Bell.
 */
#include "forms/bell.h"

#include "platform/platform.h"

namespace forms {

namespace {

int bell_frequency = 550;
int bell_count = 0;
int bell_length_ms = 100;

}  // namespace

void SetBell(int frequency, int count, int length_ms) {
  bell_frequency = frequency;
  bell_count = count;
  bell_length_ms = length_ms;
}

void Bell() {
  auto& services = platform::Current();
  services.speaker().NoSound();
  for (int beep = 0; beep < bell_count; ++beep) {
    // No pause before the first beep: 2 beeps of 100 ms take 300 ms.
    if (beep > 0) services.Delay(bell_length_ms);
    services.speaker().Sound(bell_frequency);
    services.Delay(bell_length_ms);
    services.speaker().NoSound();
  }
}

}  // namespace forms
