#include "platform/keyboard.h"

#include <stdexcept>

namespace platform {

namespace {

// How long one wait for input lasts before the pump runs again.
constexpr int kPollMs = 10;

}  // namespace

void Keyboard::Fill(int timeout_ms) {
  if (source_ != nullptr) source_->Poll(timeout_ms, queue_);
}

void Keyboard::DropUntaken() {
  while (!text_input_ && !queue_.empty() && queue_.front().TextOnly()) {
    const bool typed = !queue_.front().pasted;
    queue_.pop_front();
    if (typed) Refuse();
  }
}

bool Keyboard::KeyPressed() {
  if (pending_scan_) return true;
  DropUntaken();
  if (queue_.empty()) {
    Fill(0);
    DropUntaken();
  }
  return !queue_.empty();
}

BiosKey Keyboard::ReadBiosKey() {
  DropUntaken();
  while (queue_.empty()) {
    if (pump_) pump_();
    DropUntaken();
    if (!queue_.empty()) break;
    // Without a source nothing can ever arrive; every backend sets one, so
    // waiting here would hang on a wiring fault.
    if (source_ == nullptr) throw std::logic_error("keyboard without a key source");
    Fill(kPollMs);
    DropUntaken();
  }
  const BiosKey key = queue_.front();
  queue_.pop_front();
  return key;
}

std::optional<BiosKey> Keyboard::PeekBiosKey() {
  DropUntaken();
  if (queue_.empty()) {
    Fill(0);
    DropUntaken();
  }
  if (queue_.empty()) return std::nullopt;
  return queue_.front();
}

std::uint8_t Keyboard::ReadKey() {
  if (pending_scan_) {
    const std::uint8_t scan = *pending_scan_;
    pending_scan_.reset();
    return scan;
  }
  const BiosKey key = ReadBiosKey();
  if (key.Extended()) pending_scan_ = key.scan;
  return key.ascii;
}

// Only keys already taken in are dropped: a test script's keys stand for
// keys typed later, after the program has flushed its type-ahead.
void Keyboard::FlushInput() {
  queue_.clear();
  pending_scan_.reset();
}

}  // namespace platform
