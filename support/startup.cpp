#include "support/support.h"

#include "platform/platform.h"

namespace support {

namespace {

// Exit code of a program ended by a signal, as shells report it.
constexpr int kSignalExitBase = 128;

}  // namespace

void StartErrorServices() {
  ErrorResult = 0;
  ErrorContext.clear();
  HaltOnError = true;
  WaitAfterError = false;
  UserErrorProc = nullptr;
  IdleProc = nullptr;
  DetectCountry();
  platform::Current().SetTerminationHandler(
      [](int signal) { EndProgram(kSignalExitBase + signal); });
}

void StartDates() {
  SyncBiosClock();
}

}  // namespace support
