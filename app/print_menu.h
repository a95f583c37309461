// The print menu of the command line ('D', library screen "SCR3").
#pragma once

namespace app {

void PrintMenu();

}  // namespace app
