#include "support/keys.h"

#include "platform/platform.h"

namespace support {

namespace {

// Pause between two looks at the keyboard while waiting, so that a
// terminal does not spin; short enough not to be felt.
constexpr int kWaitStepMs = 10;

}  // namespace

bool KeyReady() {
  platform::Platform& p = platform::Current();
  const bool ready = p.keyboard().KeyPressed();
  if (!ready && IdleProc != nullptr) {
    const bool coord_mode = CoordMode;
    platform::Video& video = p.video();
    const int x = video.CursorX();
    const int y = video.CursorY();
    IdleProc();
    video.SetCursor(x, y);
    CoordMode = coord_mode;
  }
  return ready;
}

std::uint8_t WaitKey() {
  platform::Platform& p = platform::Current();
  // Without an idle procedure the keyboard's own wait does the same and
  // wakes at once when input arrives.
  if (IdleProc == nullptr) return p.keyboard().ReadKey();
  while (!KeyReady()) {
    p.Pump();
    p.Delay(kWaitStepMs);
  }
  return p.keyboard().ReadKey();
}

}  // namespace support
