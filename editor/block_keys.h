// The keys and commands of blocks, block files, search and replace, go to
// line and clear text: their own part of the key map and command table.
#pragma once

#include <cstdint>

namespace editor {

// Binds the keys (after the editor's others, over the same tables).
void SetBlockKeys();
// Carries out one of these commands; false for any other command.
bool RunBlockCommand(std::uint8_t command);
bool KnownBlockCommand(std::uint8_t command);

}  // namespace editor
