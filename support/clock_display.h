// The running clock display: up to eight clocks, each a time of day or an
// elapsed time, redrawn about three times a second from the timer tick
// straight into their own screen cells (the cursor and the console are
// never touched; a window over them is overwritten by the next redraw).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace support {

struct ClockSlot {
  int row = 1;      // 1-based screen row of the first cell
  int column = 70;  // 1-based screen column of the first cell
  std::uint8_t attribute = 0x70;
  bool shown = false;
  bool hours24 = true;           // false: 1-12 with " am" / " pm"
  std::uint32_t start_tick = 0;  // subtracted from the tick count; 0 = time of day
  // 0 hours, minutes and seconds; 1 hours and minutes (blinking
  // separator); 2 minutes and seconds. Bit 7 (BLINK) is ignored.
  std::uint8_t format = 0;
};

inline constexpr int kClockCount = 8;
inline std::array<ClockSlot, kClockCount> ClockSlots{};
// 1-based number of the clock the setting operations change.
inline int CurrentClock = 1;
inline bool ClockRunning = false;
// The character between hours, minutes and seconds.
inline constexpr char kTimeSeparator = '.';

// Keywords (any case, blank-separated): "HH:MM:SS", "HH:MM", "MM:SS",
// "ELAPSED TIME", "TOD", "MILITARY", "AMPM", "BLINK". Empty hides the clock.
void SetClockFormat(std::string_view format);
// (column, row) 1-based; with CoordMode on (row, column) 0-based.
void SetClockPosition(int a, int b);
void SetClockColor(int foreground, int background);
// Hooks the timer tick (needs 4,096 bytes of heap; silently stays stopped
// without them). Nothing when running already.
void StartClock();
// Unhooks the timer tick. Nothing when not running.
void StopClock();

// The text a clock shows for the BIOS tick count (at most 14 characters).
std::string ClockText(const ClockSlot& clock, std::uint32_t ticks);

// Start-up of the clock module: stopped, all clocks at their defaults,
// clock 1 shown and current.
void StartClockModule();

}  // namespace support
