#include "screen/cursor.h"

#include "platform/platform.h"
#include "screen/video_info.h"
#include "screen/video_state.h"

namespace screen {

namespace {

constexpr std::uint16_t kColorNormalCursor = 0x0607;
constexpr std::uint16_t kMonoNormalCursor = 0x0C0D;
constexpr int kMonoMode = 7;

}  // namespace

// The shape on the screen decides, not the one saved: hiding twice must
// not save the hidden shape, or RestoreCursor could never show the cursor.
void HideCursor() {
  auto& video = platform::Current().video();
  if (video.CursorShape() != platform::kCursorHidden) SaveCursorShape(video.CursorShape());
  video.SetCursorShape(platform::kCursorHidden);
}

void RestoreCursor() {
  std::uint16_t shape = CurrentVideoInfo().cursor_shape;
  if (VideoMode() == kMonoMode && shape == kColorNormalCursor) shape = kMonoNormalCursor;
  platform::Current().video().SetCursorShape(shape);
}

}  // namespace screen
