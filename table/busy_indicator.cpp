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

// The platform's periodic work reads the clock; a walk through a table
// steps far more often than that work needs to run. It runs at every step
// while steps are slow, and every 5, then every 21 steps while that many
// of them take less than a millisecond: it never waits more than a few
// milliseconds, well below the screen's flush interval. The number of
// steps stays 1 modulo 4, so that each flush still shows the arrow in
// another phase.
constexpr std::uint32_t kMaxStepsPerPump = 21;
std::uint32_t steps_per_pump = 1;
std::uint32_t steps_to_pump = 1;
std::uint64_t last_pump_ms = 0;

void PumpWhenDue() {
  if (--steps_to_pump > 0) return;
  platform::Platform& platform = platform::Current();
  // Counted before the work runs: steps within it (a program end that
  // closes its tables) count on from here.
  const std::uint64_t now = platform.clock().MonotonicMs();
  steps_per_pump = now == last_pump_ms ? std::min(steps_per_pump * 4 + 1, kMaxStepsPerPump) : 1;
  steps_to_pump = steps_per_pump;
  last_pump_ms = now;
  platform.Pump();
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
  if (BusyIndicatorOn) {
    BusyPhase = static_cast<std::uint8_t>((BusyPhase + 1) % kArrows.size());
    platform::Current().video().WriteChar(BusyCellIndex(), kArrows[BusyPhase]);
  }
  PumpWhenDue();
}

}  // namespace table
