// Whether the terminal database knows the terminal type in TERM.
#pragma once

namespace platform {

// Asked before the curses screen is made: a failing newterm() leaves
// memory behind that nothing can free, this check does not.
bool TerminalTypeKnown(int tty_fd);

}  // namespace platform
