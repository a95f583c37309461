// kambri: the photo and slide catalogue. Takes no arguments and works in
// the current directory.
#include <cstdio>
#include <string>

#include "app/startup.h"
#include "platform/terminal_platform.h"

int main() {
  std::string error;
  auto terminal = platform::TerminalPlatform::Open(error);
  if (!terminal) {
    std::fprintf(stderr, "kambri: %s\n", platform::Cp437ToUtf8(error).c_str());
    return 1;
  }
  platform::Install(terminal.get());
  app::RunCatalogue();
}
