/*
 * Draws framed boxes, at once or growing from their centre. A box is built in layers: cleared
 * inside, then frame, shadow and title, each over the one before. The animation repeats that
 * drawing at increasing sizes and ends with the full box. The console window is shared state,
 * saved and put back around each drawing.
 */
#include "screen/box.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/platform.h"
#include "screen/coordinates.h"
#include "screen/settings.h"
#include "screen/video_info.h"
#include "support/keys.h"

namespace screen {

namespace {

// Per style: top-left, bottom line, top line, top-right, side, bottom-left,
// bottom-right.
struct FrameChars {
  std::uint8_t top_left, bottom, top, top_right, side, bottom_left, bottom_right;
};

// Indexed by the frame number. Entry 0 only holds the place, as DrawBox draws no frame for it.
constexpr std::array<FrameChars, 6> kFrames = {{
    {0, 0, 0, 0, 0, 0, 0},
    {0xDA, 0xC4, 0xC4, 0xBF, 0xB3, 0xC0, 0xD9},
    {0xC9, 0xCD, 0xCD, 0xBB, 0xBA, 0xC8, 0xBC},
    {0xDB, 0xDC, 0xDF, 0xDB, 0xDB, 0xDB, 0xDB},
    {0xD6, 0xC4, 0xC4, 0xB7, 0xBA, 0xD3, 0xBD},
    {0xD5, 0xCD, 0xCD, 0xB8, 0xB3, 0xD4, 0xBE},
}};

constexpr int kColumns = platform::Video::kColumns;

struct Style {
  int frame = 1;
  bool shadow = false;
};

// Only the shadow bit is masked off. 0x82 gives frame 2 with shadow, but 0x42 is 66, out of range,
// and falls back to frame 1 without shadow.
Style Normalize(std::uint8_t style) {
  const int frame = style & ~kShadowBit;
  if (frame >= static_cast<int>(kFrames.size())) return Style{1, false};
  return Style{frame, (style & kShadowBit) != 0};
}

void PutCell(int row, int column, std::uint8_t ch) {
  FillScreen(ScreenAddress(row, column), 1, platform::Cell{ch, SayColor});
}

void PutRun(int row, int column, int count, std::uint8_t ch) {
  FillScreen(ScreenAddress(row, column), count, platform::Cell{ch, SayColor});
}

// Blanks the box in SayColor; the part off the screen is left alone. A box
// that is a valid text window is cleared through the console, which also
// puts the cursor at its top-left corner.
void ClearInside(int left, int top, int right, int bottom) {
  auto& console = platform::Current().console();
  // SetWindow accepts only a box lying wholly on the screen here; any other is blanked row by row
  // within the limits. The window stays set on return, and DrawBox resets it.
  if (left >= 1 && top >= 1 && left <= right && top <= bottom && right <= kColumns &&
      bottom <= ScreenRows()) {
    console.SetWindow(left, top, right, bottom);
    console.ClrScr();
    return;
  }
  const int first_column = std::max(left, 1);
  const int last_column = std::min(right, kColumns);
  for (int row = std::max(top, 1); row <= std::min(bottom, ScreenRows()); ++row) {
    PutRun(row, first_column, last_column - first_column + 1, ' ');
  }
}

void DrawFrame(int left, int top, int right, int bottom, const FrameChars& chars) {
  const int width = right - left + 1;
  PutRun(top, left, width, chars.top);
  PutRun(bottom, left, width, chars.bottom);
  for (int row = top; row <= bottom; ++row) {
    PutCell(row, left, chars.side);
    PutCell(row, right, chars.side);
  }
  // The side loop also covers the top and bottom rows, so the corners must be written after it.
  PutCell(top, left, chars.top_left);
  PutCell(top, right, chars.top_right);
  PutCell(bottom, left, chars.bottom_left);
  PutCell(bottom, right, chars.bottom_right);
}

// The right strip is two columns wide, cut to one or none at column 80. For columns 10 to 20 it
// covers 21 and 22, and the strip below covers 11 columns, 12 to 22.
void DrawShadow(int left, int top, int right, int bottom) {
  const int width = right <= 78 ? 2 : right == 79 ? 1 : 0;
  if (width > 0) {
    for (int row = top + 1; row <= bottom + 1; ++row) PaintAttr(width, row, right + 1, kShadowAttr);
  }
  const int below = right - left - 1 + width;
  if (below > 0 && bottom < ScreenRows()) PaintAttr(below, bottom + 1, left + 2, kShadowAttr);
}

// Cuts the title to right - left characters and centres it on the top line. Between columns 10 and
// 20 a title of four starts at 11 + 6 / 2 = 14.
void DrawTitle(int left, int top, int right, std::string_view title) {
  const int room = std::max(right - left, 0);
  title = title.substr(0, std::min<std::size_t>(title.size(), room));
  if (title.empty()) return;
  const int length = static_cast<int>(title.size());
  const int column = left + 1 + (right - left - length) / 2;
  for (int i = 0; i < length; ++i) {
    PutCell(top, column + i, static_cast<std::uint8_t>(title[i]));
  }
}

}  // namespace

void DrawBox(int left, int top, int right, int bottom, std::uint8_t style, std::string_view title) {
  auto& console = platform::Current().console();
  const platform::TextWindow kept = console.Window();
  // Has to precede the clearing, because ClrScr blanks with the current text attribute.
  console.SetTextAttr(SayColor);
  if (ClearBoxInside) ClearInside(left, top, right, bottom);
  // The frame and shadow use screen coordinates, so the window that ClearInside may have left is
  // removed first.
  console.ResetWindow();
  const Style normal = Normalize(style);
  if (normal.frame != 0) DrawFrame(left, top, right, bottom, kFrames[normal.frame]);
  if (normal.shadow) DrawShadow(left, top, right, bottom);
  DrawTitle(left, top, right, title);
  console.SetWindow(kept.left, kept.top, kept.right, kept.bottom);
}

void ExplodeBox(int left, int top, int right, int bottom, std::uint8_t style,
                std::string_view title) {
  auto& services = platform::Current();
  auto& video = services.video();
  const int cursor_x = video.CursorX();
  const int cursor_y = video.CursorY();
  const bool coord_mode = support::CoordMode;
  // Both corners are converted while CoordMode still has the caller's value. It is then off during
  // the drawing and restored at the end.
  const ScreenPoint top_left = FromCoordMode(left, top);
  const ScreenPoint bottom_right = FromCoordMode(right, bottom);
  left = top_left.column;
  top = top_left.row;
  right = bottom_right.column;
  bottom = bottom_right.row;
  support::CoordMode = false;

  // Mode 0 animates each box, mode 2 only those with the explode bit, any other mode none.
  const bool animate = ExplodeMode == 0 || (ExplodeMode == 2 && (style & kExplodeBit) != 0);
  // Left in, the bit would make Normalize fall back to frame 1.
  style = static_cast<std::uint8_t>(style & ~kExplodeBit);
  if (animate) {
    // Each edge starts a twentieth of the size from the centre and moves by that much per step.
    // Columns 10 to 50 start as 28 to 32, then 26 to 34, and so on.
    const double cx = (left + right) / 2.0;
    const double cy = (top + bottom) / 2.0;
    const double sx = (right - left) / 20.0;
    const double sy = (bottom - top) / 20.0;
    double l = cx - sx, r = cx + sx, t = cy - sy, b = cy + sy;
    const auto reached = [&] {
      return std::trunc(l) <= left && std::trunc(r) >= right && std::trunc(t) <= top &&
             std::trunc(b) >= bottom;
    };
    while (!reached()) {
      // An edge that arrives early is held at its final place while the others still move.
      l = std::max<double>(l, left);
      r = std::min<double>(r, right);
      t = std::max<double>(t, top);
      b = std::min<double>(b, bottom);
      DrawBox(static_cast<int>(std::trunc(l)), static_cast<int>(std::trunc(t)),
              static_cast<int>(std::trunc(r)), static_cast<int>(std::trunc(b)), style, title);
      services.Delay(ExplodeDelay);
      l -= sx;
      r += sx;
      t -= sy;
      b += sy;
    }
  }
  // Draws the exact final size, with or without animation before it.
  DrawBox(left, top, right, bottom, style, title);
  video.SetCursor(cursor_x, cursor_y);
  support::CoordMode = coord_mode;
}

}  // namespace screen
