/*
 * Shows a framed text box and either waits for a key or leaves the box standing while the program
 * works. MessageBox strips the options, splits the text into lines, works out the position, saves
 * the area on the window stack and draws. A waiting box cleans up after itself; a no-wait box
 * leaves its area on the stack, and MsgBoxOpen with open_box_pushed tells the next box or
 * CloseMessageBox what to remove. Colours and coordinate mode are put back on both ways out.
 */
#include "screen/message_box.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "platform/platform.h"
#include "screen/box.h"
#include "screen/color_pair.h"
#include "screen/progress.h"
#include "screen/settings.h"
#include "screen/upcase_german.h"
#include "screen/video_info.h"
#include "screen/window_stack.h"
#include "support/keys.h"

namespace screen {

namespace {

constexpr std::size_t kMaxLine = 76;
constexpr std::size_t kMaxTitle = 80;
constexpr std::size_t kMaxTimeoutDigits = 6;
constexpr int kTextWidth = 76;
constexpr int kRowsForCentring = 21;
constexpr int kDefaultInputCol = 40;
constexpr double kTicksPerBoxSecond = 18.2;
// The BIOS tick count returns to 0 after this many ticks, at midnight.
constexpr std::uint32_t kTicksPerDay = 0x1800B0;
constexpr int kWaitStepMs = 10;
constexpr char kCentreWord[] = "CENTERTEXT";
constexpr char kTimeoutWord[] = "TIMEOUT=";

std::uint8_t frame_attr = 0x07;
std::uint8_t text_attr = 0x07;
// The cursor shape before the newest box; CloseMessageBox sets it again.
std::uint16_t kept_shape = 0;
// False until a box has stored a shape; without it CloseMessageBox would set shape 0 when no box
// was ever shown.
bool shape_kept = false;
// Whether the no-wait box's screen area is on the window stack: a box
// whose area did not fit there must not pop somebody else's window.
bool open_box_pushed = false;

// Converts byte for byte, so a position found in the result is also valid in the original text.
std::string Upper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = static_cast<char>(UpcaseGerman(static_cast<std::uint8_t>(c)));
  return upper;
}

struct BoxText {
  std::string text;
  bool centre = false;
  int seconds = 0;
};

// Finds and removes the options; the words are found in any case.
BoxText TakeOptions(std::string_view given) {
  BoxText box{std::string(given)};
  std::size_t at = Upper(box.text).find(kCentreWord);
  if (at != std::string::npos) {
    box.centre = true;
    box.text.erase(at, sizeof kCentreWord - 1);
  }
  // Searched in a new upper-case copy because removing the first option may have moved the text.
  at = Upper(box.text).find(kTimeoutWord);
  if (at != std::string::npos) {
    const std::size_t from = at + sizeof kTimeoutWord - 1;
    std::size_t end = from;
    while (end < box.text.size() && end - from < kMaxTimeoutDigits && box.text[end] != ' ') ++end;
    const char* first = box.text.data() + from;
    const char* last = box.text.data() + end;
    const auto [stop, error] = std::from_chars(first, last, box.seconds);
    // Anything but a plain number means no timeout. "TIMEOUT=30 Weiter?" gives 30 seconds and
    // leaves "Weiter?", as the blank after the number goes too; "TIMEOUT=3x" gives 0.
    if (error != std::errc() || stop != last) box.seconds = 0;
    if (end < box.text.size() && box.text[end] == ' ') ++end;
    box.text.erase(at, end - at);
  }
  return box;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  for (;;) {
    const std::size_t semicolon = text.find(';', from);
    const std::size_t end = semicolon == std::string::npos ? text.size() : semicolon;
    // What exceeds 76 characters is dropped, not wrapped. Empty parts count as lines: "A;;B" gives
    // three, and a closing semicolon adds an empty last one.
    lines.push_back(text.substr(from, std::min(end - from, kMaxLine)));
    if (semicolon == std::string::npos) return lines;
    from = semicolon + 1;
  }
}

// SAY output on the whole screen: cells outside the screen are not
// written.
void WriteLine(int row, int column, std::string_view text, std::uint8_t attr) {
  if (row < 1 || row > ScreenRows()) return;
  const int count = std::min(static_cast<int>(text.size()), platform::Video::kColumns - column + 1);
  for (int i = 0; i < count; ++i) {
    FillScreen(ScreenAddress(row, column + i), 1,
               platform::Cell{static_cast<std::uint8_t>(text[static_cast<std::size_t>(i)]), attr});
  }
}

void PopOpenBox() {
  if (open_box_pushed) PopWindow();
  open_box_pushed = false;
  MsgBoxOpen = false;
}

// Waits for a key of the set (any key when it is empty); 0 when the
// timeout ran out first.
std::uint8_t WaitForBoxKey(std::string_view keys, int seconds) {
  auto& services = platform::Current();
  const std::string accepted = Upper(keys);
  const std::uint32_t start = services.timer().BiosTicks();
  for (;;) {
    if (seconds > 0) {
      // Adding a day before the subtraction keeps the difference right across midnight: from start
      // 1800A0h to a count of 5 it is 21 ticks.
      const std::uint32_t elapsed =
          (services.timer().BiosTicks() + kTicksPerDay - start) % kTicksPerDay;
      // Two seconds are 36.4 ticks, so the wait ends at the 37th. The time runs from the start of
      // the wait; refused keys do not extend it.
      if (elapsed > seconds * kTicksPerBoxSecond) return 0;
    }
    if (support::KeyReady()) {
      std::uint8_t key = support::WaitKey();
      // An extended key arrives as 0 followed by its scan code. The second read takes the scan
      // code away, which would otherwise pass for the next key.
      if (key == 0) support::WaitKey();
      key = UpcaseGerman(key);
      if (accepted.empty() || accepted.find(static_cast<char>(key)) != std::string::npos) {
        return key;
      }
      continue;
    }
    services.Pump();
    services.Delay(kWaitStepMs);
  }
}

}  // namespace

