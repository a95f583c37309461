// The help (F1, Alt+H): the topics of the help file in a menu, each shown
// in its own window until a key is pressed.
#pragma once

#include <string>

namespace editor {

// Where the help file is: the name as it is when a file opens under it
// (the current directory, then the data directory), else the first
// directory of PATH (split at ':') that holds it. Empty when none does.
std::string FindHelpFile(const std::string& name);

// F1, Alt+H: the help menu "EDITOR HILFE MENÜ" over the topics of
// Settings.help_file; Esc ends it. A missing, unreadable or damaged file
// and a short heap are shown and end the help.
void HelpCommand();

}  // namespace editor
