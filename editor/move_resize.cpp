/*
 * Runs a key loop that changes CurrentWindow one cell at a time and repaints it after each key.
 * MoveResize takes the mode from the Shift state, lets Step shift the window's edges and calls
 * Redraw, which restores the saved screen and draws the window at its new place. Step measures by
 * Area, which Redraw brings up to date, so a Redraw has to follow each Step. After the loop the
 * window is stored for later and the text may be reformatted to a changed width.
 */
#include "editor/move_resize.h"

#include <cstdint>
#include <string>

#include "editor/editor_display.h"
#include "editor/editor_state.h"
#include "editor/editor_window.h"
#include "editor/feedback.h"
#include "editor/movement.h"
#include "editor/reformat.h"
#include "editor/settings.h"
#include "memo/memo_lines.h"
#include "platform/cp437.h"
#include "platform/platform.h"
#include "support/keys.h"

namespace editor {
namespace {

constexpr int kWaitStepMs = 10;
constexpr int kMinWidth = 12;
constexpr int kMinWidthNoEdit = 4;
constexpr int kMinRows = 2;

enum class Direction { kUp, kDown, kLeft, kRight };
enum class Mode { kMove, kShrink, kEnlarge };

// Keys of the mode: the cursor keys and the keypad digits.
struct DirectionKey {
  // 0 means the entry is compared by scan code. The digits are needed because, with Num Lock off,
  // the keypad's cursor keys give digits while Shift is held.
  std::uint8_t ascii;
  std::uint8_t scan;
  Direction direction;
};
constexpr DirectionKey kDirectionKeys[] = {
    {0, 0x48, Direction::kUp},    {'8', 0, Direction::kUp},    {0, 0x50, Direction::kDown},
    {'2', 0, Direction::kDown},   {0, 0x4B, Direction::kLeft}, {'4', 0, Direction::kLeft},
    {0, 0x4D, Direction::kRight}, {'6', 0, Direction::kRight},
};

platform::Keyboard& Keys() {
  return platform::Current().keyboard();
}

bool ScrollLockOn() {
  return (Keys().Flags() & platform::kScrollLock) != 0;
}

Mode CurrentMode() {
  const std::uint8_t flags = Keys().Flags();
  if ((flags & platform::kLeftShift) != 0) return Mode::kShrink;
  if ((flags & platform::kRightShift) != 0) return Mode::kEnlarge;
  return Mode::kMove;
}

std::string ModeName(Mode mode) {
  switch (mode) {
    case Mode::kShrink:
      return "Verkleinern ";
    case Mode::kEnlarge:
      return "Vergrößern  "_cp437;
    case Mode::kMove:
      break;
  }
  return "Verschieben ";
}

// Enlarging pushes out the edge the key points to; shrinking pulls in the opposite edge, so Up
// takes y2 from 20 to 19. The minimums apply to the text area, not to the window's outer size.
void Step(Mode mode, Direction direction) {
  EditorWindow& w = CurrentWindow;
  const int rows = platform::Current().video().Rows();
  const int min_width = Ed.no_edit ? kMinWidthNoEdit : kMinWidth;
  const bool taller = Area.Rows() > kMinRows;
  const bool wider = Area.Width() > min_width;
  switch (mode) {
    case Mode::kEnlarge:
      if (direction == Direction::kUp && w.y1 > 1) --w.y1;
      if (direction == Direction::kDown && w.y2 < rows) ++w.y2;
      if (direction == Direction::kLeft && w.x1 > 1) --w.x1;
      if (direction == Direction::kRight && w.x2 < 80) ++w.x2;
      break;
    case Mode::kShrink:
      if (direction == Direction::kUp && taller) --w.y2;
      if (direction == Direction::kDown && taller) ++w.y1;
      if (direction == Direction::kLeft && wider) --w.x2;
      if (direction == Direction::kRight && wider) ++w.x1;
      break;
    case Mode::kMove:
      // Both edges go together, which keeps the size, so checking the leading edge is enough.
      if (direction == Direction::kUp && w.y1 > 1) --w.y1, --w.y2;
      if (direction == Direction::kDown && w.y2 < rows) ++w.y1, ++w.y2;
      if (direction == Direction::kLeft && w.x1 > 1) --w.x1, --w.x2;
      if (direction == Direction::kRight && w.x2 < 80) ++w.x1, ++w.x2;
      break;
  }
}

void Redraw(Mode mode) {
  SavedScreen->keep = true;
  // Must come before drawing: it clears the window from its old place.
  screen::RestoreScreenRect(*SavedScreen);
  ComputeTextArea();
  Ed.first_column = 1;
  KeepCursorInView();
  StatusName = ModeName(mode);
  DrawWindow(false);
  DrawStatus();
  DrawText();
}

// The next key of the mode; nothing when Scroll Lock went off first.
bool NextKey(platform::BiosKey& key) {
  platform::Platform& p = platform::Current();
  while (!support::KeyReady()) {
    // Tested only while no key waits, so a key already there is still delivered.
    if (!ScrollLockOn()) return false;
    p.Pump();
    p.Delay(kWaitStepMs);
  }
  key = Keys().ReadBiosKey();
  return true;
}

}  // namespace

void MoveResize() {
  if (Ed.no_resize || SavedScreen == nullptr || !SavedScreen->Saved()) return Beep();
  // Redraw overwrites StatusName, so the run's own name is kept here and put back after the last
  // Redraw.
  const std::string run_name = StatusName;
  const int width = Area.Width();
  Mode mode = CurrentMode();
  Redraw(mode);
  platform::BiosKey key;
  while (ScrollLockOn() && NextKey(key)) {
    if (key.ascii == 27) {
      Keys().SetFlags(static_cast<std::uint8_t>(Keys().Flags() & ~platform::kScrollLock));
      break;
    }
    mode = CurrentMode();
    bool moved = false;
    for (const DirectionKey& d : kDirectionKeys) {
      const bool match = d.ascii != 0 ? key.ascii == d.ascii : key.Extended() && key.scan == d.scan;
      if (match) {
        Step(mode, d.direction);
        moved = true;
        break;
      }
    }
    if (!moved) Beep();
    Redraw(mode);
  }
  ModeWindow() = CurrentWindow;
  Redraw(Mode::kMove);
  StatusName = run_name;
  DrawStatus();
  // Ask stands last, so the question appears only when the width really differs from the one at
  // the start.
  if (memo::SoftBreakMarks && Area.Width() != width && !Ed.no_edit &&
      Ask("Text neu formattieren? j/N", "") == 'J') {
    Ed.wrap_width = Settings.wrap_width = Area.Width();
    Reformat();
  }
}

}  // namespace editor