std::uint8_t MessageBox(std::string_view text, std::string_view keys) {
  auto& services = platform::Current();
  auto& video = services.video();
  auto& console = services.console();
  MsgInputCol = kDefaultInputCol;
  MsgInputRow = MsgBoxTop;
  // The old box has to go before the new area is saved, or it would come back as background when
  // the new box closes. This happens even for a text that turns out empty.
  if (MsgBoxOpen) PopOpenBox();

  const BoxText box = TakeOptions(text);
  if (box.text.empty()) return 0;

  const bool coord_mode = support::CoordMode;
  // Rows and columns from here on are screen positions counted from 1, so the drawing calls must
  // not shift them.
  support::CoordMode = false;
  const std::vector<std::string> lines = Lines(box.text);
  const int n = static_cast<int>(lines.size());
  int w = 0;
  for (const std::string& line : lines) w = std::max(w, static_cast<int>(line.size()));

  // Centres the box on 80 columns. For w = 20 the text starts in column 31 and the frame runs from
  // 29 to 52; for w = 76 the frame fills columns 1 to 80.
  const int column = (kTextWidth - w) / 2 + 3;
  const int rows = ScreenRows();
  // Three lines centred give top 9 and bottom 13. With top 23 on 25 rows, the bottom would be 27,
  // so the box moves up to rows 21 to 25.
  int top = MsgBoxTop == kCentredBox ? (kRowsForCentring - n) / 2 : MsgBoxTop;
  int bottom = top + n + 1;
  if (bottom > rows) {
    top -= bottom - rows;
    bottom = rows;
  }
  // A box of more lines than the screen has starts at row 1; the lines
  // below the screen are not shown.
  if (top < 1) {
    bottom += 1 - top;
    top = 1;
  }

  const std::uint8_t say_color = SayColor;
  const std::uint8_t console_attr = console.TextAttr();
  SayColor = frame_attr;
  console.SetTextAttr(frame_attr);
  // The area with room for the shadow, cut to the screen.
  const int depth = WindowStackDepth();
  PushWindow(column - 2, top, std::min(column + w + 3, platform::Video::kColumns),
             std::min(bottom + 1, rows));
  // The depth shows whether the area was really saved. If not, the box is still drawn, but nothing
  // may be popped for it later.
  const bool pushed = WindowStackDepth() > depth;
  ExplodeBox(column - 2, top, column + w + 1, bottom, MsgBoxStyle, MsgBoxTitle);
  MsgInputCol = column - 2;

  const int cursor_x = video.CursorX();
  const int cursor_y = video.CursorY();
  kept_shape = video.CursorShape();
  shape_kept = true;
  video.SetCursorShape(platform::kCursorHidden);
  SayColor = text_attr;
  console.SetTextAttr(text_attr);
  console.ResetWindow();
  for (int i = 0; i < n; ++i) {
    const std::string& line = lines[static_cast<std::size_t>(i)];
    const bool centred = box.centre || n == 1;
    // The lines are centred against the longest one: with w = 20, a line of 11 characters gets 4
    // blanks.
    const std::string indent(centred ? (w - static_cast<int>(line.size())) / 2 : 0, ' ');
    WriteLine(top + 1 + i, column, indent + line, text_attr);
  }

  const auto restore_colours = [&] {
    SayColor = say_color;
    console.SetTextAttr(console_attr);
  };
  // The length matters: a string literal holding only the character 0 converts to an empty view,
  // which means any key. The caller must pass a view of length 1.
  if (keys.size() == 1 && (keys[0] == NoWaitKey1 || keys[0] == NoWaitKey2)) {
    video.SetCursor(cursor_x, cursor_y);
    if (keys[0] == NoWaitKey1) video.SetCursorShape(kept_shape);
    restore_colours();
    MsgBoxOpen = true;
    open_box_pushed = pushed;
    support::CoordMode = coord_mode;
    // The box announces work that keeps the program busy: show it now.
    video.Flush();
    return 0;
  }

  const std::uint8_t key = WaitForBoxKey(keys, box.seconds);
  video.SetCursorShape(kept_shape);
  video.SetCursor(cursor_x, cursor_y);
  restore_colours();
  if (pushed) PopWindow();
  MsgBoxOpen = false;
  support::CoordMode = coord_mode;
  return key;
}

