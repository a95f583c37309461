// Signal handling of the terminal backend. The handlers only record what
// arrived; the pump acts on it (termination through the program's end
// handlers, stop and continue, resize). Two cases cannot wait for the
// pump: a fatal signal (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) and a
// second termination signal. They restore the terminal with
// async-signal-safe calls only (the saved terminal modes, the reset
// sequence written with write(2), the held stderr copied out) and then end
// the process: the fatal signal re-raised with its default action, the
// second termination with _exit(128 + signal).
#pragma once

#include <string_view>

namespace platform::terminal_signals {

// Saves the terminal's modes as they are now (before curses changes them)
// for the emergency restore.
void SaveTerminalModes(int tty_fd);
// The bytes that give the terminal back (normal screen, cursor, plain
// attributes, keypad off).
void SetResetSequence(std::string_view bytes);
// Where the held stderr is, so a crash still shows its messages.
void SetHeldStderr(int held_fd, int original_fd);
// Enables / disables the emergency restore (also run at exit(), for a way
// out that missed Shutdown()).
void Arm();
void Disarm();

// Installs the handlers; call before curses starts, so that curses installs
// none of its own. Uninstall() puts back the dispositions found.
void Install();
void Uninstall();

// A termination signal not yet handed on (SIGTERM, SIGHUP, SIGINT,
// SIGQUIT), or 0. Each signal is handed on once.
int TakeTermination();
// Records a termination found by other means (the terminal hung up).
void NoteTermination(int signal);
bool TakeResize();
bool TakeStop();
bool TakeContinue();

// Stops the process as the default SIGTSTP action would, returning when it
// is continued. The terminal must have been given back before.
void StopProcess();

}  // namespace platform::terminal_signals
