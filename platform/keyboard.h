// The keyboard with BIOS semantics. A key is the BIOS pair (ASCII byte,
// scan code): a typed character has its byte in `ascii`; an extended key
// (arrows, function keys, Alt-letters) has ascii 0 and its scan code.
// ReadKey() delivers the DOS character stream: the byte of a typed key, or
// 0 followed by the scan code on the next call.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>

namespace platform {

struct BiosKey {
  std::uint8_t ascii = 0;
  std::uint8_t scan = 0;
  bool Extended() const { return ascii == 0; }
  friend bool operator==(const BiosKey&, const BiosKey&) = default;
};

// Bits of the BIOS keyboard flags byte (0040h:0017h) that the system reads.
enum ShiftFlag : std::uint8_t {
  kRightShift = 0x01,
  kLeftShift = 0x02,
  kCtrl = 0x04,
  kAlt = 0x08,
  kScrollLock = 0x10,
  kNumLock = 0x20,
  kCapsLock = 0x40,
  kInsertLock = 0x80,
};

// Where keys come from: the terminal decoder or a test script. Poll waits
// at most timeout_ms for input and appends the keys decoded.
class KeySource {
 public:
  virtual ~KeySource() = default;
  virtual void Poll(int timeout_ms, std::deque<BiosKey>& out) = 0;
};

class Keyboard {
 public:
  void SetSource(KeySource* source) { source_ = source; }
  // Periodic work run between polls while waiting (the platform's pump).
  void SetPump(std::function<void()> pump) { pump_ = std::move(pump); }

  // A key is waiting (looks for new input without waiting).
  bool KeyPressed();
  // The next key, waiting for one; the periodic pump runs while waiting.
  BiosKey ReadBiosKey();
  // The next key without removing it, if one is waiting.
  std::optional<BiosKey> PeekBiosKey();
  // DOS character stream: ASCII byte, or 0 and then the scan code.
  std::uint8_t ReadKey();
  // Drops every waiting key (and a pending scan code).
  void FlushInput();

  // The BIOS keyboard flags. Terminals report no shift state; the backend
  // keeps what it can infer (modifiers of the last key, a toggle key for
  // Scroll Lock) and tests set it directly.
  std::uint8_t Flags() const { return flags_; }
  void SetFlags(std::uint8_t flags) { flags_ = flags; }
  // The BIOS reports an enhanced (101/102-key) keyboard.
  bool Enhanced() const { return true; }

  // Direct entry for backends and tests.
  void Push(BiosKey key) { queue_.push_back(key); }

 private:
  void Fill(int timeout_ms);

  KeySource* source_ = nullptr;
  std::function<void()> pump_;
  std::deque<BiosKey> queue_;
  std::optional<std::uint8_t> pending_scan_;
  std::uint8_t flags_ = kNumLock;
};

}  // namespace platform
