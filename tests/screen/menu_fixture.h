// Menus drawn in code: rows of text with their hot keys in another colour,
// and the keys a user presses.
#pragma once

#include <string>

#include "platform/cp437.h"
#include "screen/menu.h"
#include "screen_fixture.h"

namespace screen_test {

inline constexpr std::uint8_t kItemAttr = 0x1E;
inline constexpr std::uint8_t kHotAttr = 0x1F;

namespace key {
inline constexpr platform::BiosKey kUp{0, 0x48};
inline constexpr platform::BiosKey kDown{0, 0x50};
inline constexpr platform::BiosKey kLeft{0, 0x4B};
inline constexpr platform::BiosKey kRight{0, 0x4D};
inline constexpr platform::BiosKey kHome{0, 0x47};
inline constexpr platform::BiosKey kEnd{0, 0x4F};
inline constexpr platform::BiosKey kPgUp{0, 0x49};
inline constexpr platform::BiosKey kPgDn{0, 0x51};
inline constexpr platform::BiosKey kShiftTab{0, 0x0F};
inline constexpr platform::BiosKey kF1{0, 0x3B};
inline constexpr platform::BiosKey kF2{0, 0x3C};
inline constexpr platform::BiosKey kEnter{0x0D, 0x1C};
inline constexpr platform::BiosKey kEsc{0x1B, 0x01};
inline constexpr platform::BiosKey kTab{0x09, 0x0F};
inline constexpr platform::BiosKey kSpace{' ', 0x39};
inline platform::BiosKey Typed(std::uint8_t ch) {
  return platform::BiosKey{ch, 0x10};
}
// Text that is no key: a pasted character, a typed character whose code is
// a control code ("←" is 1Bh).
inline platform::BiosKey Pasted(std::uint8_t ch) {
  return platform::BiosKey{ch, 0x10, platform::KeyText::kKey, true, true};
}
inline platform::BiosKey Glyph(std::uint8_t code) {
  return platform::BiosKey{code, 0, platform::KeyText::kGlyph};
}
}  // namespace key

class MenuTest : public ScreenTest {
 protected:
  // Writes UTF-8 text at (row, column) in kItemAttr; every character that
  // follows a '^' in the text is a hot key and is shown in kHotAttr (the
  // '^' itself is not shown).
  void Put(int row, int column, const std::string& marked) {
    const std::string text = platform::Utf8ToCp437(marked);
    bool hot = false;
    for (const char c : text) {
      if (c == '^') {
        hot = true;
        continue;
      }
      platform_.video().Write(
          screen::ScreenAddress(row, column++),
          platform::Cell{static_cast<std::uint8_t>(c), hot ? kHotAttr : kItemAttr});
      hot = false;
    }
  }

  void Press(std::initializer_list<platform::BiosKey> keys) {
    for (const platform::BiosKey& k : keys) platform_.keys().Add(k);
  }

  // Queues the key every ScreenError waits for.
  void ExpectErrorLine() { platform_.keys().Add({' ', 0x39}); }
};

}  // namespace screen_test
