// Every failure of an engine call the catalogue makes reaches the user.
// Halting is off after start-up, so the table and index engines leave
// their errors in the error state and return; these calls show them.
#pragma once

#include <cstdint>

namespace app {

// True when the engine call just made left an error: it has been shown
// (bell, then the error box, which waits for a key). False when it
// succeeded.
bool EngineFailed();

// SKIP(n) as the command line and the record screen move. Its 212 past the
// end of the table or on an empty table is the normal end of a move, left
// to the caller (which rings the bell where it should); any other error
// is shown as by EngineFailed. True when it failed.
bool SkipFailed(std::int32_t n);

}  // namespace app
