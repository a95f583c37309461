// Keys as the ReadGets editing loop sees them: extended keys translated
// into the control codes of the form keys, typed characters kept apart
// from them, so that a typed § (15h), ← (1Bh) or ≡ (F0h) stays a character
// and never acts as ^U, Esc or End. Pasted text is characters only (a line
// end a blank), marked as pasted.
#pragma once

#include <cstdint>

namespace forms {

// Control codes of the editing commands (extended keys arrive as these).
inline constexpr std::uint8_t kKeyWordLeft = 0x01;   // ^A
inline constexpr std::uint8_t kKeyCtrlRight = 0x02;  // ^B (Ctrl-Right)
inline constexpr std::uint8_t kKeyRight = 0x04;      // ^D
inline constexpr std::uint8_t kKeyUp = 0x05;         // ^E
inline constexpr std::uint8_t kKeyWordRight = 0x06;  // ^F
inline constexpr std::uint8_t kKeyDelete = 0x07;     // ^G
inline constexpr std::uint8_t kKeyBackspace = 0x08;
inline constexpr std::uint8_t kKeyLineFeed = 0x0A;  // ^J
inline constexpr std::uint8_t kKeyHome = 0x0B;      // ^K
inline constexpr std::uint8_t kKeyCtrlHome = 0x0C;  // ^L
inline constexpr std::uint8_t kKeyEnter = 0x0D;
inline constexpr std::uint8_t kKeyQuit = 0x11;        // ^Q
inline constexpr std::uint8_t kKeyLeft = 0x13;        // ^S
inline constexpr std::uint8_t kKeyDeleteWord = 0x14;  // ^T
inline constexpr std::uint8_t kKeyUndo = 0x15;        // ^U
inline constexpr std::uint8_t kKeyInsert = 0x16;      // ^V
inline constexpr std::uint8_t kKeyConfirm = 0x17;     // ^W
inline constexpr std::uint8_t kKeyDown = 0x18;        // ^X
inline constexpr std::uint8_t kKeyClearToEnd = 0x19;  // ^Y
inline constexpr std::uint8_t kKeyCtrlLeft = 0x1A;    // ^Z
inline constexpr std::uint8_t kKeyEscape = 0x1B;
inline constexpr std::uint8_t kKeyEnd = 0xF0;
inline constexpr std::uint8_t kKeyPageDown = 0xF1;
inline constexpr std::uint8_t kKeyPageUp = 0xF2;

struct EditKey {
  enum class Kind : std::uint8_t {
    kCharacter,    // code: the typed character
    kCommand,      // code: the control code of the command
    kFunctionKey,  // code: the scan code (3Bh-71h)
    kIgnored,      // an extended key without a meaning here
    kRefused,      // a character the code page lacks
  };
  Kind kind = Kind::kIgnored;
  std::uint8_t code = 0;
  bool pasted = false;
  bool paste_start = false;  // the first key of a paste
};

// Waits for the next key (running the idle procedure) and classifies it.
// The field takes text while it waits: typed characters that are no key and
// pasted text come only here.
EditKey ReadEditKey();

}  // namespace forms
