// Module-internal: the menu's key reader. One call waits for one key (or
// the timeout), running MenuIdleProc at every look, and translates it into
// the menu's code.
#pragma once

#include <cstdint>

namespace screen {

// Movement codes.
inline constexpr std::uint8_t kMenuUp = 'u';
inline constexpr std::uint8_t kMenuDown = 'd';
inline constexpr std::uint8_t kMenuLeft = 'l';
inline constexpr std::uint8_t kMenuRight = 'r';
// A key with no meaning in the menu.
inline constexpr std::uint8_t kMenuNoAction = 'x';
// Codes that end a menu on the highlighted item: Left and Right of a
// vertical menu, Up, Down, PgUp, PgDn, Home and End of a horizontal one.
inline constexpr std::uint8_t kExitLeft = 0x13;
inline constexpr std::uint8_t kExitRight = 0x04;
inline constexpr std::uint8_t kExitUp = 0x05;
inline constexpr std::uint8_t kExitDown = 0x18;
inline constexpr std::uint8_t kExitPgUp = 0x12;
inline constexpr std::uint8_t kExitPgDn = 0x03;
inline constexpr std::uint8_t kExitHome = 0x01;
inline constexpr std::uint8_t kExitEnd = 0x1A;
inline constexpr std::uint8_t kEnterCode = 13;
inline constexpr std::uint8_t kEscCode = 27;

struct MenuKey {
  std::uint8_t code = kMenuNoAction;
  bool enter = false;    // Enter: code is the highlighted item's letter
  bool esc = false;      // Esc or the timeout, Esc allowed
  bool hot_key = false;  // a key of MenuExitKeys: code is its scan code
};

// An extended key is given as ascii 0 and its scan code.
MenuKey TranslateMenuKey(std::uint8_t ascii, std::uint8_t scan, bool vertical,
                         std::uint8_t highlighted_letter);
// Waits for a key (MenuIdleProc at every look, MenuTimeout) and translates it.
MenuKey ReadMenuKey(bool vertical, std::uint8_t highlighted_letter);

}  // namespace screen
