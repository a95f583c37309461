// The table viewer: the records of the current work area as a table, one
// record per row and one field per column, with a key-help line, headings
// and a status line. The user moves a highlighted cell with the cursor keys
// and pages through the records.
#pragma once

#include <string_view>

#include "browse/data_definition.h"
#include "browse/settings.h"

namespace browse {

// Runs the browse until a key of ExitKeys is pressed (it stays in
// table::GetsExitKey) or the table becomes empty. command (at most 255
// characters, any case) holds the options: "FIELDS [name "Heading" -name]"
// (the columns; '-' makes one read-only), "PLAIN", "NOMENU", "NOSTATUS",
// "NOMODIFY", "NOAPPEND", "NOPACK", "NODELETE", "NOFOLLOW", "NOPROMPT",
// "COMMAND", "FREEZE name", "LOCK n", "FIRSTFIELD=name". Does nothing
// without an open table, with an empty one, or at its end.
void BROWSE(std::string_view command);

// Start-up, after the form-input module's: colours by display type, the
// whole screen as window, ExitKeys {13, 27}, no hot keys and no
// application procedures, EnterAdvance 'S'.
void StartBrowse();

}  // namespace browse
