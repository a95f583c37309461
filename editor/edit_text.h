// One editing run of the text editor (memo mode: the memo store has put
// the memo into the line table and takes it back afterwards).
#pragma once

#include <string>

namespace editor {

// Esc asks before leaving a changed text (on), or leaves at once (off).
inline bool EscapeAsks = true;

// Runs the editor on the command: option words (SHOW, NORESTORE, NOSTATUS,
// NOEDIT, NORESIZE, FULLSCREEN, WRAP, WRAP=n) in any case. Sets
// memo::MemoEditResult when it ends: kRemoveMemo when the text is empty
// and was not at entry, kStoreText when it was changed and is not empty,
// kNothingToStore otherwise (and after "leave unchanged"). The screen is
// put back unless NORESTORE.
void EditText(const std::string& command);

}  // namespace editor
