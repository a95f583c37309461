// Keys given as a person gives them: each key waits until the screen
// shows its prompt (UTF-8 text on any row; an empty prompt: at once), and
// after every key the next look at the keyboard finds none. Work that
// looks for a key between its steps (the report writer's pause check)
// therefore never takes a key meant for a later prompt, and a key whose
// prompt never comes fails the test by naming the prompt. The screen is
// kept as it was when each key was taken.
#pragma once

#include <cstddef>
#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/memory_platform.h"

namespace app_test {

class PromptedKeys : public platform::KeySource {
 public:
  explicit PromptedKeys(platform::MemoryPlatform& platform) : platform_(platform) {
    platform_.keyboard().SetSource(this);
  }
  ~PromptedKeys() override { platform_.keyboard().SetSource(&platform_.keys()); }
  PromptedKeys(const PromptedKeys&) = delete;
  PromptedKeys& operator=(const PromptedKeys&) = delete;

  // The key, once the screen shows prompt.
  PromptedKeys& At(const std::string& prompt, platform::BiosKey key) {
    steps_.push_back({prompt, key});
    return *this;
  }
  PromptedKeys& At(const std::string& prompt, char ascii) {
    return At(prompt, platform::BiosKey{static_cast<std::uint8_t>(ascii), 0});
  }
  // Typed text (printable CP437 bytes), its first key once the screen
  // shows prompt.
  PromptedKeys& Typed(const std::string& prompt, const std::string& cp437) {
    for (std::size_t i = 0; i < cp437.size(); ++i) At(i == 0 ? prompt : "", cp437[i]);
    return *this;
  }

  bool Empty() const { return steps_.empty(); }
  std::size_t Taken() const { return screens_.size(); }
  // The screen rows, one text, when the n-th key (0-based) was taken.
  const std::string& ScreenAt(std::size_t n) const { return screens_.at(n); }

  void Poll(int timeout_ms, std::deque<platform::BiosKey>& out) override {
    const auto waited = static_cast<std::uint64_t>(timeout_ms > 0 ? timeout_ms : 1);
    platform_.fake_clock().Advance(waited);
    if (paused_) {
      paused_ = false;
      return;
    }
    if (steps_.empty() || !Shows(steps_.front().prompt)) {
      starved_ms_ += waited;
      if (starved_ms_ >= kStarvedLimitMs) {
        throw std::runtime_error(steps_.empty() ? "a wait for a key after the last one"
                                                : "never shown: " + steps_.front().prompt);
      }
      return;
    }
    screens_.push_back(Screen());
    out.push_back(steps_.front().key);
    steps_.pop_front();
    starved_ms_ = 0;
    paused_ = true;
  }

 private:
  struct Step {
    std::string prompt;
    platform::BiosKey key;
  };
  // Fake time without a key before a wait counts as hung.
  static constexpr std::uint64_t kStarvedLimitMs = 120 * 1000;

  std::string Screen() const {
    std::string text;
    for (int row = 0; row < platform_.video().Rows(); ++row) text += platform_.TextRow(row) + "\n";
    return text;
  }
  bool Shows(const std::string& utf8) const {
    return utf8.empty() || Screen().find(utf8) != std::string::npos;
  }

  platform::MemoryPlatform& platform_;
  std::deque<Step> steps_;
  std::vector<std::string> screens_;
  std::uint64_t starved_ms_ = 0;
  bool paused_ = false;
};

}  // namespace app_test
