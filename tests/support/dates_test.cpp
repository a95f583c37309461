/*
 * Checks date and time texts: DateFrom with its styles and errors, today's date, the leap year
 * rule, and clock values in several units. Style and year length are global settings that DateFrom
 * reads, so tests set them before the call. Errors come back in two ways: a bad date sets
 * ErrorResult and ErrorContext, while a bad clock value sets only the status in ClockTextResult.
 */
#include <cstdint>
#include <string>

#include "support_fixture.h"

namespace support_test {
namespace {

class DatesTest : public SupportTest {
 protected:
  void SetUp() override {
    SupportTest::SetUp();
    // Lets an invalid date return to the test; with halting on it ends the program.
    support::DisableErrorHalt();
    platform_.fake_clock().Set({1995, 6, 15, 10, 0, 0, 0, 4});
  }
};

// Style 0 puts the month first, 1 the year, the others the day. Years below 100 count from 1900,
// so 5 becomes 1905 when four digits are asked for.
TEST_F(DatesTest, DateFromInEveryStyle) {
  const struct {
    int style;
    bool four_digits;
    int year, month, day;
    const char* text;
  } cases[] = {
      {5, false, 1988, 12, 24, "24.12.88"},  {5, true, 1988, 12, 24, "24.12.1988"},
      {0, false, 1988, 12, 24, "12/24/88"},  {0, true, 1988, 12, 24, "12/24/1988"},
      {1, false, 1988, 12, 24, "88.12.24"},  {1, true, 1988, 1, 2, "1988.01.02"},
      {2, false, 1988, 12, 24, "24.12.88"},  {3, false, 5, 1, 7, "07-01-05"},
      {3, true, 1988, 12, 24, "24-12-1988"}, {4, false, 2000, 2, 29, "29.02.00"},
      {6, false, 2024, 3, 9, "09.03.24"},    {5, true, 88, 12, 24, "24.12.1988"},
      {5, true, 5, 1, 7, "07.01.1905"},      {5, false, 1988, 4, 31, "31.04.88"},
  };
  for (const auto& c : cases) {
    support::DateStyle = static_cast<std::uint8_t>(c.style);
    support::FourDigitYears = c.four_digits;
    support::ErrorResult = 0;
    EXPECT_EQ(support::DateFrom(c.year, c.month, c.day), c.text)
        << c.year << "-" << c.month << "-" << c.day << " style " << c.style;
    EXPECT_EQ(support::ErrorResult, 0);
  }
}

// The context shows the year after 1900 was added: 88 appears as 1988. The date text is empty on
// an error.
TEST_F(DatesTest, InvalidDatesRaiseError220WithZeroFilledContext) {
  const struct {
    int year, month, day;
    const char* context;
  } cases[] = {
      {1900, 2, 29, "[DateFrom(1900,02,29)]"}, {1988, 2, 30, "[DateFrom(1988,02,30)]"},
      {1988, 13, 1, "[DateFrom(1988,13,01)]"}, {1988, 0, 1, "[DateFrom(1988,00,01)]"},
      {1988, 1, 32, "[DateFrom(1988,01,32)]"}, {88, 5, 0, "[DateFrom(1988,05,00)]"},
  };
  for (const auto& c : cases) {
    support::ErrorResult = 0;
    EXPECT_EQ(support::DateFrom(c.year, c.month, c.day), "") << c.context;
    EXPECT_EQ(support::ErrorResult, 220) << c.context;
    EXPECT_EQ(support::ErrorContext, c.context);
  }
}

TEST_F(DatesTest, InvalidDateHaltsWhileHaltingIsOn) {
  support::HaltOnError = true;
  EXPECT_EQ(ExitCodeOf([] { support::DateFrom(1988, 2, 30); }), 220);
  // TextRow counts from 0, so the message is on the third and fourth screen rows.
  EXPECT_EQ(platform_.TextRow(2), Row("Fehler Nr. 220 (Unzulässiger Parameter)"));
  EXPECT_EQ(platform_.TextRow(3), Row("[DateFrom(1988,02,30)]"));
}

TEST_F(DatesTest, TodayTextUsesTheClockAndTheStyle) {
  support::DateStyle = 5;
  platform_.fake_clock().Set({2003, 7, 4, 8, 30, 0, 0, 5});
  EXPECT_EQ(support::TodayText(), "04.07.03");
  support::SetFourDigitYears();
  EXPECT_EQ(support::TodayText(), "04.07.2003");
}

// A century is a leap year only if 400 divides it, as with 2000 but not 1900.
TEST(LeapYearTest, GregorianRule) {
  EXPECT_TRUE(support::IsLeapYear(2000));
  EXPECT_TRUE(support::IsLeapYear(1988));
  EXPECT_FALSE(support::IsLeapYear(1900));
  EXPECT_FALSE(support::IsLeapYear(1999));
}

// Unit 0 is hours, 1 minutes, 2 seconds and 3 timer ticks. Rounding to a second carries over, so
// 59.5 seconds become one minute. The text is cut at eight characters, so 100 hours lose the last
// digit, while the numbers and hours_text stay whole.
TEST_F(DatesTest, ClockTextInEveryUnit) {
  const struct {
    double value;
    std::uint8_t unit;
    const char* text;
    int hours, minutes, seconds;
  } cases[] = {
      {3725, 2, "01:02:05", 1, 2, 5},     {0, 3, "00:00:00", 0, 0, 0},
      {1573040, 3, "24:00:00", 24, 0, 0}, {18.2, 3, "00:00:01", 0, 0, 1},
      {1.5, 0, "01:30:00", 1, 30, 0},     {2.5, 1, "00:02:30", 0, 2, 30},
      {59.5, 2, "00:01:00", 0, 1, 0},     {360000, 2, "100:00:0", 100, 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(support::ClockText(c.value, c.unit), c.text) << c.value << " unit " << +c.unit;
    const support::ClockTextState& state = support::ClockTextResult;
    EXPECT_EQ(state.status, 0);
    EXPECT_EQ(state.hours, c.hours);
    EXPECT_EQ(state.minutes, c.minutes);
    EXPECT_EQ(state.seconds, c.seconds);
  }
  EXPECT_EQ(support::ClockTextResult.hours_text, "100");
}

TEST_F(DatesTest, NegativeClockValueGivesBlankTimeAndStatus242) {
  EXPECT_EQ(support::ClockText(-1, 2), "  :  :  ");
  EXPECT_EQ(support::ClockTextResult.status, 242);
  EXPECT_EQ(support::ErrorResult, 0);
  // A valid call clears the status left by the failed one.
  support::ClockText(5, 2);
  EXPECT_EQ(support::ClockTextResult.status, 0);
  EXPECT_EQ(support::ClockTextResult.seconds_text, "05");
}

TEST_F(DatesTest, SyncBiosClockSetsTheTickCountFromTheWallClock) {
  platform_.fake_clock().Set({1995, 6, 15, 10, 0, 0, 0, 4});
  // Starts from zero so that the count read below can only come from SyncBiosClock.
  platform_.timer().SetBiosTicks(0);
  support::SyncBiosClock();
  EXPECT_EQ(platform_.timer().BiosTicks(), 655433u);  // 36000 s x 18.20648193
  EXPECT_EQ(support::TimeText(), "10:00:00");
}

TEST_F(DatesTest, TimeTextReadsTheTickCount) {
  // Rounds to 3724 seconds, which is 1 hour, 2 minutes and 4 seconds.
  platform_.timer().SetBiosTicks(67796);  // 3723.7 s
  EXPECT_EQ(support::TimeText(), "01:02:04");
}

}  // namespace
}  // namespace support_test
