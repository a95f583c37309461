#include "platform/clock.h"

#include <cmath>
#include <utility>

namespace platform {

namespace {

// The BIOS count wraps to 0 at midnight: 24 h at 18.2065 ticks/s.
constexpr std::int64_t kTicksPerDay = 0x1800B0;

// kTicksPerSecond as an exact fraction of hundredths, so the same clock
// reading always gives the same count.
constexpr std::int64_t kTickNumerator = 1820648193;     // ticks per 10^8 s
constexpr std::int64_t kTickDenominator = 10000000000;  // hundredths * 10^8

// The most ticks one pump replays; a longer stall loses the rest.
constexpr std::uint64_t kMaxTicksPerRun = 19;

std::int64_t TicksSinceMidnight(const DateTime& now) {
  const std::int64_t hundredths =
      ((now.hour * 3600LL + now.minute * 60LL + now.second) * 100) + now.hundredths;
  return hundredths * kTickNumerator / kTickDenominator;
}

}  // namespace

std::uint32_t Timer::BiosTicks() {
  const std::int64_t ticks = TicksSinceMidnight(clock_.Now()) + tick_offset_;
  return static_cast<std::uint32_t>(((ticks % kTicksPerDay) + kTicksPerDay) % kTicksPerDay);
}

void Timer::SetBiosTicks(std::uint32_t ticks) {
  tick_offset_ = static_cast<std::int64_t>(ticks) - TicksSinceMidnight(clock_.Now());
}

Timer::TickHandler Timer::SetTickHandler(TickHandler handler) {
  return std::exchange(handler_, std::move(handler));
}

void Timer::RunDueTicks() {
  const auto tick = static_cast<std::uint64_t>(
      std::floor(static_cast<double>(clock_.MonotonicMs()) * kTicksPerSecond / 1000.0));
  if (!started_) {
    started_ = true;
    last_tick_ = tick;
    return;
  }
  if (tick <= last_tick_) return;
  std::uint64_t due = tick - last_tick_;
  // Counted as done before the handler runs, so a handler that pumps
  // again does not replay the same ticks.
  last_tick_ = tick;
  if (due > kMaxTicksPerRun) due = kMaxTicksPerRun;
  for (std::uint64_t i = 0; i < due && handler_; ++i) handler_();
}

}  // namespace platform
