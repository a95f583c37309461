/*
 * Tries setupterm() with a status pointer, so that failure returns instead of ending the process.
 */
#include "platform/terminal_type.h"

#include <ncurses.h>
#include <term.h>

namespace platform {

bool TerminalTypeKnown(int tty_fd) {
  int status = 0;
  if (setupterm(nullptr, tty_fd, &status) != OK) return false;
  del_curterm(cur_term);
  return true;
}

}  // namespace platform
