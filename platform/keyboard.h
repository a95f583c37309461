// The keyboard with BIOS semantics. A key is the BIOS pair (ASCII byte,
// scan code): a typed character has its byte in `ascii`; an extended key
// (arrows, function keys, Alt-letters) has ascii 0 and its scan code.
// ReadKey() delivers the DOS character stream: the byte of a typed key, or
// 0 followed by the scan code on the next call.
//
// A terminal also delivers text that is no key: characters whose code page
// 437 code is a control code (typing "←" must not act as Esc), characters
// the code page lacks, and pasted text. Such keys carry a mark, and only a
// reader that takes text (a GET field, the editor) ever receives them; for
// every other reader the keyboard drops them, so no reader of keys can
// mistake them for a key.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>

namespace platform {

// What a typed character is when it is no key of its own.
enum class KeyText : std::uint8_t {
  kKey,      // a key, or a typed character that is printable (both at once)
  kGlyph,    // a character whose code is a control code: ascii 01h-1Fh or 7Fh
  kForeign,  // a character the code page lacks: ascii 0
};

struct BiosKey {
  std::uint8_t ascii = 0;
  std::uint8_t scan = 0;
  KeyText text = KeyText::kKey;
  // Part of pasted text; paste_start marks the first key of each paste. A
  // pasted line end is Enter, every other pasted key is a character.
  bool pasted = false;
  bool paste_start = false;
  bool Extended() const { return ascii == 0 && text == KeyText::kKey; }
  // Only a reader of text receives this key.
  bool TextOnly() const { return pasted || text != KeyText::kKey; }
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
  // The bell for input that is refused before any reader sees it.
  void SetBell(std::function<void()> bell) { bell_ = std::move(bell); }
  void Refuse() const {
    if (bell_) bell_();
  }

  // Whether the reader takes text (see above). While off, a text-only key
  // is dropped on its way out: pasted text silently, a typed character
  // with the bell. Set only by readers of BiosKey, around their wait.
  void SetTextInput(bool on) { text_input_ = on; }
  bool TextInput() const { return text_input_; }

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
  // Drops the text-only keys at the front that the reader does not take.
  void DropUntaken();

  KeySource* source_ = nullptr;
  std::function<void()> pump_;
  std::function<void()> bell_;
  bool text_input_ = false;
  std::deque<BiosKey> queue_;
  std::optional<std::uint8_t> pending_scan_;
  std::uint8_t flags_ = kNumLock;
};

// Text input for the lifetime of the object: a reader of text waits for
// its key inside one.
class TextInputScope {
 public:
  explicit TextInputScope(Keyboard& keyboard)
      : keyboard_(keyboard), previous_(keyboard.TextInput()) {
    keyboard_.SetTextInput(true);
  }
  ~TextInputScope() { keyboard_.SetTextInput(previous_); }
  TextInputScope(const TextInputScope&) = delete;
  TextInputScope& operator=(const TextInputScope&) = delete;

 private:
  Keyboard& keyboard_;
  bool previous_;
};

}  // namespace platform
