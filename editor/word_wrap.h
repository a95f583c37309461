// Word wrap while typing (word wrap on: memo::SoftBreakMarks).
#pragma once

namespace editor {

// Called after a character was typed at or past the wrap width: the word
// under the cursor moves to a new line after the current one and the
// cursor stays inside it, at the same place in the word. A word that
// starts in column 1 is split at the cursor instead. When the line table
// is full the line-count message is shown and the line stays as it is.
void WrapTypedWord();

}  // namespace editor
