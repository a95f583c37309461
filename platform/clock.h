// Local date and time, a monotonic clock for delays, and the BIOS tick
// count (ticks since midnight at 18.2065 per second).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace platform {

struct DateTime {
  int year = 1980, month = 1, day = 1;
  int hour = 0, minute = 0, second = 0, hundredths = 0;
  int weekday = 2;  // 0 = Sunday
};

inline constexpr double kTicksPerSecond = 18.20648193;

class Clock {
 public:
  virtual ~Clock() = default;
  virtual DateTime Now() = 0;
  virtual std::uint64_t MonotonicMs() = 0;
  // Sleeps (the fake clock advances instead).
  virtual void Sleep(int ms) = 0;
};

std::unique_ptr<Clock> MakeHostClock();

// The timer-tick emulation: the BIOS tick count derived from the clock,
// settable like 0040h:006Ch, and a tick handler (the clock display) that
// the periodic pump calls once for every tick that has passed.
class Timer {
 public:
  explicit Timer(Clock& clock) : clock_(clock) {}

  std::uint32_t BiosTicks();
  void SetBiosTicks(std::uint32_t ticks);

  using TickHandler = std::function<void()>;
  // Returns the handler it replaces (the chain of the original).
  TickHandler SetTickHandler(TickHandler handler);
  // Calls the handler for the ticks passed since the last call (at most a
  // second's worth, so a long stall does not replay hundreds of ticks).
  void RunDueTicks();

 private:
  Clock& clock_;
  std::int64_t tick_offset_ = 0;
  TickHandler handler_;
  std::uint64_t last_tick_ = 0;
  bool started_ = false;
};

}  // namespace platform
