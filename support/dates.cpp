/*
 * Builds date and time texts from the platform's clock, its tick count or a caller's values.
 * DateFrom does the date work: it completes a short year, checks the parts, pads them and has
 * ApplyStyle put them in the order DateStyle asks for. ClockText brings a value to whole seconds
 * and leaves its parts in the shared ClockTextResult, which the next call overwrites. DateStyle
 * comes from the country settings, so DetectCountry has to run before dates can follow the
 * country.
 */
#include "support/dates.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/platform.h"
#include "support/country.h"
#include "support/errors.h"

namespace support {

namespace {

constexpr int kInvalidDate = 220;
constexpr std::int16_t kNegativeTime = 242;

// The number right-aligned in `width` characters, wider when it needs more.
std::string RightAligned(long long value, int width) {
  char text[32];
  std::snprintf(text, sizeof text, "%*lld", width, value);
  return text;
}

std::string BlanksToZeros(std::string text) {
  std::replace(text.begin(), text.end(), ' ', '0');
  return text;
}

bool IsValidDate(int year, int month, int day) {
  if (month < 1 || month > 12 || day < 1 || day > 31) return false;
  if (month == 2) return day <= (IsLeapYear(year) ? 29 : 28);
  return true;
}

// MM/DD/yy in the layout of the date style.
std::string ApplyStyle(const std::string& mm, const std::string& dd, const std::string& yy) {
  switch (DateStyle) {
    case 1:
      return yy + "." + mm + "." + dd;
    case 3:
      return dd + "-" + mm + "-" + yy;
    case 2:
    case 4:
    case 5:
    case 6:
      return dd + "." + mm + "." + yy;
    default:
      return mm + "/" + dd + "/" + yy;
  }
}

// Whole seconds of a non-negative value in the given unit; huge values are
// held at a bound so that the conversion stays defined.
long long ToSeconds(double value, std::uint8_t unit) {
  double seconds = value;
  // Unit 0 is hours, 1 minutes and 3 timer ticks; other units count as seconds. A value of 1.5 in
  // unit 0 gives 5400.
  switch (unit) {
    case 0:
      seconds = value * 3600.0;
      break;
    case 1:
      seconds = value * 60.0;
      break;
    case 3:
      seconds = value / platform::kTicksPerSecond;
      break;
    default:
      break;
  }
  constexpr double kMaxSeconds = 2147483647.0;
  return std::llround(std::min(seconds, kMaxSeconds));
}

}  // namespace

void SetFourDigitYears() {
  FourDigitYears = true;
}

bool IsLeapYear(int year) {
  return year % 400 == 0 || (year % 4 == 0 && year % 100 != 0);
}

std::string DateFrom(int year, int month, int day) {
  const std::string mm = RightAligned(month, 2);
  const std::string dd = RightAligned(day, 2);
  // A year below 100 is put into the clock's current century: with the clock in 2025, 24 becomes
  // 2024.
  if (year < 100) year += platform::Current().clock().Now().year / 100 * 100;
  const std::string yyyy = RightAligned(year, 4);

  if (!IsValidDate(year, month, day)) {
    // The message shows the completed year and padded parts, such as [DateFrom(2023,02,30)]; the
    // caller gets an empty text.
    RaiseError(kInvalidDate, BlanksToZeros("[DateFrom(" + yyyy + "," + mm + "," + dd + ")]"));
    return "";
  }
  // The padding to four places guarantees that there are two characters to take from the end.
  const std::string yy = FourDigitYears ? yyyy : yyyy.substr(yyyy.size() - 2);
  return ApplyStyle(BlanksToZeros(mm), BlanksToZeros(dd), BlanksToZeros(yy));
}

std::string TodayText() {
  const platform::DateTime now = platform::Current().clock().Now();
  return DateFrom(FourDigitYears ? now.year : now.year % 100, now.month, now.day);
}

std::string ClockText(double value, std::uint8_t unit) {
  ClockTextState& state = ClockTextResult;
  if (value < 0 || std::isnan(value)) {
    // Only the status changes here; the numbers and texts of the previous call stay in the state.
    state.status = kNegativeTime;
    return "  :  :  ";
  }
  state.status = 0;
  const long long total = ToSeconds(value, unit);
  // 3725 seconds split into 1 hour, 2 minutes and 5 seconds, shown as 01:02:05.
  const long long hours = total / 3600;
  const long long minutes = (total - hours * 3600) / 60;
  const long long seconds = total - hours * 3600 - minutes * 60;
  state.hours = static_cast<std::int16_t>(hours);
  state.minutes = static_cast<std::int16_t>(minutes);
  state.seconds = static_cast<std::int16_t>(seconds);
  state.hours_text = BlanksToZeros(RightAligned(hours, 2));
  state.minutes_text = BlanksToZeros(RightAligned(minutes, 2));
  state.seconds_text = BlanksToZeros(RightAligned(seconds, 2));
  return (state.hours_text + ":" + state.minutes_text + ":" + state.seconds_text).substr(0, 8);
}

std::string TimeText() {
  return ClockText(platform::Current().timer().BiosTicks(), 3);
}

void SyncBiosClock() {
  platform::Platform& p = platform::Current();
  const platform::DateTime now = p.clock().Now();
  const double seconds =
      now.hour * 3600.0 + now.minute * 60.0 + now.second + now.hundredths / 100.0;
  const auto ticks = static_cast<std::uint32_t>(seconds * platform::kTicksPerSecond);
  // The tick count is written only when it differs from the clock's time, so a count already in
  // step is left alone.
  if (ticks != p.timer().BiosTicks()) p.timer().SetBiosTicks(ticks);
}

}  // namespace support
