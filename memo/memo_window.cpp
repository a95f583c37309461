/*
 * Stores the corners, frame and title of the editor window in the global MemoWindow.
 */
#include "memo/memo_window.h"

#include <utility>

#include "support/keys.h"

namespace memo {
namespace {

constexpr std::size_t kMaxTitle = 80;

}  // namespace

void SetMemoWindow(int x1, int y1, int x2, int y2, int frame, const std::string& title) {
  if (support::CoordMode) {
    // With CoordMode on, 5, 10, 20, 70 means rows 5 to 20 and columns 10 to 70, stored as X1 = 10,
    // Y1 = 5, X2 = 70, Y2 = 20.
    std::swap(x1, y1);
    std::swap(x2, y2);
  }
  MemoWindow.X1 = static_cast<std::uint8_t>(x1);
  MemoWindow.Y1 = static_cast<std::uint8_t>(y1);
  MemoWindow.X2 = static_cast<std::uint8_t>(x2);
  MemoWindow.Y2 = static_cast<std::uint8_t>(y2);
  MemoWindow.Frame = static_cast<std::uint8_t>(frame);
  MemoWindow.Title = title.substr(0, kMaxTitle);
}

}  // namespace memo
