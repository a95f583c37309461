/*
 * Opens /dev/tty as a curses screen, connects a renderer and a key source to the platform's video
 * and keyboard, and undoes this on shutdown. Open() works in stages: descriptors, saved modes and
 * signal handlers, curses, the data for an emergency restore, and last the objects that draw and
 * read. Impl owns the terminal's state and hands the host services to the base class. Pump() then
 * turns the signals that the handlers noted into stops, repaints and termination requests.
 * Shutdown() cuts off renderer, keys and speaker before it closes the terminal they use.
 */
#include "platform/terminal_platform.h"

#include <fcntl.h>
#include <langinfo.h>
#include <ncurses.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>

#include "platform/stderr_hold.h"
#include "platform/terminal_keys.h"
#include "platform/terminal_renderer.h"
#include "platform/terminal_signals.h"
#include "platform/terminal_type.h"

namespace platform {
namespace {

constexpr int kDefaultEscDelayMs = 25;

// Bracketed paste mode: the terminal marks pasted text, so that it is
// never taken for typed keys.
constexpr std::string_view kPasteModeOn = "\x1B[?2004h";
constexpr std::string_view kPasteModeOff = "\x1B[?2004l";

// A tone is one terminal bell; there is nothing to stop.
class TerminalSpeaker : public Speaker {
 public:
  void Sound(int /*hz*/) override {
    // Once Shutdown() has cleared the flag, beep() is no longer called, as its curses screen is
    // gone.
    if (active) beep();
  }
  void NoSound() override {}
  bool active = true;
};

std::string_view Variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::string_view(value) : std::string_view();
}

// A decimal number from the environment; nothing when unset or not a
// number.
std::optional<unsigned long long> NumberVariable(const char* name) {
  const std::string_view text = Variable(name);
  unsigned long long value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size()) {
    return std::nullopt;
  }
  return value;
}

// ESCDELAY=100 gives 100 ms; unset, "25ms" or 20000 all give the default of 25.
int EscDelayMs() {
  const auto ms = NumberVariable("ESCDELAY");
  return ms && *ms <= 10000 ? static_cast<int>(*ms) : kDefaultEscDelayMs;
}

// The wide-character curses needs a UTF-8 character type; the numeric
// conventions stay "C", so no number is ever formatted with a decimal comma.
void SetUpLocale() {
  std::setlocale(LC_ALL, "");
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
  std::setlocale(LC_NUMERIC, "C");
}

void AppendCapability(std::string& out, const char* name) {
  const char* value = tigetstr(name);
  // tigetstr returns null for a capability the terminal lacks and -1 for a name that is not a
  // string capability; both add nothing.
  if (value != nullptr && value != reinterpret_cast<const char*>(-1)) out += value;
}

// Bytes for the terminal outside curses' own output (which is flushed).
void WriteToTerminal(int tty_fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t put = write(tty_fd, bytes.data(), bytes.size());
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(put));
  }
}

// What the emergency restore writes: paste mode off, plain attributes,
// normal cursor, keypad off, normal screen.
std::string ResetSequence() {
  std::string bytes(kPasteModeOff);
  AppendCapability(bytes, "sgr0");
  AppendCapability(bytes, "cnorm");
  AppendCapability(bytes, "rmkx");
  AppendCapability(bytes, "rmcup");
  return bytes;
}

void TerminalSize(int tty_fd, int& rows, int& columns) {
  winsize size{};
  // Some terminals report a size of 0 x 0; the size curses worked out then serves instead.
  if (ioctl(tty_fd, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    rows = size.ws_row;
    columns = size.ws_col;
  } else {
    rows = LINES;
    columns = COLS;
  }
}

}  // namespace

struct TerminalPlatform::Impl {
  // Handed to the Platform base on construction.
  std::unique_ptr<FileSystem> files;
  std::unique_ptr<Clock> clock;
  std::unique_ptr<Printers> printers;
  std::unique_ptr<Speaker> speaker;
  std::unique_ptr<Environment> environment;

  int tty_fd = -1;
  FILE* output = nullptr;
  FILE* input = nullptr;
  SCREEN* screen = nullptr;
  int esc_delay_ms = kDefaultEscDelayMs;
  // Points into the speaker that the base class owns after construction, so that Shutdown() can
  // still silence it.
  TerminalSpeaker* terminal_speaker = nullptr;
  std::unique_ptr<TerminalRenderer> renderer;
  std::unique_ptr<TerminalKeySource> keys;
  StderrHold stderr_hold;
  bool open = false;

