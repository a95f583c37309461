// Holds back what the process writes to stderr while the screen is in use:
// fd 2 goes to an unlinked temporary file, and Release() puts fd 2 back and
// copies the held bytes to it, so messages neither tear the screen nor get
// lost.
#pragma once

namespace platform {

class StderrHold {
 public:
  StderrHold() = default;
  ~StderrHold() { Release(); }
  StderrHold(const StderrHold&) = delete;
  StderrHold& operator=(const StderrHold&) = delete;

  // False when no temporary file could be made; stderr then stays as it is.
  bool Hold();
  // Idempotent.
  void Release();

  // The file that takes the output and the original stderr (-1 while not
  // holding), for the emergency restore of a crash.
  int held_fd() const { return held_fd_; }
  int original_fd() const { return original_fd_; }

 private:
  int held_fd_ = -1;
  int original_fd_ = -1;
};

// Copies what is held in held_fd (from its start) to fd 2. Only
// async-signal-safe calls, so a crash handler can use it.
void CopyHeldOutput(int held_fd);

}  // namespace platform
