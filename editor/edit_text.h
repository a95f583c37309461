// One editing run of the text editor: in memo mode the memo store has put
// the memo into the line table and takes it back afterwards; otherwise
// (file mode) the run loads, saves and frees a text file itself.
#pragma once

#include <string>

namespace editor {

// Esc asks before leaving a changed text (on), or leaves at once (off).
inline bool EscapeAsks = true;

// Runs the editor on the command: option words (SHOW, NORESTORE, NOSTATUS,
// NOEDIT, NORESIZE, FULLSCREEN, WRAP, WRAP=n) in any case; in file mode
// the rest is the file name, as written. Sets memo::MemoEditResult when
// it ends: in memo mode kRemoveMemo when the text is empty and was not at
// entry, kStoreText when it was changed and is not empty, kNothingToStore
// otherwise (and after "leave unchanged"); in file mode kStoreText after
// a save, kNothingToStore otherwise. The screen is put back unless
// NORESTORE.
void EditText(const std::string& command);

}  // namespace editor
