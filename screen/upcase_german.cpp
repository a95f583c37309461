/*
 * Maps one CP437 byte to upper case; the accented letters need a table because their pairs share
 * no fixed distance (84h to 8Eh, but 94h to 99h).
 */
#include "screen/upcase_german.h"

namespace screen {

std::uint8_t UpcaseGerman(std::uint8_t ch) {
  if (ch >= 'a' && ch <= 'z') return static_cast<std::uint8_t>(ch - 'a' + 'A');
  switch (ch) {
    case 0x84:
      return 0x8E;  // ä
    case 0x94:
      return 0x99;  // ö
    case 0x81:
      return 0x9A;  // ü
    case 0xA4:
      return 0xA5;  // ñ
    case 0x82:
      return 0x90;  // é
    case 0x86:
      return 0x8F;  // å
    case 0x87:
      return 0x80;  // ç
    case 0x91:
      return 0x92;  // æ
    default:
      return ch;
  }
}

}  // namespace screen
