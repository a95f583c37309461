/*
 * Keeps one record of display facts and gives access to the screen as a linear array of cells.
 * ResetVideoInfo fills the record, and SaveCursorShape and DropSnowCheck change single fields
 * later; mode and row count are asked from the platform at each call instead. The copy and fill
 * routines do nothing for a count of zero or less.
 */
#include "screen/video_info.h"

#include <algorithm>

#include "platform/platform.h"
#include "screen/settings.h"
#include "screen/video_state.h"

namespace screen {

namespace {

constexpr int kMonoMode = 7;
constexpr std::uint8_t kBrightBackgrounds = 9;
constexpr std::uint16_t kVgaClass = 0x05;

VideoInfo video_info;

platform::Video& Screen() {
  return platform::Current().video();
}

}  // namespace

const VideoInfo& CurrentVideoInfo() {
  return video_info;
}

void ResetVideoInfo() {
  video_info = VideoInfo{};
  video_info.cursor_shape = Screen().CursorShape();
  video_info.enhanced_keyboard = platform::Current().keyboard().Enhanced();
}

void SaveCursorShape(std::uint16_t shape) {
  video_info.cursor_shape = shape;
}

void DropSnowCheck() {
  video_info.snow_check = false;
}

std::uint16_t AdapterType() {
  return VideoMode() == kMonoMode ? kVgaMono : kVgaColor;
}

int VideoMode() {
  return Screen().Mode();
}

bool IsColorDisplay() {
  if (VideoMode() != kMonoMode) return true;
  // In mode 7 the code is 0501h, which none of the tests below match, so the result is false.
  const std::uint16_t code = AdapterType();
  return (code >= 0x0300 && code <= 0x0400) || code == 0x0403 || code == 0x0500 || code == 0x0600;
}

int ScreenRows() {
  return Screen().Rows();
}

int AbsWhereX() {
  const auto& console = platform::Current().console();
  // Both values are 1-based, hence the -1: column 5 in a window starting at column 10 is screen
  // column 14.
  return console.WhereX() + console.Window().left - 1;
}

int AbsWhereY() {
  const auto& console = platform::Current().console();
  return console.WhereY() + console.Window().top - 1;
}

void SetBlinkMode(std::uint8_t mode_control) {
  // Both adapter codes have 05h as their high byte, so VgaBlinkControl decides in either mode.
  if ((AdapterType() >> 8) == kVgaClass && !VgaBlinkControl) return;
  Screen().SetBlinkMode(mode_control != kBrightBackgrounds);
}

int ScreenAddress(int row, int column) {
  return (row - 1) * platform::Video::kColumns + (column - 1);
}

void CopyFromScreen(int address, platform::Cell* buffer, int cells) {
  if (cells > 0) Screen().ReadCells(address, buffer, cells);
}

void CopyToScreen(const platform::Cell* buffer, int address, int cells) {
  if (cells > 0) Screen().WriteCells(address, buffer, cells);
}

void PaintAttr(int count, int row, int column, std::uint8_t attr) {
  auto& video = Screen();
  // Clipped before the loop, so a huge count costs nothing off the screen.
  const long long first = ScreenAddress(row, column);
  const long long last = std::min<long long>(first + std::max(count, 0), video.CellCount());
  // Cells before index 0 are skipped but still use up the count: a start of -3 with a count of 5
  // paints cells 0 and 1.
  for (long long at = std::max<long long>(first, 0); at < last; ++at) {
    video.WriteAttr(static_cast<int>(at), attr);
  }
}

void FillCells(platform::Cell* buffer, int count, platform::Cell cell) {
  if (count > 0) std::fill_n(buffer, count, cell);
}

void FillScreen(int address, int count, platform::Cell cell) {
  if (count > 0) Screen().Fill(address, count, cell);
}

}  // namespace screen
