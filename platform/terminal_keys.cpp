/*
 * Turns tty bytes into BIOS keys in three steps: Poll() waits, ReadAvailable() feeds the decoder,
 * and Deliver() queues the resulting keys. Events collect in a local list until the wait ends, so
 * one Poll() makes one delivery.
 */
#include "platform/terminal_keys.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "platform/terminal_signals.h"

namespace platform {

void TerminalKeySource::Poll(int timeout_ms, std::deque<BiosKey>& out) {
  std::vector<KeyEvent> events;
  for (;;) {
    if (fd_ < 0) {
      if (timeout_ms > 0) ::poll(nullptr, 0, timeout_ms);
      break;
    }
    pollfd input{fd_, POLLIN, 0};
    // In mid-sequence the ESC delay replaces the caller's timeout: at 25 ms, Expire() settles the
    // sequence after 25 ms of silence, even if the caller asked for 0.
    const int ready = ::poll(&input, 1, decoder_.Pending() ? esc_delay_ms_ : timeout_ms);
    if (ready < 0) break;  // a signal: back to the pump
    if (ready == 0) {
      if (decoder_.Pending()) decoder_.Expire(events);
      break;
    }
    if (!ReadAvailable(events)) {
      // With fd_ at -1 later polls are plain waits, so a dead terminal is not read again.
      fd_ = -1;
      terminal_signals::NoteTermination(SIGHUP);
      break;
    }
    // An unfinished sequence waits at most the ESC delay for its rest.
    if (!decoder_.Pending()) break;
  }
  Deliver(events, out);
}

bool TerminalKeySource::ReadAvailable(std::vector<KeyEvent>& events) {
  unsigned char buffer[256];
  const ssize_t got = ::read(fd_, buffer, sizeof buffer);
  // An interrupted or empty read is not a lost terminal; end of file is.
  if (got < 0) return errno == EINTR || errno == EAGAIN;
  if (got == 0) return false;
  for (ssize_t i = 0; i < got; ++i) decoder_.Feed(buffer[i], events);
  return true;
}

void TerminalKeySource::Deliver(const std::vector<KeyEvent>& events, std::deque<BiosKey>& out) {
  if (events.empty()) return;
  // One bell for what arrived at once, not one for each pasted character.
  if (held_ && held_()) {
    keyboard_.Refuse();
    return;
  }
  for (const KeyEvent& event : events) {
    std::uint8_t flags = keyboard_.Flags();
    if (event.toggles_scroll_lock) {
      flags ^= kScrollLock;
    } else {
      // Each key replaces both Shift bits, so a key without Shift clears what the one before it
      // set.
      flags = static_cast<std::uint8_t>((flags & ~(kLeftShift | kRightShift)) | event.shift_flags);
      out.push_back(event.key);
    }
    keyboard_.SetFlags(flags);
  }
}

}  // namespace platform
