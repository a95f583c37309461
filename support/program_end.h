// The chain of end-of-program handlers and the one way the program ends.
// Handlers run newest first; the platform then gives the terminal back and
// the process exits.
#pragma once

#include <functional>

namespace support {

using ExitHandler = std::function<void()>;
using ExitHandlerId = int;

// Puts a handler in front of the chain.
ExitHandlerId PushExitHandler(ExitHandler handler);
// Takes a handler out of the chain (it does not run).
void RemoveExitHandler(ExitHandlerId id);
// Runs and removes every handler, newest first (a handler that raises an
// error while halting on errors does not start the chain again).
void RunExitHandlers();

// The process exit code for an error number: its low 8 bits, but 255 when
// those would be 0 for a non-zero error.
int ExitCodeFor(int error);

// Runs the handlers, restores the terminal and exits with ExitCodeFor(code).
[[noreturn]] void EndProgram(int code);

// Test hook: EndProgram calls this instead of exiting the process (it must
// not return normally; tests throw from it).
void SetEndProgramHook(std::function<void(int exit_code)> hook);

}  // namespace support
