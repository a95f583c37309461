#include "platform/keyboard.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/memory_platform.h"

namespace platform {
namespace {

constexpr BiosKey kF1{0, 0x3B};
constexpr BiosKey kEnter{0x0D, 0x1C};

TEST(KeyboardTest, ReadKeyGivesTheDosCharacterStream) {
  MemoryPlatform platform;
  platform.keys().Type("a");
  platform.keys().Add(kF1);
  platform.keys().Add(kEnter);
  Keyboard& keyboard = platform.keyboard();
  EXPECT_EQ(keyboard.ReadKey(), 'a');
  EXPECT_EQ(keyboard.ReadKey(), 0);
  EXPECT_TRUE(keyboard.KeyPressed());  // the pending scan code counts
  EXPECT_EQ(keyboard.ReadKey(), 0x3B);
  EXPECT_EQ(keyboard.ReadKey(), 0x0D);
}

TEST(KeyboardTest, PeekLeavesTheKeyAndFlushDropsEverything) {
  MemoryPlatform platform;
  Keyboard& keyboard = platform.keyboard();
  EXPECT_FALSE(keyboard.PeekBiosKey().has_value());
  platform.keys().Add(kF1);
  platform.keys().Add(kEnter);
  EXPECT_EQ(keyboard.PeekBiosKey(), kF1);
  EXPECT_EQ(keyboard.PeekBiosKey(), kF1);
  EXPECT_EQ(keyboard.ReadKey(), 0);
  keyboard.FlushInput();  // drops the pending scan code; later keys stay
  EXPECT_EQ(keyboard.ReadBiosKey(), kEnter);

  keyboard.Push(kF1);
  keyboard.FlushInput();
  EXPECT_FALSE(keyboard.KeyPressed());
}

TEST(KeyboardTest, WaitingRunsThePumpAndAdvancesTheFakeClock) {
  MemoryPlatform platform;
  int ticks = 0;
  platform.timer().SetTickHandler([&] { ++ticks; });
  EXPECT_THROW(platform.keyboard().ReadBiosKey(), std::runtime_error);
  EXPECT_GE(platform.fake_clock().MonotonicMs(), 60000u);
  EXPECT_GT(ticks, 1000);  // the clock display ran while waiting
}

TEST(KeyboardTest, AKeyAfterAShortWaitArrives) {
  MemoryPlatform platform;
  EXPECT_FALSE(platform.keyboard().KeyPressed());
  platform.keys().Add(kEnter);
  EXPECT_EQ(platform.keyboard().ReadBiosKey(), kEnter);
}

}  // namespace
}  // namespace platform
