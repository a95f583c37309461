/*
 * Splits signal work between handlers, which set flags or make an emergency restore, and the Take
 * functions, through which the pump collects the flags. Install() saves the earlier signal actions
 * and Uninstall() puts them back. Between Arm() and Disarm(), a fatal signal, a repeated
 * termination signal or a plain exit() resets the terminal and writes out the held stderr.
 * StopProcess() lends SIGTSTP its default action for the length of one stop.
 */
#include "platform/terminal_signals.h"

#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "platform/stderr_hold.h"

namespace platform::terminal_signals {
namespace {

constexpr int kTerminationSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};
constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int kNoteSignals[] = {SIGWINCH, SIGTSTP, SIGCONT};
// Holds the signals of the three lists above, 4 + 5 + 3 = 12. A signal added to one of them
// belongs here too, or Uninstall() would not restore its action.
constexpr int kHandledSignals[] = {SIGTERM, SIGHUP, SIGINT,  SIGQUIT,  SIGSEGV, SIGBUS,
                                   SIGFPE,  SIGILL, SIGABRT, SIGWINCH, SIGTSTP, SIGCONT};
constexpr std::size_t kSignalCount = std::size(kHandledSignals);

// Everything the handlers touch is set before Arm() and only read after.
struct EmergencyState {
  int tty_fd = -1;
  bool have_modes = false;
  termios modes{};
  char reset[512] = {};
  std::size_t reset_length = 0;
  int held_fd = -1;
  int original_fd = -1;
};
EmergencyState emergency;
// The handlers read emergency only while this is set, so it is set last and cleared first.
volatile std::sig_atomic_t armed = 0;

volatile std::sig_atomic_t termination = 0;
volatile std::sig_atomic_t termination_taken = 0;
volatile std::sig_atomic_t resized = 0;
volatile std::sig_atomic_t stop_requested = 0;
volatile std::sig_atomic_t continued = 0;

struct sigaction previous[kSignalCount];
bool installed = false;

void WriteAll(int fd, const char* bytes, std::size_t length) {
  while (length > 0) {
    const ssize_t put = write(fd, bytes, length);
    if (put <= 0) return;
    bytes += put;
    length -= static_cast<std::size_t>(put);
  }
}

void EmergencyRestore() {
  if (!armed) return;
  // Cleared before the work, so that a fault during the restore, or the exit handler after it,
  // does not start it again.
  armed = 0;
  if (emergency.tty_fd >= 0) {
    WriteAll(emergency.tty_fd, emergency.reset, emergency.reset_length);
    if (emergency.have_modes) tcsetattr(emergency.tty_fd, TCSANOW, &emergency.modes);
  }
  if (emergency.held_fd >= 0 && emergency.original_fd >= 0) {
    dup2(emergency.original_fd, STDERR_FILENO);
    CopyHeldOutput(emergency.held_fd);
  }
}

void OnTermination(int signal) {
  // A second termination signal means that the program has not ended after the first, so this one
  // ends it at once, with the shell's usual status: 130 for SIGINT (2), 143 for SIGTERM (15).
  if (termination != 0) {
    EmergencyRestore();
    _exit(128 + signal);
  }
  termination = signal;
}

void OnFatal(int signal) {
  EmergencyRestore();
  // With the default action back, raising the signal again ends the process by that signal, so the
  // parent sees the true cause.
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

void OnNote(int signal) {
  if (signal == SIGWINCH) resized = 1;
  if (signal == SIGTSTP) stop_requested = 1;
  if (signal == SIGCONT) continued = 1;
}

void Catch(int signal, void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  sigaction(signal, &action, nullptr);
}

bool Take(volatile std::sig_atomic_t& flag) {
  if (!flag) return false;
  // Cleared before the caller acts, so a signal that arrives during its work sets the flag anew.
  // Several signals before one call count as one.
  flag = 0;
  return true;
}

// A program that ends through exit() without Shutdown() still leaves a
// usable terminal.
void RestoreAtExit() {
  EmergencyRestore();
}

}  // namespace

void SaveTerminalModes(int tty_fd) {
  emergency.tty_fd = tty_fd;
  emergency.have_modes = tcgetattr(tty_fd, &emergency.modes) == 0;
}

void SetResetSequence(std::string_view bytes) {
  emergency.reset_length = std::min(bytes.size(), sizeof emergency.reset);
  std::memcpy(emergency.reset, bytes.data(), emergency.reset_length);
}

void SetHeldStderr(int held_fd, int original_fd) {
  emergency.held_fd = held_fd;
  emergency.original_fd = original_fd;
}

void Arm() {
  // The static registers the exit handler once per process, however often Arm() runs; while
  // disarmed, the handler does nothing.
  static const bool registered = std::atexit(RestoreAtExit) == 0;
  (void)registered;
  armed = 1;
}

void Disarm() {
  armed = 0;
  emergency = EmergencyState{};
}

void Install() {
  // A second call would save this module's own handlers as the earlier ones.
  if (installed) return;
  for (std::size_t i = 0; i < kSignalCount; ++i)
    sigaction(kHandledSignals[i], nullptr, &previous[i]);
  termination = 0;
  termination_taken = 0;
  // No SA_RESTART: a signal interrupts the key wait, so the pump runs at
  // once.
  for (int signal : kTerminationSignals) Catch(signal, OnTermination, 0);
  // SA_NODEFER leaves the signal unblocked in its handler, so the raise in OnFatal() takes effect
  // at once.
  for (int signal : kFatalSignals) Catch(signal, OnFatal, SA_RESETHAND | SA_NODEFER);
  for (int signal : kNoteSignals) Catch(signal, OnNote, 0);
  installed = true;
}

void Uninstall() {
  if (!installed) return;
  for (std::size_t i = 0; i < kSignalCount; ++i)
    sigaction(kHandledSignals[i], &previous[i], nullptr);
  installed = false;
}

int TakeTermination() {
  if (termination == 0 || termination_taken) return 0;
  // Reports the request once but leaves termination set, so that the next signal takes the
  // immediate exit in OnTermination().
  termination_taken = 1;
  return termination;
}

void NoteTermination(int signal) {
  // The first reason wins: a hangup found after SIGTERM does not replace it.
  if (termination == 0) termination = signal;
}

bool TakeResize() {
  return Take(resized);
}
bool TakeStop() {
  return Take(stop_requested);
}
bool TakeContinue() {
  return Take(continued);
}

void StopProcess() {
  // SIGTSTP must be at its default action to stop the process, and unblocked, or the raise would
  // only leave it pending. The raise returns when the process continues, and then the noting
  // handler goes back in.
  Catch(SIGTSTP, SIG_DFL, 0);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &stop, nullptr);
  std::raise(SIGTSTP);
  Catch(SIGTSTP, OnNote, 0);
}

}  // namespace platform::terminal_signals
