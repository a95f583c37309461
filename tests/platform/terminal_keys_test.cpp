/*
 * Feeds terminal byte sequences through a pipe to TerminalKeySource and checks the BIOS keys,
 * keyboard flags, bells and termination signal that result. Type writes to one end and Poll drains
 * what the source decodes from the other. Source and test share one Keyboard, through which shift
 * states and the bell are observed.
 */
#include "platform/terminal_keys.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <string>

#include "platform/terminal_signals.h"

namespace platform {
namespace {

// A pipe stands in for the terminal: the test writes what the user types.
class TerminalKeysTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(pipe(fds_), 0); }
  // The hang-up test closes the write end itself and stores -1, which keeps it from being closed
  // twice.
  void TearDown() override {
    close(fds_[0]);
    if (fds_[1] >= 0) close(fds_[1]);
  }
  void Type(const std::string& bytes) {
    ASSERT_EQ(write(fds_[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  // Starts with an empty queue, so a check sees only the keys of this one poll.
  std::deque<BiosKey> Poll(TerminalKeySource& source) {
    std::deque<BiosKey> keys;
    source.Poll(0, keys);
    return keys;
  }

  int fds_[2] = {-1, -1};
  Keyboard keyboard_;
};

TEST_F(TerminalKeysTest, DeliversDecodedKeys) {
  TerminalKeySource source(fds_[0], 25, keyboard_);
  Type("a\x1B[A\xC3\xA4");
  // The letter has both codes, the up arrow only scan code 0x48, and the UTF-8 ä becomes code page
  // 437 character 0x84 without a scan code.
  EXPECT_EQ(Poll(source), (std::deque<BiosKey>{{'a', 0x1E}, {0, 0x48}, {0x84, 0}}));
  EXPECT_TRUE(Poll(source).empty());
}

TEST_F(TerminalKeysTest, LoneEscIsEscOnceTheDelayPassed) {
  TerminalKeySource source(fds_[0], 25, keyboard_);
  Type("\x1B");
  EXPECT_EQ(Poll(source), (std::deque<BiosKey>{{0x1B, 0x01}}));
  // Here x arrives together with Esc, which makes it Alt+X: scan code 0x2D and no character.
  Type("\x1Bx");
  EXPECT_EQ(Poll(source), (std::deque<BiosKey>{{0, 0x2D}}));
}

TEST_F(TerminalKeysTest, ShiftStandInsKeepTheKeyboardFlags) {
  TerminalKeySource source(fds_[0], 25, keyboard_);
  keyboard_.SetFlags(kNumLock);
  // The modifier number is 1 plus Shift 1, Alt 2 and Ctrl 4. So 2 is Shift, reported as left
  // shift, and the 6 below is Ctrl+Shift, reported as right shift.
  Type("\x1B[1;2D");
  EXPECT_EQ(Poll(source), (std::deque<BiosKey>{{0, 0x4B}}));
  EXPECT_EQ(keyboard_.Flags(), kNumLock | kLeftShift);
  Type("\x1B[1;6D");
  Poll(source);
  EXPECT_EQ(keyboard_.Flags(), kNumLock | kRightShift);
  Type("\x1B[24;2~");
  EXPECT_TRUE(Poll(source).empty()) << "the Scroll Lock key is no key";
  EXPECT_EQ(keyboard_.Flags() & kScrollLock, kScrollLock);
  // A plain key clears the shift flags, while the Scroll Lock toggle stays until its key comes
  // again.
  Type("x");
  Poll(source);
  EXPECT_EQ(keyboard_.Flags(), kNumLock | kScrollLock);
  Type("\x1B[24;2~");
  Poll(source);
  EXPECT_EQ(keyboard_.Flags(), kNumLock);
}

TEST_F(TerminalKeysTest, TypedGlyphsAndPastesAreMarked) {
  TerminalKeySource source(fds_[0], 25, keyboard_);
  // The typed arrow U+2190 has code 0x1B in code page 437, the same as Esc, so only the kGlyph
  // mark tells them apart. The j stands between the bracketed paste markers, which yield no keys
  // themselves.
  Type("\xE2\x86\x90\x1B[200~j\x1B[201~");
  const std::deque<BiosKey> keys = Poll(source);
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(keys[0], (BiosKey{0x1B, 0, KeyText::kGlyph}));
  EXPECT_TRUE(keys[1].pasted);
}

// While the screen cannot be shown, nothing typed may run unseen: the keys
// are dropped, with one bell for what arrived at once.
TEST_F(TerminalKeysTest, AHeldSourceDropsWhatArrivesWithTheBell) {
  TerminalKeySource source(fds_[0], 25, keyboard_);
  int bells = 0;
  keyboard_.SetBell([&] { ++bells; });
  bool held = true;
  source.SetHold([&] { return held; });
  Type("N");
  EXPECT_TRUE(Poll(source).empty());
  Type("abc");
  EXPECT_TRUE(Poll(source).empty());
  EXPECT_TRUE(Poll(source).empty());
  // One bell for "N" and one for the three keys of "abc"; the poll that found nothing added none.
  EXPECT_EQ(bells, 2);
  held = false;
  Type("x");
  EXPECT_EQ(Poll(source), (std::deque<BiosKey>{{'x', 0x2D}}));
  EXPECT_EQ(bells, 2);
}

TEST_F(TerminalKeysTest, HangUpIsReportedAsSighup) {
  TerminalKeySource source(fds_[0], 25, keyboard_);
  // Bytes written before the close are still in the pipe, so q must be delivered before the end of
  // input counts as a hang-up.
  Type("q");
  close(fds_[1]);
  fds_[1] = -1;
  EXPECT_EQ(Poll(source), (std::deque<BiosKey>{{'q', 0x10}}));
  EXPECT_TRUE(Poll(source).empty());
  EXPECT_EQ(terminal_signals::TakeTermination(), SIGHUP);
  EXPECT_TRUE(Poll(source).empty()) << "no more reading after the hang-up";
}

}  // namespace
}  // namespace platform
