// The catalogue program's spine: module start-ups, the catalogue's own
// start-up, the command loop and the shutdown.
#pragma once

namespace app {

// Runs the program in the current directory on the installed platform and
// ends it through support::EndProgram (never returns).
[[noreturn]] void RunCatalogue();

// The parts, for tests.
void StartModules();
void StartCatalogue();
[[noreturn]] void Shutdown();

}  // namespace app
