// Date texts in the current date style, today's date, clock texts, and the
// BIOS tick count set from the wall clock.
#pragma once

#include <cstdint>
#include <string>

namespace support {

inline bool FourDigitYears = false;

// Kept after every ClockText call.
struct ClockTextState {
  std::int16_t status = 0;  // 0, or 242 after a negative value
  std::int16_t hours = 0, minutes = 0, seconds = 0;
  std::string hours_text, minutes_text, seconds_text;
};
inline ClockTextState ClockTextResult;

void SetFourDigitYears();
// Date text of the current style; error 220 and "" for an invalid date.
std::string DateFrom(int year, int month, int day);
std::string TodayText();
// unit: 0 hours, 1 minutes, 2 seconds, 3 clock ticks.
std::string ClockText(double value, std::uint8_t unit);
std::string TimeText();
void SyncBiosClock();
bool IsLeapYear(int year);

}  // namespace support
