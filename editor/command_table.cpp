#include "editor/command_table.h"

#include "editor/block_files.h"
#include "editor/blocks.h"
#include "editor/commands.h"
#include "editor/file_mode.h"
#include "editor/leaving.h"
#include "editor/line_editing.h"
#include "editor/move_resize.h"
#include "editor/movement.h"
#include "editor/search.h"
#include "editor/text_commands.h"

namespace editor {
namespace {

struct CommandEntry {
  std::uint8_t command;
  void (*run)();
};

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
    {kMarkBegin, MarkBlockBegin},
    {kMarkEnd, MarkBlockEnd},
    {kHideBlock, HideBlock},
    {kBlockBegin, GoBlockBegin},
    {kBlockEnd, GoBlockEnd},
    {kCopyBlock, CopyBlock},
    {kMoveBlock, MoveBlock},
    {kDeleteBlock, DeleteBlock},
    {kReadBlock, ReadBlockCommand},
    {kWriteBlock, WriteBlockCommand},
    {kFind, FindCommand},
    {kReplace, ReplaceCommand},
    {kRepeatFind, RepeatFindCommand},
    {kGoToLine, GoToLine},
    {kClearText, ClearText},
};

}  // namespace

bool KnownCommand(std::uint8_t command) {
  for (const CommandEntry& entry : kCommands) {
    if (entry.command == command) return true;
  }
  return false;
}

bool RunCommand(std::uint8_t command) {
  for (const CommandEntry& entry : kCommands) {
    if (entry.command == command) {
      entry.run();
      return true;
    }
  }
  return false;
}

}  // namespace editor
