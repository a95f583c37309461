/*
 * Drives the BIOS tick counter and the tick handler from a fake clock, so that time passes only
 * when a test advances it. Ticks come about 18.2 times a second and a day has 1573040 of them. The
 * handler runs while the platform is pumped, not when the clock moves.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>

#include "platform/memory_platform.h"

namespace platform {
namespace {

// The date is fixed, a Friday, because only the time of day matters to the tick counts.
DateTime At(int hour, int minute, int second, int hundredths) {
  return DateTime{2024, 5, 17, hour, minute, second, hundredths, 5};
}

TEST(TimerTest, BiosTicksCountFromMidnight) {
  struct Case {
    DateTime time;
    std::uint32_t ticks;
  };
  const Case cases[] = {
      {At(0, 0, 0, 0), 0},       {At(0, 0, 1, 0), 18},          {At(0, 1, 0, 0), 1092},
      {At(12, 0, 0, 0), 786520}, {At(23, 59, 59, 99), 1573039},
  };
  for (const auto& c : cases) {
    FakeClock clock;
    clock.Set(c.time);
    Timer timer(clock);
    EXPECT_EQ(timer.BiosTicks(), c.ticks) << c.time.hour << ":" << c.time.minute;
  }
}

TEST(TimerTest, SetBiosTicksKeepsCountingAndWrapsAtMidnight) {
  FakeClock clock;
  clock.Set(At(23, 59, 59, 0));
  Timer timer(clock);
  timer.SetBiosTicks(100);
  EXPECT_EQ(timer.BiosTicks(), 100u);
  clock.Advance(10000);
  // Ten seconds are 182 ticks, across midnight: 100 + 182 = 282.
  EXPECT_EQ(timer.BiosTicks(), 282u);
  // This is 1573039, the last tick of a day. The clock stands at 00:00:09, and the next second
  // takes the count since midnight from 163 to 182, 19 ticks, so the wrapped value is 18.
  timer.SetBiosTicks(0x1800AF);
  clock.Advance(1000);
  EXPECT_EQ(timer.BiosTicks(), 18u);
}

TEST(TimerTest, FakeClockCarriesIntoTheDate) {
  FakeClock clock;
  // The weekday passed in is 0, yet Monday is expected below, so it must be worked out from the
  // date.
  clock.Set(DateTime{2023, 12, 31, 23, 59, 59, 50, 0});
  clock.Advance(600);
  const DateTime now = clock.Now();
  EXPECT_EQ(now.year, 2024);
  EXPECT_EQ(now.month, 1);
  EXPECT_EQ(now.day, 1);
  EXPECT_EQ(now.hour, 0);
  EXPECT_EQ(now.second, 0);
  EXPECT_EQ(now.hundredths, 10);
  EXPECT_EQ(now.weekday, 1);  // a Monday

  clock.Set(DateTime{2024, 2, 28, 12, 0, 0, 0, 0});
  clock.Advance(24 * 3600 * 1000);
  EXPECT_EQ(clock.Now().day, 29);
  EXPECT_EQ(clock.Now().weekday, 4);  // Thursday
}

TEST(TimerTest, HandlerRunsOncePerTickAtMostNineteenTimes) {
  MemoryPlatform platform;
  int calls = 0;
  platform.timer().SetTickHandler([&] { ++calls; });
  platform.Pump();
  EXPECT_EQ(calls, 0);
  platform.fake_clock().Advance(500);
  platform.Pump();
  EXPECT_EQ(calls, 9);
  platform.fake_clock().Advance(10000);
  platform.Pump();
  // Ten seconds hold 182 ticks, but one pump delivers at most 19: 9 + 19 = 28.
  EXPECT_EQ(calls, 28);
  int chained = 0;
  auto previous = platform.timer().SetTickHandler([&] { ++chained; });
  ASSERT_TRUE(previous);
  previous();
  EXPECT_EQ(calls, 29);
  platform.Delay(1000);
  platform.Pump();
  // One second gives 18 calls; ticks cut off by the limit earlier are not made up for.
  EXPECT_EQ(chained, 18);
}

}  // namespace
}  // namespace platform