  // Bracketed paste on or off; curses knows nothing of it, so what it
  // holds back goes out first.
  void SetPasteMode(bool on) {
    if (output == nullptr) return;
    std::fflush(output);
    WriteToTerminal(tty_fd, on ? kPasteModeOn : kPasteModeOff);
  }

  // Also cleans up after a failed Open(), when there may be no screen or only one stream. Paste
  // mode goes off while the output stream is still open, and endwin() runs before the screen is
  // deleted. Closing the output stream closes tty_fd too, so the number is only forgotten here.
  void CloseTerminal() {
    if (screen != nullptr) {
      SetPasteMode(false);
      endwin();
      delscreen(screen);
      screen = nullptr;
    }
    if (output != nullptr) std::fclose(output);
    if (input != nullptr) std::fclose(input);
    output = nullptr;
    input = nullptr;
    tty_fd = -1;
  }

  void RepaintAll(const Video& video) {
    int rows = 0;
    int columns = 0;
    TerminalSize(tty_fd, rows, columns);
    renderer->Resize(video, rows, columns);
  }
};

// Every failure before the TerminalPlatform exists closes what was opened, sets a CP437 error text
// and returns null.
std::unique_ptr<TerminalPlatform> TerminalPlatform::Open(std::string& error) {
  SetUpLocale();
  auto impl = std::make_unique<Impl>();
  impl->tty_fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (impl->tty_fd < 0) {
    error = "Kein Terminal: /dev/tty lässt sich nicht öffnen."_cp437;
    return nullptr;
  }
  // Each stream gets a descriptor of its own, because fclose() closes the one it holds and a
  // shared one would be closed twice.
  const int input_fd = fcntl(impl->tty_fd, F_DUPFD_CLOEXEC, 3);
  impl->output = fdopen(impl->tty_fd, "w");
  // A failed fdopen() leaves the descriptor open, and CloseTerminal() closes only streams.
  if (impl->output == nullptr) close(impl->tty_fd);
  impl->input = input_fd >= 0 ? fdopen(input_fd, "r") : nullptr;
  if (impl->input == nullptr && input_fd >= 0) close(input_fd);
  if (impl->output == nullptr || impl->input == nullptr) {
    impl->CloseTerminal();
    error = "Kein Terminal: /dev/tty lässt sich nicht öffnen."_cp437;
    return nullptr;
  }
  // Must come before newterm() and raw(), so that the saved modes are the user's and not the
  // program's.
  terminal_signals::SaveTerminalModes(impl->tty_fd);
  // Before curses starts, so that it installs no handlers of its own.
  terminal_signals::Install();

  if (TerminalTypeKnown(impl->tty_fd)) {
    impl->screen = newterm(nullptr, impl->output, impl->input);
  }
  if (impl->screen == nullptr) {
    terminal_signals::Uninstall();
    impl->CloseTerminal();
    const std::string_view term = Variable("TERM");
    error = "Unbekannter Terminaltyp: "_cp437 +
            std::string(term.empty() ? std::string_view("(kein TERM)") : term) + ".";
    return nullptr;
  }
  set_term(impl->screen);
  raw();
  noecho();
  nonl();
  meta(stdscr, TRUE);
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  // Curses would otherwise cut a refresh short when typed input is waiting; the key source reads
  // that input, not curses.
  typeahead(-1);
  leaveok(stdscr, FALSE);
  scrollok(stdscr, FALSE);
  impl->esc_delay_ms = EscDelayMs();
  set_escdelay(impl->esc_delay_ms);
  const ColourDepth depth = TerminalRenderer::StartColours();

  // Needs newterm() to have succeeded, since the capabilities come from the terminal description
  // it loads.
  terminal_signals::SetResetSequence(ResetSequence());
  if (impl->stderr_hold.Hold()) {
    terminal_signals::SetHeldStderr(impl->stderr_hold.held_fd(), impl->stderr_hold.original_fd());
  }
  // Comes after the modes, reset bytes and stderr descriptors are stored, as a handler may use
  // them from here on.
  terminal_signals::Arm();

  impl->files = MakeHostFileSystem();
  impl->clock = MakeHostClock();
  impl->printers = MakeHostPrinters();
  auto speaker = std::make_unique<TerminalSpeaker>();
  impl->terminal_speaker = speaker.get();
  impl->speaker = std::move(speaker);
  impl->environment = MakeHostEnvironment();
  impl->renderer = std::make_unique<TerminalRenderer>(depth);
  impl->open = true;

  std::unique_ptr<TerminalPlatform> terminal(new TerminalPlatform(std::move(impl)));
  // The local impl is empty after the move, so the rest of the setup reaches the state through the
  // new object.
  Impl& state = *terminal->impl_;
  if (const auto kib = NumberVariable("KAMBRI_HEAP")) {
    // The variable counts KiB: 640 gives 655360 bytes. The cap is applied before the
    // multiplication, so that a huge number cannot wrap round to a small limit.
    constexpr unsigned long long kMaxKib = ~std::size_t{0} / 1024;
    terminal->heap().SetLimit(static_cast<std::size_t>(std::min(*kib, kMaxKib) * 1024));
  }
  terminal->video().SetMode(depth == ColourDepth::kMono ? 7 : 3);
  terminal->video().SetRenderer(state.renderer.get());
  state.keys =
      std::make_unique<TerminalKeySource>(state.tty_fd, state.esc_delay_ms, terminal->keyboard());
  TerminalRenderer* renderer = state.renderer.get();
  // Ties the two objects together: while the size notice shows, the key source drops its input.
  state.keys->SetHold([renderer] { return renderer->TooSmall(); });
  terminal->keyboard().SetSource(state.keys.get());
  // The first paint also measures the terminal, so a window that is too small gets the notice from
  // the start.
  state.RepaintAll(terminal->video());
  state.SetPasteMode(true);
  return terminal;
}

