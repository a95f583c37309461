// The editor's command numbers: what the key tables hold. 0 is "no
// command" (the key only beeps) in the extended table and "a prefix" in
// column 0 of the control table; 255 hands the key to UnboundKeyProc.
// The numbers below are the ones this editor carries out; 27 (save under
// a new name) is not bound.
#pragma once

#include <cstdint>

namespace editor {

enum Command : std::uint8_t {
  kNoCommand = 0,
  kSave = 9,              // ^K S, F2 (file mode)
  kLoadFile = 29,         // F3 (file mode)
  kLeaveSaving = 10,      // ^K D, ^W, Alt+X
  kLeaveAsking = 11,      // ^K Q, Alt+Q
  kEscape = 23,           // Esc
  kMoveResize = 37,       // Scroll Lock
  kLeaveCtrlEnd = 58,     // Ctrl+End
  kCharLeft = 40,         // ^S, Left
  kCharRight = 41,        // ^D, Right
  kLineUp = 42,           // ^E, Up
  kLineDown = 43,         // ^X, Down
  kWordLeft = 44,         // ^A, Ctrl+Left
  kWordRight = 45,        // ^F, Ctrl+Right
  kPageUp = 46,           // ^R, PgUp
  kPageDown = 47,         // ^C, PgDn
  kLineStart = 48,        // ^Q S, Home
  kLineEnd = 49,          // ^Q D, End
  kTextStart = 50,        // ^Q R, Ctrl+PgUp, Ctrl+Home
  kTextEnd = 51,          // ^Q C, Ctrl+PgDn
  kNewLine = 52,          // ^M, Enter
  kSplitLine = 53,        // ^N
  kTab = 56,              // ^I, Tab
  kDeleteChar = 57,       // ^G, Del
  kBackspace = 59,        // ^H, Backspace
  kDeleteWord = 61,       // ^T
  kDeleteLine = 63,       // ^Y
  kToggleInsert = 64,     // ^V, Ins
  kLiteralNext = 65,      // ^P
  kPrintBlock = 8,        // ^K P
  kHelp = 25,             // F1, Alt+H
  kAskHelpFile = 26,      // Shift+F1
  kAskDirectory = 28,     // Shift+F2
  kAskExtension = 30,     // Shift+F3
  kPrintText = 34,        // F6
  kPrinterSettings = 35,  // Shift+F6
  kAskWrapWidth = 60,     // ^O R
  kReformat = 66,         // ^B
  kToggleWrap = 62,       // ^O W
  // Blocks, block files, search and replace, go to line, clear text.
  kHideBlock = 2,    // ^K H, Shift+F8
  kReadBlock = 3,    // ^K R
  kWriteBlock = 4,   // ^K W
  kCopyBlock = 5,    // ^K C
  kMoveBlock = 6,    // ^K V
  kDeleteBlock = 7,  // ^K Y
  kRepeatFind = 12,  // ^L
  kFind = 14,        // ^Q F, F9
  kReplace = 15,     // ^Q A, Shift+F9
  kBlockBegin = 16,  // ^Q B
  kBlockEnd = 17,    // ^Q K
  kGoToLine = 36,    // ^O N
  kClearText = 38,   // Shift+F10
  kMarkBegin = 54,   // ^K B, F7
  kMarkEnd = 55,     // ^K K, F8
  kUnbound = 255,
};

}  // namespace editor
