// Choosing a file from a directory list.
#pragma once

#include <string>

#include "platform/files.h"

namespace picker {

// The directory entry of the last file chosen with PickFile.
inline platform::DirEntry PickedEntry;

// request: a mask (its directory part up to the last '/' or '\'), then
// option words in any case: NOEXTENSION, READONLY, HIDDEN, SYSTEM,
// DIRECTORY, ANYFILE, NORMAL, SEED=name. Lists the matching entries in
// PickWindow, sorted by name; names are shown as the directory holds them
// (one longer than the window is shown cut, with a "»" at its end) and
// the one chosen is returned whole with the directory in front. Empty
// when nothing was chosen; a directory without matches shows "Keine
// Dateien" until Esc. Too little memory for the list: error 217
// "[PickFile]", and the entries read so far are shown.
std::string PickFile(const std::string& request);

}  // namespace picker
