/*
 * Links keys to command codes and command codes to functions, in two separate steps. SetBlockKeys
 * hands both key tables to Bind; later a code comes back through RunBlockCommand, which looks it
 * up in kCommands and calls the function. A new command therefore needs a row in kCommands as well
 * as a key.
 */
#include "editor/block_keys.h"

#include "editor/block_files.h"
#include "editor/blocks.h"
#include "editor/commands.h"
#include "editor/key_map.h"
#include "editor/search.h"
#include "editor/text_commands.h"

namespace editor {
namespace {

constexpr ControlBinding kControlBindings[] = {
    {'K', 'B', kMarkBegin},  {'K', 'K', kMarkEnd},     {'K', 'H', kHideBlock},
    {'Q', 'B', kBlockBegin}, {'Q', 'K', kBlockEnd},    {'K', 'C', kCopyBlock},
    {'K', 'V', kMoveBlock},  {'K', 'Y', kDeleteBlock}, {'K', 'R', kReadBlock},
    {'K', 'W', kWriteBlock}, {'Q', 'F', kFind},        {'Q', 'A', kReplace},
    {'L', 0, kRepeatFind},   {'O', 'N', kGoToLine},
};

// F7, F8, Shift+F8, F9, Shift+F9, Shift+F10.
constexpr ExtendedBinding kExtendedBindings[] = {
    {0x41, kMarkBegin}, {0x42, kMarkEnd}, {0x5B, kHideBlock},
    {0x43, kFind},      {0x5C, kReplace}, {0x5D, kClearText},
};

struct CommandEntry {
  std::uint8_t command;
  void (*run)();
};
constexpr CommandEntry kCommands[] = {
    {kMarkBegin, MarkBlockBegin},     {kMarkEnd, MarkBlockEnd},    {kHideBlock, HideBlock},
    {kBlockBegin, GoBlockBegin},      {kBlockEnd, GoBlockEnd},     {kCopyBlock, CopyBlock},
    {kMoveBlock, MoveBlock},          {kDeleteBlock, DeleteBlock}, {kReadBlock, ReadBlockCommand},
    {kWriteBlock, WriteBlockCommand}, {kFind, FindCommand},        {kReplace, ReplaceCommand},
    {kRepeatFind, RepeatFindCommand}, {kGoToLine, GoToLine},       {kClearText, ClearText},
};

// Null for an unlisted code is an ordinary answer: it lets the caller go on to search a table of
// its own.
const CommandEntry* Find(std::uint8_t command) {
  for (const CommandEntry& entry : kCommands) {
    if (entry.command == command) return &entry;
  }
  return nullptr;
}

}  // namespace

void SetBlockKeys() {
  Bind(kControlBindings, kExtendedBindings);
}

bool RunBlockCommand(std::uint8_t command) {
  const CommandEntry* entry = Find(command);
  if (entry == nullptr) return false;
  // The result says that the code belongs to this table, not that the command changed anything; a
  // refused command also gives true.
  entry->run();
  return true;
}

bool KnownBlockCommand(std::uint8_t command) {
  return Find(command) != nullptr;
}

}  // namespace editor
