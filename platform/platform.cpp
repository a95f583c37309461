#include "platform/platform.h"

#include <stdexcept>
#include <utility>

namespace platform {

namespace {

Platform* installed = nullptr;

// The pitch of the bell for refused input (the form bell's, too).
constexpr int kRefusedInputHz = 550;

}  // namespace

Platform::Platform(std::unique_ptr<FileSystem> files, std::unique_ptr<Clock> clock,
                   std::unique_ptr<Printers> printers, std::unique_ptr<Speaker> speaker,
                   std::unique_ptr<Environment> environment, int rows)
    : files_(std::move(files)),
      clock_(std::move(clock)),
      printers_(std::move(printers)),
      speaker_(std::move(speaker)),
      environment_(std::move(environment)),
      video_(rows),
      console_(video_, speaker_.get()),
      timer_(*clock_) {
  console_.ResetWindow();
  keyboard_.SetPump([this] { Pump(); });
  keyboard_.SetBell([this] {
    speaker_->Sound(kRefusedInputHz);
    speaker_->NoSound();
  });
  // Starts the tick count here, so the first pump replays no ticks from
  // before the platform existed.
  timer_.RunDueTicks();
}

void Platform::Pump() {
  timer_.RunDueTicks();
  video_.FlushIfDue(clock_->MonotonicMs());
  HandlePendingTermination();
}

void Platform::Delay(int ms) {
  video_.Flush();
  if (ms > 0) clock_->Sleep(ms);
}

// A request stays pending until someone can handle it, so a signal that
// arrives before the support layer has installed its handler is not lost.
void Platform::HandlePendingTermination() {
  const int signal = pending_signal_;
  if (signal == 0 || !on_terminate_) return;
  pending_signal_ = 0;
  on_terminate_(signal);
}

Platform& Current() {
  if (installed == nullptr) throw std::logic_error("no platform installed");
  return *installed;
}

Platform* Install(Platform* platform) {
  return std::exchange(installed, platform);
}

}  // namespace platform
