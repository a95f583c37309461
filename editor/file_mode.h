// File mode: the editing run names, loads and saves its text file itself.
#pragma once

#include <string>
#include <string_view>

namespace editor {

// The default extension of names given without one.
inline std::string DefaultFileExtension = "TXT";
// The name the next "Dateiaufruf:" offers instead of the text's own (the
// mask of a new default extension); used once.
inline std::string NextLoadOffer;

// Names the text from the name the command left (a name with '*' or '?'
// through the file picker, an empty one as kNoName) and loads an existing
// file. False, after the message, when the run cannot go on: the name is
// unusable or the file could not be loaded whole.
bool OpenTextFile(const std::string& given);

// Saves a modified text (nothing is written otherwise); a nameless one
// asks "Sichern als:" first and takes the name it is saved under. False
// after a failure, which has been shown, or without a name; the text
// then stays modified.
bool SaveModifiedText();

// Saves the text (SaveModifiedText without its test).
bool SaveText();

// F2, ^K S: saves in file mode, nothing in memo mode.
void SaveCommand();
// F3 (file mode only): asks "Dateiaufruf:" for a file (wildcards through
// the picker) and, once a changed text is saved or given up, edits it, or
// after a question a new file of that name.
void LoadCommand();

// Asks for the name of a file to write (prompt, offering `offered`)
// until it is one the text may be written to: given the default
// extension when it has none; not "NONAME.TXT" nor a file the program
// keeps (an open table, memo or index file, or one of
// report::ProtectedFileNames); a new name that a file can have, or an
// existing file the user lets be overwritten. Empty when the user gave
// no name.
std::string AskWriteName(std::string_view prompt, const std::string& offered);

// The name and extension of the text's file, upper case, at most 12
// characters, padded to 12 for the status line.
std::string DisplayName();

}  // namespace editor
