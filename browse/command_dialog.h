// The command change (F7, allowed with "COMMAND"): the browse's own copy
// of the command string edited in a framed dialog over the table.
#pragma once

namespace browse {

// Edits State.command; false when the change was refused. The caller then
// sets the browse up again with it.
bool ChangeCommand();

}  // namespace browse
