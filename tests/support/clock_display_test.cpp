/*
 * Checks the clock drawn on the screen from the timer tick, first its text alone and then the
 * running clock. The settings go into ClockSlots[0]; StartClock hooks the tick, and the hooked
 * handler draws the text into video memory. The fixture installs a counting handler before the
 * clock starts, so RunTicks can measure time in ticks and works only while the clock passes ticks
 * on. Tests write over the first row with Scribble to see whether a redraw took place.
 */
#include <cmath>
#include <string>
#include <vector>

#include "support/clock_display.h"
#include "support_fixture.h"

namespace support_test {
namespace {

constexpr double kTicksPerSecond = 18.2065;

// Rounds to the nearest tick, close enough for ClockText to get the same second back: 14:03:07 is
// 50587 s or 921012 ticks, and 921012 / 18.2065 is 50586.99, which rounds to 50587.
std::uint32_t TicksAt(int hour, int minute, int second) {
  return static_cast<std::uint32_t>(
      std::llround((hour * 3600 + minute * 60 + second) * kTicksPerSecond));
}

struct TextCase {
  std::uint8_t format;
  bool hours24;
  int hour, minute, second;
  std::string text;
};

// Format 0 shows hours to seconds, 1 hours and minutes, 2 minutes and seconds. In format 1 the dot
// is there at second 7 and blank at second 8. The 12-hour clock keeps 0 after midnight and 12
// after noon, and hours below 10 get a leading blank.
TEST(ClockTextTest, Formats) {
  const std::vector<TextCase> cases = {
      {0, true, 14, 3, 7, " 14.03.07 "},       {0, true, 9, 5, 7, "  9.05.07 "},
      {1, true, 14, 3, 7, " 14.03 "},          {1, true, 14, 3, 8, " 14 03 "},
      {2, true, 14, 3, 7, " 03.07 "},          {0x80, true, 14, 3, 7, " 14.03.07 "},
      {0x81, true, 14, 3, 8, " 14 03 "},       {0, false, 12, 30, 0, " 12.30.00 pm "},
      {0, false, 0, 10, 0, "  0.10.00 am "},   {0, false, 13, 0, 0, "  1.00.00 pm "},
      {0, false, 11, 59, 59, " 11.59.59 am "}, {0, true, 0, 0, 0, "  0.00.00 "},
  };
  for (const TextCase& c : cases) {
    support::ClockSlot clock;
    clock.format = c.format;
    clock.hours24 = c.hours24;
    EXPECT_EQ(support::ClockText(clock, TicksAt(c.hour, c.minute, c.second)), c.text)
        << c.hour << ":" << c.minute << ":" << c.second << " format " << int{c.format};
  }
}

class ClockTest : public SupportTest {
 protected:
  void SetUp() override {
    SupportTest::SetUp();
    support::StartClockModule();
    // Counts the ticks and shows that the clock chains the handler it found.
    platform_.timer().SetTickHandler([this] { ++ticks_; });
  }

  void TearDown() override {
    // Also runs after tests that never started the clock or already stopped it, so StopClock has
    // to accept that.
    support::StopClock();
    SupportTest::TearDown();
  }

  // Lets fake time pass until n more timer ticks have run.
  void RunTicks(int n) {
    // Counts from the present tick, so calls can follow one another. Time moves in steps of 1 to
    // stop at the wanted tick.
    const int until = ticks_ + n;
    while (ticks_ < until) {
      platform_.fake_clock().Advance(1);
      platform_.Pump();
    }
  }

  std::string Cells(int row, int first, int count) const {
    // Cuts by bytes, which equals columns only while the row holds plain ASCII up to the last cell
    // read.
    return platform_.TextRow(row - 1).substr(first - 1, count);
  }

  void Scribble() { platform_.video().Fill(0, 80, platform::Cell{'#', 0x07}); }

