// The commands that end an editing run, and the literal-next key.
#pragma once

namespace editor {

// ^K D, ^W, Alt+X, Ctrl+End (and F10 in the catalogue): keep the text.
// In file mode a changed text is saved first; when that fails the run
// goes on with the text.
void LeaveSaving();
// ^K Q, Alt+Q: a changed text asks "Unverändert lassen Memodatei? [J/N]"
// (in file mode the file's display name instead of "Memodatei"); J
// leaves it unchanged, N goes on editing.
void LeaveAsking();
// Esc: as LeaveAsking while EscapeAsks is on, else leaves unchanged.
void LeaveOnEscape();
// ^P: the next key is typed as a character (not ^G, ^Z, ^M, ^J).
void LiteralNext();

// The edit result of leaving with the text kept (memo mode).
void SetKeptResult();

}  // namespace editor
