// Keys from the terminal: the raw bytes of the tty, read without curses and
// decoded by KeyDecoder, so the same sequences work whatever terminfo says.
// Keeps the Shift and Scroll Lock bits of the keyboard flags for the
// stand-in keys (see key_decoder.cpp). A terminal that hangs up is reported
// as SIGHUP. While the source is held (the terminal is too small to show
// the screen), what arrives is dropped with the bell, so that nothing runs
// that the user cannot see.
#pragma once

#include <deque>
#include <functional>
#include <vector>

#include "platform/key_decoder.h"
#include "platform/keyboard.h"

namespace platform {

class TerminalKeySource : public KeySource {
 public:
  TerminalKeySource(int tty_fd, int esc_delay_ms, Keyboard& keyboard)
      : fd_(tty_fd), esc_delay_ms_(esc_delay_ms), keyboard_(keyboard) {}

  void Poll(int timeout_ms, std::deque<BiosKey>& out) override;
  // No more reading (the terminal is given back); Poll only waits.
  void Close() { fd_ = -1; }
  // Asked before each delivery; true drops the keys.
  void SetHold(std::function<bool()> held) { held_ = std::move(held); }

 private:
  // Reads what is there and feeds it to the decoder; false when the
  // terminal is gone.
  bool ReadAvailable(std::vector<KeyEvent>& events);
  void Deliver(const std::vector<KeyEvent>& events, std::deque<BiosKey>& out);

  int fd_;
  int esc_delay_ms_;
  Keyboard& keyboard_;
  KeyDecoder decoder_;
  std::function<bool()> held_;
};

}  // namespace platform
