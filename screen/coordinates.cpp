/*
 * Turns a caller's coordinate pair into column and row; in CoordMode (4, 80) becomes column 80,
 * row 5.
 */
#include "screen/coordinates.h"

#include <algorithm>

#include "platform/video.h"
#include "screen/video_info.h"
#include "support/keys.h"

namespace screen {

ScreenPoint FromCoordMode(int a, int b) {
  if (!support::CoordMode) return ScreenPoint{a, b};
  return ScreenPoint{std::clamp(b + 1, 1, platform::Video::kColumns),
                     std::clamp(a + 1, 1, ScreenRows())};
}

}  // namespace screen
