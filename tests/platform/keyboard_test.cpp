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

int Tones(MemoryPlatform& platform) {
  int count = 0;
  for (const int hz : platform.memory_speaker().tones) count += hz != 0;
  return count;
}

// A reader of keys never receives text that is no key: a typed character
// whose code is a control code ("←" is 1Bh) or that the code page lacks is
// refused with the bell, pasted text is dropped without one.
TEST(KeyboardTest, AReaderOfKeysNeverSeesTextThatIsNoKey) {
  MemoryPlatform platform;
  Keyboard& keyboard = platform.keyboard();
  platform.keys().Type("\x1B");
  platform.keys().Add({0, 0, KeyText::kForeign});
  platform.keys().Paste("j\n");
  platform.keys().Add(kEnter);
  EXPECT_EQ(keyboard.ReadKey(), 0x0D);
  EXPECT_EQ(Tones(platform), 2);

  platform.keys().Paste("jj");
  EXPECT_FALSE(keyboard.KeyPressed());
  EXPECT_FALSE(keyboard.PeekBiosKey().has_value());
  EXPECT_EQ(Tones(platform), 2);
}

TEST(KeyboardTest, AReaderOfTextReceivesItMarked) {
  MemoryPlatform platform;
  Keyboard& keyboard = platform.keyboard();
  platform.keys().Type("\x1B");
  platform.keys().Paste("j");
  {
    const TextInputScope text_input(keyboard);
    EXPECT_TRUE(keyboard.KeyPressed());
    EXPECT_EQ(keyboard.ReadBiosKey(), (BiosKey{0x1B, 0, KeyText::kGlyph}));
    EXPECT_EQ(keyboard.ReadBiosKey(), (BiosKey{'j', 0, KeyText::kKey, true, true}));
  }
  EXPECT_FALSE(keyboard.TextInput());
  EXPECT_EQ(Tones(platform), 0);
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
