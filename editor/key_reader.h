// Reading the editor's keys and turning them into commands through the
// key map.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/keyboard.h"

namespace editor {

struct EditorKey {
  enum Kind : std::uint8_t { kCommand, kCharacter, kScrollLock };
  Kind kind = kCommand;
  std::uint8_t command = 0;  // kCommand
  std::uint8_t ch = 0;       // kCharacter; for kCommand the key's code
  void (*proc)() = nullptr;  // a per-key procedure replacing the command
};

// Waits for a key, or for Scroll Lock being switched on, and translates
// it: a character above 27, a typed glyph or pasted text is a character;
// a control key goes through the control table (reading the second key of
// a prefix), an extended key through the extended table.
EditorKey ReadEditorKey();
// The next key as it is (for the literal-next key).
platform::BiosKey ReadRawKey();
// The next key, if one comes within `ms` milliseconds (the idle
// procedure and the periodic work run meanwhile). Text that is no key is
// not taken: a typed glyph must not answer a question.
std::optional<platform::BiosKey> ReadKeyWithin(int ms);

}  // namespace editor
