/*
 * Swaps fd 2 for a temporary file and later swaps it back and replays the file. Hold() stores its
 * two descriptors only after every step has worked, so held_fd_ >= 0 alone tells that a hold is in
 * force. CopyHeldOutput() stands outside the class because it needs nothing but a descriptor.
 */
#include "platform/stderr_hold.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace platform {

bool StderrHold::Hold() {
  if (held_fd_ >= 0) return true;
  const char* dir = std::getenv("TMPDIR");
  std::string name = (dir != nullptr && *dir != '\0') ? dir : "/tmp";
  name += "/kambri-stderr-XXXXXX";
  const int held = mkostemp(name.data(), O_CLOEXEC);
  if (held < 0) return false;
  // With its name gone, the file disappears as soon as its last descriptor closes, even after a
  // crash.
  unlink(name.c_str());
  const int original = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
  if (original < 0) {
    close(held);
    return false;
  }
  std::fflush(stderr);
  if (dup2(held, STDERR_FILENO) < 0) {
    close(held);
    close(original);
    return false;
  }
  held_fd_ = held;
  original_fd_ = original;
  return true;
}

void StderrHold::Release() {
  if (held_fd_ < 0) return;
  std::fflush(stderr);
  // fd 2 must be back before the copy, which writes to fd 2; otherwise the file would be appended
  // to itself.
  dup2(original_fd_, STDERR_FILENO);
  close(original_fd_);
  CopyHeldOutput(held_fd_);
  close(held_fd_);
  held_fd_ = -1;
  original_fd_ = -1;
}

void CopyHeldOutput(int held_fd) {
  if (lseek(held_fd, 0, SEEK_SET) < 0) return;
  char buffer[4096];
  for (;;) {
    const ssize_t got = read(held_fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return;
    for (ssize_t done = 0; done < got;) {
      const ssize_t put = write(STDERR_FILENO, buffer + done, static_cast<std::size_t>(got - done));
      if (put < 0 && errno == EINTR) continue;
      if (put <= 0) return;
      done += put;
    }
  }
}

}  // namespace platform
