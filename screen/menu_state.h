// The public menu variables (MenuState): the results a menu leaves for its
// caller, and the settings and hooks the next menu run obeys. The values
// here are the ones the program starts with; StartMenus sets them again.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace screen {

// Results. ChoiceNumber counts the items from 1 in screen order and is 0
// after Esc; ChoiceLetter is the item's hot key (blank after Esc);
// ChoiceText the item's text in upper case (empty after Esc); LastKey 13
// after Enter, 27 after Esc, otherwise the code that ended the menu.
inline std::int16_t ChoiceNumber = 0;
inline std::uint8_t ChoiceLetter = ' ';
inline std::string ChoiceText;
inline std::uint8_t LastKey = 0;

// The item the next menu starts on; every completed choice stores its
// number here.
inline std::int16_t DefaultChoice = 1;
// Esc (and the timeout) leave the menu.
inline bool MenuEscAllowed = true;
// Left and Right end a vertical menu on the highlighted item.
inline bool MenuLeftRightExit = true;
// Up, Down, PgUp, PgDn, Home and End end a horizontal menu on the
// highlighted item.
inline bool MenuUpDownExit = true;
// Scan codes of extended keys (function keys ...) that act as hot keys;
// at most 40.
inline std::string MenuExitKeys;
// Seconds without a key after which the menu acts as if Esc was pressed;
// 0: no timeout.
inline std::uint8_t MenuTimeout = 0;

using MenuProc = std::function<void()>;
// Run at every look at the keyboard while the menu waits.
inline MenuProc MenuIdleProc;
// Run after the results were set for the highlighted item (a help line).
inline MenuProc MenuMoveHook;
// Run after a key of MenuExitKeys.
inline MenuProc MenuHotKeyProc;
// Set by MenuHotKeyProc to end a vertical menu on the highlighted item.
inline bool MenuStop = false;
// Attribute of the bar; 0: the item's own colours inverted.
inline std::uint8_t MenuBarAttr = 0x70;

}  // namespace screen