void CloseMessageBox() {
  if (MsgBoxOpen) PopOpenBox();
  if (shape_kept) platform::Current().video().SetCursorShape(kept_shape);
}

void SetMessageBox(int top, std::uint8_t style, std::string_view title) {
  // In coordinate mode rows count from 0, so 4 becomes 5. The value 255 is left alone, since one
  // more would wrap to 0 and lose the centring.
  const int row = top != kCentredBox && support::CoordMode ? top + 1 : top;
  MsgBoxTop = static_cast<std::uint8_t>(row);
  MsgInputRow = MsgBoxTop;
  MsgBoxStyle = style;
  MsgBoxTitle = std::string(title.substr(0, kMaxTitle));
}

void SetMessageColors(int frame_fg, int frame_bg, int text_fg, int text_bg) {
  frame_attr = PairAttr(frame_fg, frame_bg);
  text_attr = PairAttr(text_fg, text_bg);
}

MessageBoxSettings SavedMessageBox() {
  return {MsgBoxTop, MsgBoxStyle, MsgBoxTitle, frame_attr, text_attr};
}

void RestoreMessageBox(const MessageBoxSettings& settings) {
  // Assigned directly, because the saved top is already a screen row; SetMessageBox would add one
  // again in coordinate mode.
  MsgBoxTop = settings.top;
  MsgInputRow = settings.top;
  MsgBoxStyle = settings.style;
  MsgBoxTitle = settings.title;
  frame_attr = settings.frame_attr;
  text_attr = settings.text_attr;
}

void StartMessageBoxes() {
  MsgBoxTop = 12;
  MsgBoxStyle = 1;
  MsgBoxTitle.clear();
  // The flags are simply dropped: no window is popped and no cursor shape is set.
  MsgBoxOpen = false;
  MsgInputCol = kDefaultInputCol;
  MsgInputRow = 12;
  frame_attr = 0x07;
  text_attr = 0x07;
  shape_kept = false;
  open_box_pushed = false;
  ResetProgressDisplay();
}

}  // namespace screen
