// The platform layer: the only code that talks to the operating system and
// the terminal. Every DOS and BIOS service the system uses has its stand-in
// here. The platform never prints and never exits; it returns DOS error
// numbers. Subsystems reach it through Current(), which app/main.cpp (the
// terminal backend) or a test fixture (the memory backend) installs.
#pragma once

#include <functional>
#include <memory>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/devices.h"
#include "platform/files.h"
#include "platform/heap.h"
#include "platform/keyboard.h"
#include "platform/video.h"

namespace platform {

class Platform {
 public:
  virtual ~Platform() = default;

  Video& video() { return video_; }
  const Video& video() const { return video_; }
  Keyboard& keyboard() { return keyboard_; }
  Console& console() { return console_; }
  HeapBudget& heap() { return heap_; }
  Timer& timer() { return timer_; }
  FileSystem& files() { return *files_; }
  Clock& clock() { return *clock_; }
  Printers& printers() { return *printers_; }
  Speaker& speaker() { return *speaker_; }
  Environment& environment() { return *environment_; }

  // Periodic work, run from key waits and busy-indicator steps: due timer
  // ticks, a throttled screen flush, and pending termination requests.
  virtual void Pump();
  // Sleeps ms milliseconds after showing the screen.
  void Delay(int ms);

  // Called from Pump() (never from a signal handler) when SIGTERM, SIGHUP,
  // SIGINT or SIGQUIT arrived; the support layer installs the end of the
  // program here (end-of-program handlers, then Shutdown and exit).
  using TerminationHandler = std::function<void(int signal)>;
  void SetTerminationHandler(TerminationHandler handler) { on_terminate_ = std::move(handler); }

  // Gives the terminal back (normal screen, cooked mode, cursor) and writes
  // out what was held back from stderr. Safe to call more than once.
  virtual void Shutdown() {}

 protected:
  Platform(std::unique_ptr<FileSystem> files, std::unique_ptr<Clock> clock,
           std::unique_ptr<Printers> printers, std::unique_ptr<Speaker> speaker,
           std::unique_ptr<Environment> environment, int rows = 25);

  void RequestTermination(int signal) { pending_signal_ = signal; }
  void HandlePendingTermination();

 private:
  std::unique_ptr<FileSystem> files_;
  std::unique_ptr<Clock> clock_;
  std::unique_ptr<Printers> printers_;
  std::unique_ptr<Speaker> speaker_;
  std::unique_ptr<Environment> environment_;
  Video video_;
  Keyboard keyboard_;
  Console console_;
  HeapBudget heap_;
  Timer timer_;
  TerminationHandler on_terminate_;
  volatile int pending_signal_ = 0;
};

// The installed platform. Using it before Install() is a programming error.
Platform& Current();
// Installs the platform (nullptr uninstalls); returns the previous one.
Platform* Install(Platform* platform);

}  // namespace platform
