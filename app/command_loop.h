// The main command loop: the record screen with the current record, the
// command line of library screen "SCR6", and the commands it returns.
#pragma once

#include <cstdint>
#include <string>

namespace app {

// Title screen, then the loop until 'E' or Esc.
void CommandLoop();

// The help text of a command letter of the command line (empty for any
// other letter).
std::string HelpText(std::uint8_t command);
// The menu move hook: the highlighted command's help on row 25.
void ShowHelpLine();

// One command of the command line ('Ä' is 8Eh).
void ExecuteCommand(std::uint8_t command);

}  // namespace app
