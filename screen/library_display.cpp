/*
 * Draws one decoded screen image and, when it carries a menu, hands the menu rectangle to
 * LibraryMenuRunner. ShowScreenImage first settles RowShift and the placement, which together fix
 * the drawn rectangle. Saving the old cells comes before any drawing; shadow, cells, spare line
 * and blink mode follow, and the menu runs last, over the finished picture. RowShift stays set
 * afterwards, while the placement is cleared.
 */
#include "screen/library_display.h"

#include <algorithm>

#include "platform/platform.h"
#include "screen/attributes.h"
#include "screen/box.h"
#include "screen/library.h"
#include "screen/settings.h"
#include "screen/video_info.h"
#include "screen/window_stack.h"

namespace screen {

namespace {

constexpr int kColumns = platform::Video::kColumns;
constexpr int kRowsOfFullScreen = 25;
constexpr int kSpareLineCells = 1920;

// The rectangle as drawn: 1-based screen rows and columns (rows may lie
// outside the screen; the cell array drops such writes).
struct DrawnRect {
  int left, top, right, bottom;
};

bool BorderAdapter() {
  const int adapter_class = AdapterType() >> 8;
  return adapter_class == 0x03 || adapter_class == 0x05 || adapter_class == 0x06;
}

// Touches only cells outside the rectangle and stops at column 80. For columns 10-20 the strip
// below is 11 cells wide, columns 12-22, and the strip at the side covers columns 21-22.
void PaintShadow(const DrawnRect& at) {
  if (at.bottom + 1 <= ScreenRows()) {
    PaintAttr(std::min(at.right, 78) - at.left + 1, at.bottom + 1, at.left + 2, kShadowAttr);
  }
  const int width = at.right <= 78 ? 2 : (at.right == 79 ? 1 : 0);
  for (int row = at.top + 1; row <= at.bottom; ++row) {
    PaintAttr(width, row, at.right + 1, kShadowAttr);
  }
}

std::vector<platform::Cell> TranslatedCells(const ScreenImage& image) {
  std::vector<platform::Cell> cells = image.cells;
  for (platform::Cell& cell : cells) cell.attr = ScreenAttr(cell.attr);
  return cells;
}

}  // namespace

void ShowScreenImage(const ScreenImage& image) {
  if (!SnowCheckAllowed) DropSnowCheck();
  RowShift = ReserveTopLine ? 0 : 1;

  // Both coordinates must be set; one alone leaves the screen at its stored position.
  const bool placed = PlaceRow != kNoPlacement && PlaceCol != kNoPlacement;
  const int move_x = placed ? PlaceCol - image.rect.left : 0;
  const int move_y = placed ? PlaceRow - image.rect.top : 0;
  const int top = image.rect.top + move_y;
  const int left = image.rect.left + move_x;
  const bool full = image.FullScreen();

  // A full screen is saved as the whole screen so that popping it also
  // gives back the spare line and, with a shadow, the shadow's cells.
  if (AutoSaveScreens) {
    if (full) {
      PushWindow(1, 1, kColumns, kRowsOfFullScreen);
    } else {
      PushWindow(left, std::max(top - RowShift, 1), left + image.Width() - 1,
                 std::max(top + image.Height() - 1 - RowShift, 1));
    }
  }

  const std::uint8_t border = TranslateAttr(image.border);
  const std::vector<platform::Cell> cells = TranslatedCells(image);

  DrawnRect drawn{};
  if (full) {
    if (image.CellCount() != kSpareLineCells) RowShift = 1;
    // An unplaced screen of 1,920 cells with RowShift 0 starts at row 2 and ends at row 25, so row
    // 1 is spare; with RowShift 1 it fills rows 1-24 and row 25 is spare.
    const int first_row = (placed ? top : 1) - RowShift + 1;
    drawn = {1, first_row, kColumns, first_row + image.CellCount() / kColumns - 1};
  } else {
    drawn = {left, top - RowShift, left + image.Width() - 1, top + image.Height() - 1 - RowShift};
  }
  if (ShadowScreens) PaintShadow(drawn);

  if (full) {
    CopyToScreen(cells.data(), ScreenAddress(drawn.top, 1), static_cast<int>(cells.size()));
  } else {
    // Reads Width times Height cells, the number DecodeScreenRecord guarantees when it returns
    // kOk.
    const int width = image.Width();
    for (int row = 0; row < image.Height(); ++row) {
      CopyToScreen(cells.data() + row * width, ScreenAddress(drawn.top + row, drawn.left), width);
    }
  }

  if (!placed) {
    platform::Cell blank{' ', 0x07};
    if (BorderAdapter()) {
      platform::Current().video().SetBorder(border & 0x0F);
      blank.attr = static_cast<std::uint8_t>(border << 4);
    }
    if (image.CellCount() == kSpareLineCells) {
      blank.attr = ScreenAttr(blank.attr);
      // Must follow PaintShadow, whose bottom strip can fall on this same line.
      FillScreen(ScreenAddress(RowShift == 0 ? 1 : kRowsOfFullScreen, 1), kColumns, blank);
    }
  }

  SetBlinkMode(image.mode);

  if (image.has_menu && LibraryMenuRunner != nullptr) {
    LibraryMenu menu{image.menu.left,
                     image.menu.top,
                     image.menu.right,
                     image.menu.bottom,
                     TranslateAttr(image.bar_attr),
                     RowShift};
    if (placed && image.CellCount() != kSpareLineCells) {
      menu.left += move_x;
      menu.right += move_x;
      menu.top += move_y;
      menu.bottom += move_y;
    }
    LibraryMenuRunner(menu);
  }
  // A placement serves one screen; without the reset the next one would be moved too.
  PlaceRow = kNoPlacement;
  PlaceCol = kNoPlacement;
}

}  // namespace screen
