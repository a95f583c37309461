/*
 * Waits for keys by polling, with Pump and a short delay in each round, and translates them for
 * the editor. ReadEditorKey sorts a key by its origin first (pasted, glyph, foreign text) and only
 * then looks it up in the key map's tables. ReadRawKey also serves it for the second key of a
 * prefix.
 */
#include "editor/key_reader.h"

#include "editor/commands.h"
#include "editor/key_map.h"
#include "platform/platform.h"
#include "support/keys.h"

namespace editor {
namespace {

constexpr int kWaitStepMs = 10;
constexpr std::uint8_t kEnter = 13;
constexpr std::uint8_t kLastControl = 27;

bool ScrollLockOn() {
  return (platform::Current().keyboard().Flags() & platform::kScrollLock) != 0;
}

// Scroll Lock as it was at the last look: the mode starts when it is
// switched on, not for as long as it stays on.
bool scroll_lock_seen = false;

// True once per switching on: each look records the state, so a lock left on reports nothing more
// until it has been seen off.
bool ScrollLockSwitchedOn() {
  const bool on = ScrollLockOn();
  const bool switched = on && !scroll_lock_seen;
  scroll_lock_seen = on;
  return switched;
}

// Waits for a key; false when Scroll Lock was switched on first.
bool WaitForKey() {
  platform::Platform& p = platform::Current();
  while (!support::KeyReady()) {
    if (ScrollLockSwitchedOn()) return false;
    p.Pump();
    p.Delay(kWaitStepMs);
  }
  // Checked again although a key is ready: Scroll Lock goes first, and the key stays unread for
  // the next call.
  return !ScrollLockSwitchedOn();
}

EditorKey CommandKey(std::uint8_t command, std::uint8_t code) {
  return EditorKey{EditorKey::kCommand, command, code, nullptr};
}

EditorKey Character(std::uint8_t ch) {
  return EditorKey{EditorKey::kCharacter, 0, ch, nullptr};
}

}  // namespace

platform::BiosKey ReadRawKey() {
  platform::Platform& p = platform::Current();
  const platform::TextInputScope text(p.keyboard());
  while (!support::KeyReady()) {
    p.Pump();
    p.Delay(kWaitStepMs);
  }
  return p.keyboard().ReadBiosKey();
}

// A key that is ready counts even when the time is up, since KeyReady is asked first; 0 ms makes
// this a plain poll. `ms` must not be negative, as the cast would turn it into a huge limit.
std::optional<platform::BiosKey> ReadKeyWithin(int ms) {
  platform::Platform& p = platform::Current();
  const std::uint64_t start = p.clock().MonotonicMs();
  while (!support::KeyReady()) {
    if (p.clock().MonotonicMs() - start >= static_cast<std::uint64_t>(ms)) return std::nullopt;
    p.Pump();
    p.Delay(kWaitStepMs);
  }
  return p.keyboard().ReadBiosKey();
}

EditorKey ReadEditorKey() {
  platform::Platform& p = platform::Current();
  const platform::TextInputScope text(p.keyboard());
  if (!WaitForKey()) return EditorKey{EditorKey::kScrollLock};
  const platform::BiosKey key = p.keyboard().ReadBiosKey();
  // Tested before the control table, so that control codes in pasted text are inserted and not run
  // as commands; Enter alone goes through its binding.
  if (key.pasted)
    return key.ascii == kEnter ? CommandKey(ControlKeys[kEnter - 1][0], kEnter)
                               : Character(key.ascii);
  if (key.text == platform::KeyText::kGlyph) return Character(key.ascii);
  if (key.text == platform::KeyText::kForeign) return CommandKey(kNoCommand, 0);
  if (key.Extended()) {
    EditorKey result =
        CommandKey(ExtendedKeys[key.scan], static_cast<std::uint8_t>(key.scan + 128));
    // F10, scan code 68, takes KeyProcs[9]; an empty entry leaves proc null and the table's
    // command in force.
    if (key.scan >= kFirstProcScan && key.scan < kFirstProcScan + kProcScans) {
      result.proc = KeyProcs[static_cast<std::size_t>(key.scan - kFirstProcScan)];
    }
    return result;
  }
  if (key.ascii > kLastControl) return Character(key.ascii);
  const auto& row = ControlKeys[static_cast<std::size_t>(key.ascii - 1)];
  if (row[0] != kNoCommand) return CommandKey(row[0], key.ascii);
  // For ^K D, ^K (11) selects row 10, whose column 0 holds kNoCommand, and D selects column 4. An
  // extended second key falls back to column 0 and so gives no command. The result carries the
  // prefix's code, not the second key's.
  const platform::BiosKey second = ReadRawKey();
  const int column = second.Extended() ? 0 : PrefixColumn(second.ascii);
  return CommandKey(row[static_cast<std::size_t>(column)], key.ascii);
}

}  // namespace editor
