// The browse command string: normalisation and the options it carries.
#pragma once

#include <string>
#include <string_view>

namespace browse {

// Upper case (national rule) outside double quotes; inside them every
// space becomes byte 0, so that a quoted heading stays one word.
std::string NormalizeCommand(std::string_view command);

// Parses the command into State: the column table (field list or the
// work area's DataDefinitionProc), the headings, the option flags, the
// rows of the layout, locked columns, the freeze field and the first
// field. The row table is cleared.
void ParseCommand(std::string_view command);

}  // namespace browse
