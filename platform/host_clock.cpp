/*
 * Implements Clock on POSIX calls, keeping no state between them. Calendar time is local and
 * follows changes to the system clock; MonotonicMs does not, so use it for intervals.
 */
#include <time.h>

#include <cerrno>

#include "platform/clock.h"

namespace platform {

namespace {

class HostClock : public Clock {
 public:
  DateTime Now() override {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    localtime_r(&now.tv_sec, &local);
    DateTime result;
    result.year = local.tm_year + 1900;
    result.month = local.tm_mon + 1;
    result.day = local.tm_mday;
    result.hour = local.tm_hour;
    result.minute = local.tm_min;
    // A leap second shows as :59, as DOS never had :60.
    result.second = local.tm_sec > 59 ? 59 : local.tm_sec;
    // Truncates to 0..99: 987654321 ns gives 98.
    result.hundredths = static_cast<int>(now.tv_nsec / 10000000);
    result.weekday = local.tm_wday;
    return result;
  }

  std::uint64_t MonotonicMs() override {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::uint64_t>(now.tv_sec) * 1000 +
           static_cast<std::uint64_t>(now.tv_nsec / 1000000);
  }

  void Sleep(int ms) override {
    if (ms <= 0) return;
    // 1500 ms becomes 1 s and 500000000 ns; nanosleep rejects a nanosecond part of a full second
    // or more.
    timespec left{ms / 1000, (ms % 1000) * 1000000L};
    // A signal (SIGWINCH, SIGCONT) must not cut the delay short.
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
  }
};

}  // namespace

std::unique_ptr<Clock> MakeHostClock() {
  return std::make_unique<HostClock>();
}

}  // namespace platform
