// Commands on the whole text: going to a line and clearing the text.
#pragma once

namespace editor {

// ^O N: asks "Geh Zu Zeile:" (offering the last answer); that line, or
// the last one for a larger number, becomes current on the first text
// row; 0, a negative or an unreadable answer does nothing.
void GoToLine();
// Shift+F10 (not with "NOEDIT"): after "Wirklich den ganzen Text löschen
// [J/N]?" and J, one empty line is left, without a name in file mode, and
// the edit result says the text was cleared.
void ClearText();

}  // namespace editor
