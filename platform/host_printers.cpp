#include <fcntl.h>
#include <linux/lp.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/devices.h"
#include "platform/files.h"

namespace platform {

namespace {

constexpr std::uint8_t kReady = kPrinterNotBusy | kPrinterSelected;
// A destination that cannot be opened or written: I/O error, not selected.
constexpr std::uint8_t kUnavailable = kPrinterIoError;

// The parallel port's status register has the error and acknowledge lines
// active-low, the BIOS status byte reports them active-high; the low three
// bits are reserved in the register and belong to the BIOS (timeout).
std::uint8_t BiosStatusFromRegister(int reg) {
  return static_cast<std::uint8_t>((reg ^ 0x48) & 0xF8);
}

std::vector<std::string> SplitOnBlanks(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  for (const char c : text) {
    if (c == ' ' || c == '\t') {
      if (!word.empty()) words.push_back(std::move(word));
      word.clear();
    } else {
      word.push_back(c);
    }
  }
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

// Writes all bytes; a reader that has gone away is EPIPE, not SIGPIPE.
bool WriteAll(int fd, const void* data, std::size_t size) {
  sigset_t pipe_signal, previous;
  sigemptyset(&pipe_signal);
  sigaddset(&pipe_signal, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipe_signal, &previous);
  sigset_t pending;
  sigpending(&pending);
  const bool was_pending = sigismember(&pending, SIGPIPE) == 1;

  const auto* bytes = static_cast<const char*>(data);
  std::size_t done = 0;
  bool ok = true;
  while (done < size) {
    const ssize_t n = write(fd, bytes + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = false;
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  if (!ok && errno == EPIPE && !was_pending) {
    const timespec no_wait{0, 0};
    sigtimedwait(&pipe_signal, nullptr, &no_wait);
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  return ok;
}

// What a text-mode port passes on of a text byte: the UTF-8 form of a
// printable character, line end, carriage return, tab and form feed as
// they are; other control bytes are dropped.
std::string TextModeBytes(std::uint8_t byte) {
  switch (byte) {
    case '\n':
    case '\r':
    case '\t':
    case '\f':
      return std::string(1, static_cast<char>(byte));
    default:
      if (byte < 0x20 || byte == 0x7F) return {};
      return Cp437ToUtf8(std::string(1, static_cast<char>(byte)));
  }
}

class HostPrinters : public Printers {
 public:
  ~HostPrinters() override {
    for (auto& port : ports_) Release(port);
  }

  std::uint8_t Status(int port) override {
    if (port < 0 || port > 3) return kUnavailable;
    Port& p = Ensure(port);
    if (p.fd < 0) return kUnavailable;
    if (p.parallel) {
      int reg = 0;
      if (ioctl(p.fd, LPGETSTATUS, &reg) != 0) return kUnavailable;
      return BiosStatusFromRegister(reg);
    }
    return kReady;
  }

  std::uint8_t Print(int port, std::uint8_t byte) override {
    if (port < 0 || port > 3) return kUnavailable;
    Port& p = Ensure(port);
    if (p.fd < 0) return kUnavailable;
    if (p.text) {
      const std::string bytes = TextModeBytes(byte);
      if (!bytes.empty() && !WriteAll(p.fd, bytes.data(), bytes.size())) {
        return kUnavailable | kPrinterTimeout;
      }
    } else if (!WriteAll(p.fd, &byte, 1)) {
      return kUnavailable | kPrinterTimeout;
    }
    return Status(port);
  }

  std::uint8_t PrintControl(int port, std::uint8_t byte) override {
    if (port < 0 || port > 3) return kUnavailable;
    Port& p = Ensure(port);
    if (p.fd < 0 || !p.text) return Print(port, byte);
    return Status(port);
  }

  bool TextMode(int port) override {
    if (port < 0 || port > 3) return false;
    return Ensure(port).text;
  }

  int Close(int port) override {
    if (port < 0 || port > 3) return dos::kInvalidHandle;
    const int result = Release(ports_[port]);
    ports_[port].opened = false;
    return result;
  }

  // Like the BIOS reset of the printer: a destination that could not be
  // opened is tried again.
  std::uint8_t Initialize(int port) override {
    if (port < 0 || port > 3) return kUnavailable;
    if (ports_[port].opened && ports_[port].fd < 0) ports_[port].opened = false;
    return Status(port);
  }

 private:
  struct Port {
    bool opened = false;
    int fd = -1;
    bool parallel = false;  // answers LPGETSTATUS
    bool text = false;      // a command in text mode
    pid_t child = -1;
  };

  Port& Ensure(int port) {
    Port& p = ports_[port];
    if (!p.opened) {
      p.opened = true;
      Open(port, p);
    }
    return p;
  }

  static void Open(int port, Port& p) {
    const std::string variable = "KAMBRI_LPT" + std::to_string(port + 1);
    const char* value = std::getenv(variable.c_str());
    const std::string destination =
        value != nullptr && *value != '\0' ? value : "LPT" + std::to_string(port + 1) + ".PRN";
    if (destination.front() == '|') {
      const char* mode = std::getenv((variable + "_MODE").c_str());
      p.text = mode != nullptr && std::string(mode) == "text";
      StartCommand(destination.substr(1), p);
      return;
    }
    struct stat st {};
    if (stat(destination.c_str(), &st) == 0 && S_ISCHR(st.st_mode)) {
      // Not waiting in open() for a printer that is switched off.
      p.fd = open(destination.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
      if (p.fd < 0) return;
      fcntl(p.fd, F_SETFL, fcntl(p.fd, F_GETFL) & ~O_NONBLOCK);
      int reg = 0;
      p.parallel = ioctl(p.fd, LPGETSTATUS, &reg) == 0;
      return;
    }
    p.fd = open(destination.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
  }

  // Runs the command without a shell, its standard input fed by a pipe and
  // its output discarded (it must not draw over the screen). A command that
  // cannot be started leaves the port unavailable.
  static void StartCommand(const std::string& command, Port& p) {
    const std::vector<std::string> words = SplitOnBlanks(command);
    if (words.empty()) return;
    std::vector<char*> argv;
    for (const auto& word : words) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);

    int data[2];
    int exec_report[2];
    if (pipe2(data, O_CLOEXEC) != 0) return;
    if (pipe2(exec_report, O_CLOEXEC) != 0) {
      close(data[0]);
      close(data[1]);
      return;
    }
    const pid_t child = fork();
    if (child == 0) {
      dup2(data[0], STDIN_FILENO);
      const int null = open("/dev/null", O_WRONLY);
      if (null >= 0) {
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
      }
      execvp(argv[0], argv.data());
      const int err = errno;
      [[maybe_unused]] const ssize_t reported = write(exec_report[1], &err, sizeof err);
      _exit(127);
    }
    close(data[0]);
    close(exec_report[1]);
    if (child < 0) {
      close(data[1]);
      close(exec_report[0]);
      return;
    }
    int err = 0;
    ssize_t n;
    while ((n = read(exec_report[0], &err, sizeof err)) < 0 && errno == EINTR) {
    }
    close(exec_report[0]);
    if (n > 0) {
      close(data[1]);
      waitpid(child, nullptr, 0);
      return;
    }
    p.fd = data[1];
    p.child = child;
  }

  // Closes the destination; a close that fails (a full disk found by the
  // file system only now) or a command that does not exit with 0 is a
  // write failure.
  static int Release(Port& p) {
    int result = dos::kOk;
    if (p.fd >= 0 && close(p.fd) != 0) result = DosErrorFromErrno(errno);
    p.fd = -1;
    if (p.child > 0) {
      int status = 0;
      pid_t waited;
      while ((waited = waitpid(p.child, &status, 0)) < 0 && errno == EINTR) {
      }
      const bool succeeded = waited == p.child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
      if (!succeeded && result == dos::kOk) result = dos::kDeviceWriteFault;
    }
    p.child = -1;
    p.text = false;
    p.parallel = false;
    return result;
  }

  Port ports_[4];
};

}  // namespace

std::unique_ptr<Printers> MakeHostPrinters() {
  return std::make_unique<HostPrinters>();
}

}  // namespace platform
