// Turns the byte stream of a terminal into BIOS keys. A pure state machine:
// it is fed the bytes as they arrive and told when the ESC delay passed
// without a further byte, so every decision is testable without a terminal.
//
// Understood: ASCII and control bytes, UTF-8 (as the CP437 byte; a
// character whose code is a control code, or that the code page lacks, is
// marked as such and never becomes a key), xterm-style CSI and SS3
// sequences with the modifier parameter (;2 Shift, ;3 Alt, ;5 Ctrl and their
// combinations), the Linux console's F1-F5, ESC + key as the Alt key, and
// bracketed paste (ESC [ 200 ~ ... ESC [ 201 ~): pasted text is characters
// marked as pasted, its line ends (CR, LF, CR LF) Enter, its other control
// bytes dropped. A lone ESC is the Esc key once the delay has passed;
// unknown sequences are dropped whole.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/keyboard.h"

namespace platform {

struct KeyEvent {
  BiosKey key;
  // Shift bits of the BIOS flags the sequence implies (kLeftShift for a
  // Shift modifier, kRightShift for Ctrl+Shift), 0 otherwise.
  std::uint8_t shift_flags = 0;
  // The Scroll Lock stand-in was pressed: toggle the flag, deliver no key.
  bool toggles_scroll_lock = false;
  friend bool operator==(const KeyEvent&, const KeyEvent&) = default;
};

class KeyDecoder {
 public:
  void Feed(std::uint8_t byte, std::vector<KeyEvent>& out);
  // The ESC delay passed with no further byte: a pending ESC becomes the
  // Esc key (ESC [ and ESC O the Alt keys), an unfinished sequence is
  // dropped.
  void Expire(std::vector<KeyEvent>& out);
  // A sequence is unfinished; the caller waits at most the ESC delay for
  // its next byte before calling Expire(). Never inside pasted text: a
  // paste ends with its end mark only, however slowly it arrives.
  bool Pending() const { return state_ != State::kGround && !pasting_; }

 private:
  enum class State : std::uint8_t {
    kGround,
    kEscape,      // ESC seen
    kCsi,         // ESC [ and parameters
    kCsiDiscard,  // an over-long CSI sequence, dropped up to its final byte
    kLinuxFKey,   // ESC [ [ (Linux console F1-F5)
    kSs3,         // ESC O and an optional modifier digit
    kUtf8,        // inside a multi-byte character
    kPasteEnd,    // inside pasted text: ESC and a part of the end mark seen
  };

  void Ground(std::uint8_t byte, std::vector<KeyEvent>& out);
  void PasteByte(std::uint8_t byte, std::vector<KeyEvent>& out);
  void PasteEndByte(std::uint8_t byte, std::vector<KeyEvent>& out);
  // A byte that is no part of the sequence begun: read afresh.
  void Restart(std::uint8_t byte, std::vector<KeyEvent>& out);
  // A UTF-8 lead byte starts a character; any other byte is dropped.
  void StartUtf8(std::uint8_t byte);
  // Appends the event, marked as pasted inside a paste.
  void Emit(KeyEvent event, std::vector<KeyEvent>& out);
  void FinishCsi(std::uint8_t final_byte, std::vector<KeyEvent>& out);
  void FinishSs3(std::uint8_t final_byte, std::vector<KeyEvent>& out);

  State state_ = State::kGround;
  std::string params_;
  char32_t code_point_ = 0;
  char32_t min_code_point_ = 0;
  int utf8_remaining_ = 0;
  bool pasting_ = false;
  bool paste_started_ = false;  // the next pasted key is its paste's first
  bool after_cr_ = false;       // CR LF in a paste is one line end
  std::size_t end_matched_ = 0;
};

}  // namespace platform
