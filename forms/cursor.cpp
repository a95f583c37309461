/*
 * Reads and sets the shape of the video cursor. CursorOn and CursorOff go through SetCursorShape
 * and also keep CursorHidden; a direct SetCursorShape call leaves that flag as it was.
 */
#include "forms/cursor.h"

#include "platform/platform.h"
#include "screen/video_info.h"

namespace forms {

namespace {

constexpr int kMonoMode = 7;

}  // namespace

void CursorOff() {
  SetCursorShape(platform::kCursorHidden);
  CursorHidden = true;
}

void CursorOn() {
  // InsertMode is read only here, so after changing it directly call CursorOn to show it.
  SetCursorShape(InsertMode ? InsertCursorShape : NormalCursorShape);
  CursorHidden = false;
}

void ToggleInsert() {
  InsertMode = !InsertMode;
  CursorOn();
}

std::uint16_t GetCursorShape() {
  const std::uint16_t shape = platform::Current().video().CursorShape();
  if (screen::VideoMode() == kMonoMode && shape == 0x0607) return 0x0C0D;
  return shape;
}

void SetCursorShape(std::uint16_t shape) {
  platform::Current().video().SetCursorShape(shape);
}

}  // namespace forms
