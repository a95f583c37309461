/*
 * Draws the visible clocks from a timer tick handler, writing their text straight to video cells.
 * The setting functions change the slot that CurrentClock selects, and the next redraw shows the
 * result. StartClock books the heap block, hooks the tick and registers an exit handler; StopClock
 * and that exit handler both go through Unhook, which puts the earlier tick handler back. OnTick
 * passes each tick on to that earlier handler.
 */
#include "support/clock_display.h"

#include <cctype>
#include <cmath>
#include <optional>

#include "platform/platform.h"
#include "support/keys.h"
#include "support/program_end.h"

namespace support {

namespace {

constexpr double kTicksPerSecond = 18.2065;
constexpr std::size_t kClockStackBytes = 4096;
// Redraws happen on every sixth tick, about three times a second.
constexpr int kTicksPerRedraw = 6;
// The first tick raises this to 11, which is above kTicksPerRedraw, so the clocks appear at once.
constexpr int kFirstTickCount = 10;  // the first tick after starting redraws
constexpr std::uint8_t kBlinkFlag = 0x80;

enum Format : std::uint8_t { kHoursMinutesSeconds = 0, kHoursMinutes = 1, kMinutesSeconds = 2 };

int tick_counter = kFirstTickCount;
bool clock_busy = false;
platform::Timer::TickHandler previous_tick_handler;
std::optional<ExitHandlerId> end_handler;
// The private stack of the interrupt-time original; kept as a heap block so
// the clock claims and returns the same memory.
platform::HeapBlock clock_stack;

ClockSlot& Current() {
  // CurrentClock is 1-based and has to lie between 1 and kClockCount.
  return ClockSlots[static_cast<std::size_t>(CurrentClock - 1)];
}

bool RemoveAll(std::string& text, std::string_view keyword) {
  bool removed = false;
  // The search starts again from the front after each removal, because closing the gap can form
  // the keyword anew.
  for (std::size_t at = text.find(keyword); at != std::string::npos; at = text.find(keyword)) {
    text.erase(at, keyword.size());
    removed = true;
  }
  return removed;
}

// Right-aligned in two places, wider when the number needs it.
std::string TwoPlaces(long long value) {
  std::string text = std::to_string(value);
  if (text.size() < 2) text.insert(0, 2 - text.size(), ' ');
  return text;
}

void DrawClock(const ClockSlot& clock, std::uint32_t ticks) {
  auto& video = platform::Current().video();
  const std::string text = ClockText(clock, ticks);
  const int address = (clock.row - 1) * platform::Video::kColumns + (clock.column - 1);
  for (std::size_t i = 0; i < text.size(); ++i) {
    video.Write(address + static_cast<int>(i),
                platform::Cell{static_cast<std::uint8_t>(text[i]), clock.attribute});
  }
}

void OnTick() {
  ++tick_counter;
  // The flag keeps a tick that arrives during a redraw from starting a second one; such a tick is
  // still counted and passed on.
  if (!clock_busy) {
    clock_busy = true;
    if (tick_counter > kTicksPerRedraw) {
      const std::uint32_t ticks = platform::Current().timer().BiosTicks();
      for (const ClockSlot& clock : ClockSlots) {
        if (clock.shown) DrawClock(clock, ticks);
      }
      // Restarting at 1 makes the sixth tick from here reach 7 and redraw.
      tick_counter = 1;
    }
    clock_busy = false;
  }
  if (previous_tick_handler) previous_tick_handler();
}

void Unhook() {
  ClockRunning = false;
  // Hands the saved handler back to the timer, so it must run once per successful hooking; both
  // callers see to that through ClockRunning or the exit handler.
  platform::Current().timer().SetTickHandler(std::move(previous_tick_handler));
  previous_tick_handler = nullptr;
  clock_stack.Release();
}

}  // namespace

void SetClockFormat(std::string_view format) {
  ClockSlot& clock = Current();
  clock.start_tick = 0;
  clock.shown = !format.empty();
  std::string text(format);
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // The keywords are matched with their trailing blank, so the last word needs one too.
  text += ' ';
  bool removed = true;
  // Passes repeat until one removes nothing, since a removal can uncover or join up another
  // keyword.
  while (removed) {
    removed = false;
    if (RemoveAll(text, "HH:MM ")) {
      clock.format = kHoursMinutes;
      removed = true;
    }
    // "HH:MM:SS " ends in "MM:SS ", so the short form is looked for only when no long form is
    // left; otherwise it would tear the long one apart.
    if (text.find("HH:MM:SS ") == std::string::npos && RemoveAll(text, "MM:SS ")) {
      clock.format = kMinutesSeconds;
      removed = true;
    }
    if (RemoveAll(text, "HH:MM:SS ")) {
      clock.format = kHoursMinutesSeconds;
      removed = true;
    }
    if (RemoveAll(text, "ELAPSED TIME ")) {
      const double ticks = platform::Current().timer().BiosTicks();
      // Rounds the start down to a whole second and then to a whole tick: 1000 ticks are 54 full
      // seconds, which gives a start tick of 983.
      clock.start_tick = static_cast<std::uint32_t>(
          std::trunc(std::trunc(ticks / kTicksPerSecond) * kTicksPerSecond));
      removed = true;
    }
    if (RemoveAll(text, "TOD ")) removed = true;
    if (RemoveAll(text, "MILITARY ")) {
      clock.hours24 = true;
      removed = true;
    }
    if (RemoveAll(text, "AMPM ")) {
      clock.hours24 = false;
      removed = true;
    }
    if (RemoveAll(text, "BLINK ")) {
      clock.format = static_cast<std::uint8_t>(clock.format - kBlinkFlag);
      removed = true;
    }
  }
}

void SetClockPosition(int a, int b) {
  ClockSlot& clock = Current();
  if (CoordMode) {
    // The 0-based pair (0, 0) becomes row 1, column 1.
    clock.row = a + 1;
    clock.column = b + 1;
  } else {
    clock.column = a;
    clock.row = b;
  }
}

void SetClockColor(int foreground, int background) {
  // The background goes into the high four bits: foreground 0 on background 7 gives 70h.
  Current().attribute = static_cast<std::uint8_t>(background * 16 + foreground);
}

std::string ClockText(const ClockSlot& clock, std::uint32_t ticks) {
  // A tick count that wrapped at midnight gives a negative elapsed time,
  // shown as it comes.
  const long long elapsed = static_cast<long long>(ticks) - clock.start_tick;
  // Rounded to the nearest second: 65543 ticks are about 3599.98 seconds and show as one full
  // hour.
  long long s = std::llround(static_cast<double>(elapsed) / kTicksPerSecond);
  long long h = s / 3600;
  s -= 3600 * h;
  const long long m = s / 60;
  s -= 60 * m;
  std::string suffix;
  if (!clock.hours24) {
    suffix = h < 12 ? " am" : " pm";
    if (h > 12) h -= 12;
  }
  std::string t = TwoPlaces(h) + kTimeSeparator + TwoPlaces(m) + kTimeSeparator + TwoPlaces(s);
  // Starts at index 1 so that a blank before a one-digit hour stays: " 9. 5. 3" becomes "
  // 9.05.03".
  for (std::size_t i = 1; i < t.size() && i < 8; ++i) {
    if (t[i] == ' ') t[i] = '0';
  }
  switch (clock.format & ~kBlinkFlag) {
    case kHoursMinutes:
      t.resize(std::min<std::size_t>(t.size(), 5));
      // The separator is blank in even seconds and visible in odd ones, which makes it blink.
      if (s % 2 == 0 && t.size() > 2) t[2] = ' ';
      break;
    case kMinutesSeconds:
      // Skips the two hour places and their separator: " 9.05.03" becomes "05.03".
      t = t.size() > 3 ? t.substr(3, 5) : std::string();
      break;
    default:
      break;
  }
  return " " + t + suffix + " ";
}

void StartClock() {
  if (ClockRunning) return;
  clock_busy = false;
  if (platform::Current().heap().MaxAvail() < kClockStackBytes) return;
  clock_stack = platform::HeapBlock(kClockStackBytes);
  if (!clock_stack) return;
  tick_counter = kFirstTickCount;
  previous_tick_handler = platform::Current().timer().SetTickHandler(OnTick);
  end_handler = PushExitHandler([] {
    end_handler.reset();
    Unhook();
  });
  ClockRunning = true;
}

void StopClock() {
  if (!ClockRunning) return;
  // Unhook comes first and the exit handler is withdrawn after it, so it does not unhook a second
  // time at program end.
  Unhook();
  if (end_handler) RemoveExitHandler(*end_handler);
  end_handler.reset();
}

void StartClockModule() {
  ClockRunning = false;
  ClockSlots.fill(ClockSlot{});
  ClockSlots[0].shown = true;
  CurrentClock = 1;
}

}  // namespace support
