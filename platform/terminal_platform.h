// The terminal backend of the real program: ncursesw on /dev/tty (raw
// mode, no echo, alternate screen), host files, clock, printers and
// environment. Restores the terminal on every way out: Shutdown(), the
// termination signals (which first run the program's end handlers through
// Pump()), fatal signals (restore, then re-raise), SIGTSTP/SIGCONT
// (restore, then repaint). A terminal smaller than 80 x 25 shows a German
// notice until it is large enough. Output to stderr while the screen is
// active is held back and written after the terminal is restored.
#pragma once

#include <memory>

#include "platform/platform.h"

namespace platform {

class TerminalPlatform : public Platform {
 public:
  // Opens the terminal. On failure, error holds a DOS-style reason and the
  // object must not be installed.
  static std::unique_ptr<TerminalPlatform> Open(std::string& error);
  ~TerminalPlatform() override;

  void Pump() override;
  void Shutdown() override;

 private:
  struct Impl;
  explicit TerminalPlatform(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
