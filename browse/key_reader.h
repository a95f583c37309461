// The browse's key reader: turns the next key into a key word whose low
// byte is a command code (an extended key's scan code or one of the codes
// below) and whose high byte is a character. A word with a character runs
// no command; it ends the browse when the character is in ExitKeys.
#pragma once

#include <cstdint>

namespace browse {

enum BrowseCommand : std::uint8_t {
  kCmdNone = 0,
  kCmdDeleteRecall = 21,   // Ctrl+U
  kCmdEdit = 60,           // F2, Ctrl+Home on a memo column
  kCmdAppend = 61,         // F3
  kCmdPack = 62,           // F4
  kCmdGoTo = 63,           // F5
  kCmdFind = 64,           // F6
  kCmdChangeCommand = 65,  // F7
  kCmdSearch = 66,         // F8
  kCmdHome = 71,
  kCmdUp = 72,
  kCmdPageUp = 73,
  kCmdLeft = 75,
  kCmdRight = 77,
  kCmdEnd = 79,
  kCmdDown = 80,
  kCmdPageDown = 81,
  kCmdPageLeft = 115,   // Ctrl+Left
  kCmdPageRight = 116,  // Ctrl+Right
  kCmdTypedEdit = 188,  // edit the cell, the waiting key being its first key
};

// Waits for a key. Hot keys go to the BrowseUserProc (word 0); exit keys
// are stored in table::GetsExitKey and the waiting keys discarded; a
// character that can start a cell edit stays waiting (command 188).
std::uint16_t ReadBrowseKey();

}  // namespace browse
