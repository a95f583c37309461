#include "support_fixture.h"

namespace support_test {
namespace {

using KeysTest = SupportTest;

int idle_calls = 0;

// An idle procedure that behaves like a clock display: it moves the cursor
// and switches the coordinate mode.
void MovingIdle() {
  ++idle_calls;
  platform::Current().video().SetCursor(70, 0);
  support::CoordMode = !support::CoordMode;
}

TEST_F(KeysTest, IdleProcedureRunsOnlyWithoutAKeyAndLeavesCursorAndCoordMode) {
  idle_calls = 0;
  support::IdleProc = MovingIdle;
  support::CoordMode = true;
  platform_.video().SetCursor(12, 7);

  EXPECT_FALSE(support::KeyReady());
  EXPECT_EQ(idle_calls, 1);
  EXPECT_EQ(platform_.video().CursorX(), 12);
  EXPECT_EQ(platform_.video().CursorY(), 7);
  EXPECT_TRUE(support::CoordMode);

  platform_.keys().Type("a");
  EXPECT_TRUE(support::KeyReady());
  EXPECT_EQ(idle_calls, 1);
}

// The state is taken before the idle call: a key typed by the idle
// procedure shows only at the next look.
TEST_F(KeysTest, ResultIsTheStateBeforeTheIdleCall) {
  support::IdleProc = [] { platform::Current().keyboard().Push({'z', 0}); };
  EXPECT_FALSE(support::KeyReady());
  EXPECT_TRUE(support::KeyReady());
}

TEST_F(KeysTest, WaitKeyDeliversExtendedKeysAsZeroThenScanCode) {
  platform_.keys().Add({'A', 0x1E});
  platform_.keys().Add({0, 0x48});
  platform_.keys().Add({'\r', 0x1C});
  EXPECT_EQ(support::WaitKey(), 'A');
  EXPECT_EQ(support::WaitKey(), 0);
  EXPECT_EQ(support::WaitKey(), 0x48);
  EXPECT_EQ(support::WaitKey(), '\r');
}

TEST_F(KeysTest, WaitKeyRunsTheIdleProcedureWhileWaiting) {
  idle_calls = 0;
  support::IdleProc = [] {
    if (++idle_calls == 3) platform::Current().keyboard().Push({'k', 0});
  };
  EXPECT_EQ(support::WaitKey(), 'k');
  EXPECT_EQ(idle_calls, 3);
}

}  // namespace
}  // namespace support_test
