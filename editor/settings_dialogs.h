// The commands that change the editor's settings (settings.h): word wrap
// and its width, the printer parameters, the current directory, the
// default extension and the help file name.
#pragma once

#include <string>

namespace editor {

// ^O W: word wrap on or off; the status line says which.
void ToggleWordWrap();
// ^O R: "Zeilenumbruchweite (0=Fenster Weite):" until the answer is 0
// (the text width) or 2-128; with word wrap on the text is then
// reformatted from the current line.
void AskWrapWidth();
// Shift+F6: port, top margin, left margin and lines per page.
void PrinterSettings();
// Shift+F2: "Aktuelles Verzeichnis:"; a directory that cannot be entered
// is refused and the old one kept.
void AskDirectory();
// Shift+F3: "Standardextension:"; an extension with one of ".,;:><|" is
// refused.
void AskExtension();
// Shift+F1: "Hilfe-Datei:".
void AskHelpFile();

// Whether an extension may be the default one: at most 3 characters,
// none of ".,;:><|".
bool ValidExtension(const std::string& extension);
// The wrap width an answer to the wrap-width prompt gives: 0 the text
// width, 2-128 itself; -1 for any other answer (asked again).
int WrapWidthAnswer(const std::string& answer, int text_width);

}  // namespace editor
