/*
 * Finds the function for a command code and runs it, for the general commands listed here and for
 * the block commands. RunCommand and KnownCommand ask the block table first and then search
 * kCommands from the top, so a code present in both would run as a block command. The two must
 * keep the same order and tables, or a code could be known and yet not run.
 */
#include "editor/command_table.h"

#include "editor/block_keys.h"
#include "editor/commands.h"
#include "editor/file_mode.h"
#include "editor/help.h"
#include "editor/leaving.h"
#include "editor/line_editing.h"
#include "editor/move_resize.h"
#include "editor/movement.h"
#include "editor/print_text.h"
#include "editor/reformat.h"
#include "editor/settings_dialogs.h"

namespace editor {
namespace {

struct CommandEntry {
  std::uint8_t command;
  void (*run)();
};

// Each entry needs a function without parameters; TextEnd takes an argument and is therefore
// wrapped in a lambda without captures, which converts to the plain pointer. Two codes may share
// one function, as both entries for LeaveSaving do.
constexpr CommandEntry kCommands[] = {
    {kCharLeft, CharLeft},
    {kCharRight, CharRight},
    {kLineUp, LineUp},
    {kLineDown, LineDown},
    {kWordLeft, WordLeft},
    {kWordRight, WordRight},
    {kPageUp, PageUp},
    {kPageDown, PageDown},
    {kLineStart, LineStart},
    {kLineEnd, LineEnd},
    {kTextStart, TextStart},
    {kTextEnd, [] { TextEnd(true); }},
    {kNewLine, NewLine},
    {kSplitLine, SplitLine},
    {kTab, Tab},
    {kDeleteChar, DeleteChar},
    {kBackspace, Backspace},
    {kDeleteWord, DeleteWord},
    {kDeleteLine, DeleteLine},
    {kToggleInsert, ToggleInsert},
    {kLiteralNext, LiteralNext},
    {kLeaveSaving, LeaveSaving},
    {kLeaveCtrlEnd, LeaveSaving},
    {kLeaveAsking, LeaveAsking},
    {kEscape, LeaveOnEscape},
    {kMoveResize, MoveResize},
    {kSave, SaveCommand},
    {kLoadFile, LoadCommand},
    // Options, printing, reformatting and help.
    {kToggleWrap, ToggleWordWrap},
    {kAskWrapWidth, AskWrapWidth},
    {kReformat, Reformat},
    {kPrintBlock, PrintBlockCommand},
    {kPrintText, PrintTextCommand},
    {kPrinterSettings, PrinterSettings},
    {kHelp, HelpCommand},
    {kAskHelpFile, AskHelpFile},
    {kAskDirectory, AskDirectory},
    {kAskExtension, AskExtension},
};

}  // namespace

bool KnownCommand(std::uint8_t command) {
  if (KnownBlockCommand(command)) return true;
  for (const CommandEntry& entry : kCommands) {
    if (entry.command == command) return true;
  }
  return false;
}

bool RunCommand(std::uint8_t command) {
  if (RunBlockCommand(command)) return true;
  for (const CommandEntry& entry : kCommands) {
    if (entry.command == command) {
      entry.run();
      // True means that the code was found and its function called, whatever that function did.
      return true;
    }
  }
  return false;
}

}  // namespace editor