// The base class is constructed first and takes the five services out of impl; only then does
// impl_ take over the rest, with those five pointers null.
TerminalPlatform::TerminalPlatform(std::unique_ptr<Impl> impl)
    : Platform(std::move(impl->files), std::move(impl->clock), std::move(impl->printers),
               std::move(impl->speaker), std::move(impl->environment)),
      impl_(std::move(impl)) {}

TerminalPlatform::~TerminalPlatform() {
  Shutdown();
  // Impl, and the key source in it, is destroyed before the base class that holds the keyboard, so
  // the keyboard must let go of the source first.
  keyboard().SetSource(nullptr);
}

// Signal handlers only set flags; the work happens here, outside signal context. A stop restores
// the terminal, sleeps inside StopProcess() and then takes the same path as a SIGCONT from
// elsewhere.
void TerminalPlatform::Pump() {
  Impl& state = *impl_;
  if (state.open) {
    bool resumed = terminal_signals::TakeContinue();
    if (terminal_signals::TakeStop()) {
      state.SetPasteMode(false);
      endwin();
      terminal_signals::StopProcess();
      // Also when the stop was discarded (an orphaned process group).
      resumed = true;
    }
    // After a stop (ours or anyone's) the terminal may hold anything:
    // re-enter the program's modes and repaint everything.
    if (terminal_signals::TakeContinue()) resumed = true;
    if (resumed) {
      // After a stop that the program did not see coming, curses still believes its screen is up.
      // endwin() makes the refresh in RepaintAll() set the program's modes again.
      if (!isendwin()) endwin();
      // RepaintAll() measures the size anyway, so a resize noted during the stop needs no second
      // repaint.
      terminal_signals::TakeResize();
      state.RepaintAll(video());
      state.SetPasteMode(true);
    } else if (terminal_signals::TakeResize()) {
      state.RepaintAll(video());
    }
  }
  // Stands outside the open check, so a termination signal is passed on after Shutdown() too.
  if (const int signal = terminal_signals::TakeTermination()) RequestTermination(signal);
  Platform::Pump();
}

void TerminalPlatform::Shutdown() {
  Impl& state = *impl_;
  if (!state.open) return;
  // Cleared first, so that a second call, such as the destructor's, returns at once.
  state.open = false;
  video().SetRenderer(nullptr);
  state.renderer->Deactivate();
  state.keys->Close();
  state.terminal_speaker->active = false;
  state.CloseTerminal();
  // Forgets the stderr descriptors before Release() closes them, so no handler uses stale numbers.
  terminal_signals::Disarm();
  terminal_signals::Uninstall();
  state.stderr_hold.Release();
}

}  // namespace platform
