// One GET field: an input field on the screen bound to a program variable,
// with its template, range and procedures.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/heap.h"

namespace forms {

// The field types of SayGet and the variable each one is bound to. Numbers
// are stored little-endian; texts as a length byte followed by the
// characters (at most 255).
enum GetType : std::uint8_t {
  kGetLogical = 0,   // one byte, 0 or 1
  kGetByte = 1,      // 8 bits unsigned
  kGetChar = 2,      // one character
  kGetDate = 3,      // length byte + date text of the current date style
  kGetTime = 4,      // length byte + "HH:MM" or "HH:MM:SS"
  kGetReal = 5,      // 6-byte real
  kGetText = 6,      // length byte + characters
  kGetWord = 7,      // 16 bits unsigned
  kGetInteger = 8,   // 16 bits signed
  kGetShortInt = 9,  // 8 bits signed
  kGetLongInt = 10,  // 32 bits signed
  kGetMemo = 11,     // 32-bit memo block number, 0 = no memo
};

// The PICTURE function character of a field without one.
inline constexpr char kNoFunction = static_cast<char>(255);
// Range bounds keep at most this many characters.
inline constexpr std::size_t kMaxBoundLength = 14;

// Called when the field is left, after its value was stored: false keeps
// the user in the field. It may choose the next field through SGNextField.
using GetValidProc = std::function<bool()>;
// Called before the field is entered: false passes over it.
using GetWhenProc = std::function<bool()>;

struct GetRecord {
  // What the field takes from the heap budget: the record itself, the
  // prompt copy and the template buffer.
  platform::HeapBlock record_block;
  platform::HeapBlock prompt_block;
  platform::HeapBlock template_block;

  std::string prompt;
  // The template; empty when the field has none. Positions beyond it take
  // any character.
  std::string picture;
  char function = kNoFunction;
  std::uint8_t say_color = 0;
  std::uint8_t get_color = 0;
  // Absolute screen positions, 1-based; the field covers field_column to
  // last_column of the row.
  int row = 1;
  int prompt_column = 1;
  int field_column = 1;
  int last_column = 1;
  void* variable = nullptr;
  int decimals = 0;
  bool twelve_hour = false;  // time fields: PICTURE "H"
  std::string left_delimiter;
  std::string right_delimiter;
  bool r_function = false;  // template literals are not stored
  bool range_on = false;
  bool replace_on_first_key = false;
  std::string low;
  std::string high;
  GetType type = kGetText;
  GetWhenProc when;
  GetValidProc valid;
  int number = 0;  // 1-based within its level
  int width = 1;
};

}  // namespace forms
