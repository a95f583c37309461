// GET fields on the memory platform: key names, text variables in the
// length-prefixed form the fields bind to, and a form of one field read
// with a script of keys.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "forms_fixture.h"

namespace forms_test {

namespace key {
using platform::BiosKey;
inline constexpr BiosKey kEnter{0x0D, 0x1C};
inline constexpr BiosKey kEsc{0x1B, 0x01};
inline constexpr BiosKey kBackspace{0x08, 0x0E};
inline constexpr BiosKey kUp{0, 0x48};
inline constexpr BiosKey kDown{0, 0x50};
inline constexpr BiosKey kLeft{0, 0x4B};
inline constexpr BiosKey kRight{0, 0x4D};
inline constexpr BiosKey kHome{0, 0x47};
inline constexpr BiosKey kEnd{0, 0x4F};
inline constexpr BiosKey kIns{0, 0x52};
inline constexpr BiosKey kDel{0, 0x53};
inline constexpr BiosKey kPgUp{0, 0x49};
inline constexpr BiosKey kPgDn{0, 0x51};
inline constexpr BiosKey kShiftTab{0, 0x0F};
inline constexpr BiosKey kCtrlEnd{0, 0x75};
inline constexpr BiosKey kCtrlLeft{0, 0x73};
inline constexpr BiosKey kCtrlRight{0, 0x74};
inline constexpr BiosKey kCtrlHome{0, 0x77};
inline constexpr BiosKey kF1{0, 0x3B};
inline constexpr BiosKey kF10{0, 0x44};
inline constexpr BiosKey kAltX{0, 0x2D};
// Ctrl + letter: the control code with the scan code of a letter key.
constexpr BiosKey Ctrl(char letter) {
  return BiosKey{static_cast<std::uint8_t>(letter - '@'), 0x1E};
}
}  // namespace key

// A text variable: length byte + up to 255 characters.
struct TextVar {
  std::array<std::uint8_t, 256> bytes{};
  TextVar() = default;
  explicit TextVar(const std::string& text) { Set(text); }
  void Set(const std::string& text) {
    bytes[0] = static_cast<std::uint8_t>(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) bytes[i + 1] = static_cast<std::uint8_t>(text[i]);
  }
  std::string str() const {
    return std::string(reinterpret_cast<const char*>(&bytes[1]), bytes[0]);
  }
  void* ptr() { return bytes.data(); }
};

class GetsTest : public FormsTest {
 protected:
  void SetUp() override {
    FormsTest::SetUp();
    forms::ConfineToField = false;
    forms::GetsEscapeOn = false;
    forms::GetsExitKeys.reset();
    forms::SetGetDelimiters("", "");
    support::FourDigitYears = false;
    forms::SetBell(550, 1, 1);
  }

  void Keys(std::initializer_list<platform::BiosKey> keys) {
    for (const platform::BiosKey& k : keys) platform_.keys().Add(k);
  }
  void Type(const std::string& text) { platform_.keys().Type(text); }

  // Number of bells sounded so far (a bell is one tone and its stop).
  int Bells() {
    int count = 0;
    for (const int hz : platform_.memory_speaker().tones) count += hz != 0;
    return count;
  }
};

}  // namespace forms_test
