#include "table/busy_indicator.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/platform.h"
#include "support/keys.h"

namespace table {
namespace {

// ► ▼ ◄ ▲: a quarter turn each step.
constexpr std::array<std::uint8_t, 4> kArrows = {0x10, 0x1F, 0x11, 0x1E};

int BusyCellIndex() {
  return (BusyRow - 1) * platform::Video::kColumns + (BusyColumn - 1);
}

}  // namespace

void SetBusyIndicator(int column, int row) {
  platform::Video& video = platform::Current().video();
  video.WriteChar(BusyCellIndex(), ' ');
  if (support::CoordMode) {
    std::swap(column, row);
    ++column;
    ++row;
  }
  BusyColumn = std::clamp(column, 1, platform::Video::kColumns);
  BusyRow = std::max(row, 1);
  BusyPhase = 0;
  video.WriteChar(BusyCellIndex(), kArrows[BusyPhase]);
}

void ShowBusyIndicator() {
  BusyIndicatorOn = true;
}

void DbTick() {
  platform::Platform& platform = platform::Current();
  if (BusyIndicatorOn) {
    BusyPhase = static_cast<std::uint8_t>((BusyPhase + 1) % kArrows.size());
    platform.video().WriteChar(BusyCellIndex(), kArrows[BusyPhase]);
  }
  platform.Pump();
}

}  // namespace table
