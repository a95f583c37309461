// The editor's key map: data, public so that an application can change
// bindings (the catalogue binds F10). A control key k (^A = 1 ... Esc =
// 27) alone gives ControlKeys[k - 1][0]; when that is 0 the key is a
// prefix, and its second key (upper-cased, letters and ^letters alike,
// so ^K D and ^K ^D are one command) gives ControlKeys[k - 1][second].
// An extended key gives ExtendedKeys[scan code]. A procedure in KeyProcs
// replaces the command of the scan codes 59-113 (function keys, keypad).
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace editor {

inline constexpr int kControlKeys = 27;
inline constexpr int kControlColumns = 28;
inline constexpr int kScanCodes = 241;
inline constexpr int kFirstProcScan = 59;
inline constexpr int kProcScans = 55;  // scan codes 59-113

using ControlTable = std::array<std::array<std::uint8_t, kControlColumns>, kControlKeys>;

inline ControlTable ControlKeys{};
inline std::array<std::uint8_t, kScanCodes> ExtendedKeys{};
inline std::array<void (*)(), kProcScans> KeyProcs{};
// Called with the key code when a table gives command 255.
inline void (*UnboundKeyProc)(std::uint8_t key) = nullptr;

// Fills the tables with the editor's own bindings (every earlier change
// dropped).
void SetDefaultKeyMap();

// A binding as the editor's parts list theirs: a control key ('K' for
// ^K) with its second key (0: the key alone), or an extended key's scan
// code, and the command it gives.
struct ControlBinding {
  char key;
  char second;
  std::uint8_t command;
};
struct ExtendedBinding {
  std::uint8_t scan;
  std::uint8_t command;
};
// Enters the bindings into ControlKeys and ExtendedKeys, over what they
// hold.
void Bind(std::span<const ControlBinding> control, std::span<const ExtendedBinding> extended);

// Column of the second key of a prefix: a letter or control letter is
// 1-26, '[' (Esc) 27; anything else is 0 (no command).
int PrefixColumn(std::uint8_t second);

}  // namespace editor
