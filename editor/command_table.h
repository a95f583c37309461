// What each command number does: a table from command to procedure.
#pragma once

#include <cstdint>

namespace editor {

// Carries out the command; false when the editor has no action for it.
bool RunCommand(std::uint8_t command);
// The editor has an action for the command.
bool KnownCommand(std::uint8_t command);

}  // namespace editor