  int ticks_ = 0;
};

TEST_F(ClockTest, TheCatalogueClockAtColumn42) {
  platform_.video().SetCursor(5, 20);
  support::SetClockFormat("HH:MM:SS");
  support::SetClockPosition(42, 1);
  support::SetClockColor(0, 7);
  support::StartClock();
  ASSERT_TRUE(support::ClockRunning);
  RunTicks(1);  // the first tick after starting redraws at once
  // The ten characters of the clock fill columns 42 to 51; one cell on either side is read too, to
  // show that it is untouched. The handler must also leave the cursor where it was.
  EXPECT_EQ(Cells(1, 41, 12), "  14.03.07  ");
  EXPECT_EQ(platform_.AttrRow(0).substr(40 * 2, 12 * 2), "077070707070707070707007");
  EXPECT_EQ(platform_.video().CursorX(), 5);
  EXPECT_EQ(platform_.video().CursorY(), 20);
}

TEST_F(ClockTest, RedrawsOnEverySixthTick) {
  support::StartClock();
  RunTicks(1);
  Scribble();
  // Five ticks after a redraw the row is still scribbled over; the sixth draws again.
  RunTicks(5);
  EXPECT_EQ(Cells(1, 70, 3), "###");
  RunTicks(1);
  EXPECT_EQ(Cells(1, 70, 3), " 14");
}

TEST_F(ClockTest, AnEmptyFormatHidesTheClockButKeepsItRunning) {
  support::StartClock();
  support::SetClockFormat("");
  Scribble();
  RunTicks(12);
  EXPECT_TRUE(support::ClockRunning);
  EXPECT_EQ(Cells(1, 70, 3), "###");
}

TEST_F(ClockTest, ElapsedTimeCountsUpFromZero) {
  // A fifth of a second past the full second: the start is rounded down to
  // 14:03:07 and the display rounds to the nearest second.
  platform_.fake_clock().Set(platform::DateTime{2024, 5, 17, 14, 3, 7, 20, 5});
  support::SetClockFormat("ELAPSED TIME MM:SS");
  support::StartClock();
  RunTicks(1);
  EXPECT_EQ(Cells(1, 70, 7), " 00.00 ");
  // 72 ticks are 3.95 seconds and twelve redraw periods, so the last tick is one that draws.
  RunTicks(6 * 12);  // about four seconds
  EXPECT_EQ(Cells(1, 70, 7), " 00.04 ");
}

TEST_F(ClockTest, KeywordsInAnyCase) {
  support::SetClockFormat("hh:mm ampm");
  const support::ClockSlot& clock = support::ClockSlots[0];
  EXPECT_EQ(clock.format, 1);
  EXPECT_FALSE(clock.hours24);
  EXPECT_TRUE(clock.shown);
  support::SetClockFormat("Military HH:MM:SS");
  EXPECT_EQ(clock.format, 0) << "HH:MM:SS is not MM:SS";
  EXPECT_TRUE(clock.hours24);
  // MM:SS gives 2 and BLINK adds bit 0x80, hence 0x82; the unknown word is ignored. BLINK alone,
  // below, flips only that bit and keeps the 2.
  support::SetClockFormat("mm:ss blink tod unknown");
  EXPECT_EQ(clock.format, 0x82);
  EXPECT_EQ(clock.start_tick, 0u);
  support::SetClockFormat("BLINK");
  EXPECT_EQ(clock.format, 0x02) << "BLINK again clears the bit";
}

// Cutting to a whole second and then to a whole tick turns 1000 ticks into 54 seconds and so into
// 983 ticks. TOD sets the start back to 0.
TEST_F(ClockTest, ElapsedTimeStartsAtAWholeSecond) {
  support::SetClockFormat("ELAPSED TIME");
  const double now = platform_.timer().BiosTicks();
  EXPECT_EQ(
      support::ClockSlots[0].start_tick,
      static_cast<std::uint32_t>(std::trunc(std::trunc(now / kTicksPerSecond) * kTicksPerSecond)));
  support::SetClockFormat("TOD");
  EXPECT_EQ(support::ClockSlots[0].start_tick, 0u);
}

// Normally the order is column, row from 1; in coordinate mode it is row, column from 0.
TEST_F(ClockTest, PositionFollowsTheCoordinateMode) {
  support::SetClockPosition(42, 3);
  EXPECT_EQ(support::ClockSlots[0].column, 42);
  EXPECT_EQ(support::ClockSlots[0].row, 3);
  support::CoordMode = true;
  support::SetClockPosition(0, 41);
  EXPECT_EQ(support::ClockSlots[0].row, 1);
  EXPECT_EQ(support::ClockSlots[0].column, 42);
}

TEST_F(ClockTest, StopClockGivesTheTickBackAndTheHeap) {
  support::StartClock();
  EXPECT_EQ(platform_.heap().Used(), 4096u);
  support::StopClock();
  EXPECT_FALSE(support::ClockRunning);
  EXPECT_EQ(platform_.heap().Used(), 0u);
  Scribble();
  RunTicks(12);  // the counting handler still runs
  EXPECT_EQ(Cells(1, 70, 3), "###");
}

TEST_F(ClockTest, TooLittleHeapLeavesTheClockStopped) {
  // One byte less than the 4096 a running clock takes.
  platform_.heap().SetLimit(4095);
  support::StartClock();
  EXPECT_FALSE(support::ClockRunning);
}

TEST_F(ClockTest, TheEndOfTheProgramUnhooksTheClock) {
  support::StartClock();
  support::RunExitHandlers();
  EXPECT_FALSE(support::ClockRunning);
  Scribble();
  RunTicks(12);
  EXPECT_EQ(Cells(1, 70, 3), "###");
}

// The text is ten characters long, but only six cells are left from column 75 of the last row.
TEST_F(ClockTest, AClockAtTheLastCellsWritesNothingPastTheScreen) {
  support::SetClockPosition(75, 25);
  support::StartClock();
  RunTicks(1);
  EXPECT_EQ(Cells(25, 75, 6), " 14.03");
}

}  // namespace
}  // namespace support_test
