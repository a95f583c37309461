// One field of a table. The same shape describes a field to create (its
// Offset is then ignored).
#pragma once

#include <cstdint>
#include <string>

namespace table {

struct FieldDesc {
  std::string Name;  // at most 10 characters, capitals in an opened table
  char Type = 'C';   // 'C', 'N', 'D', 'L' or 'M'
  std::uint8_t Length = 0;
  std::uint8_t Decimals = 0;
  // Position of the field's first byte in the record image; the deletion
  // flag is byte 0, so the first field starts at 1.
  std::uint16_t Offset = 0;
};

// Whether a field type letter is one the engine reads and writes.
constexpr bool IsValidFieldType(char type) {
  return type == 'C' || type == 'N' || type == 'D' || type == 'L' || type == 'M';
}

}  // namespace table
