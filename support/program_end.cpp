#include "support/program_end.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "platform/platform.h"

namespace support {

namespace {

struct ChainEntry {
  ExitHandlerId id;
  ExitHandler handler;
};

// Newest handler at the back.
std::vector<ChainEntry>& Chain() {
  static std::vector<ChainEntry> chain;
  return chain;
}

ExitHandlerId next_id = 1;

std::function<void(int)>& EndHook() {
  static std::function<void(int)> hook;
  return hook;
}

}  // namespace

ExitHandlerId PushExitHandler(ExitHandler handler) {
  const ExitHandlerId id = next_id++;
  Chain().push_back({id, std::move(handler)});
  return id;
}

void RemoveExitHandler(ExitHandlerId id) {
  auto& chain = Chain();
  chain.erase(
      std::remove_if(chain.begin(), chain.end(), [id](const ChainEntry& e) { return e.id == id; }),
      chain.end());
}

// Each handler leaves the chain before it runs. A handler that ends the
// program (an error while halting is on) therefore comes back here through
// EndProgram and carries on with the handlers after it, never with itself
// or one that already ran, as the DOS run-time's exit chain did: the open
// tables still get closed, and the last exit code wins.
void RunExitHandlers() {
  auto& chain = Chain();
  while (!chain.empty()) {
    ExitHandler handler = std::move(chain.back().handler);
    chain.pop_back();
    if (handler) handler();
  }
}

int ExitCodeFor(int error) {
  const int low = error & 0xFF;
  return (low == 0 && error != 0) ? 255 : low;
}

void EndProgram(int code) {
  RunExitHandlers();
  platform::Current().Shutdown();
  std::fflush(nullptr);
  const int exit_code = ExitCodeFor(code);
  if (EndHook()) EndHook()(exit_code);
  std::exit(exit_code);
}

void SetEndProgramHook(std::function<void(int exit_code)> hook) {
  EndHook() = std::move(hook);
}

}  // namespace support
