// The slots of the typed record (UserRecord): their sizes and positions,
// and reading and writing one slot. Integers are little-endian; a text slot
// is a length byte followed by its characters.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "table/field_desc.h"
#include "table/real48.h"
#include "table/short_copy.h"
#include "table/work_area.h"

namespace table {

// Characters a text slot of a field of this type and length holds ('C':
// length, 'D': length + 2, none for other types). Inline, as the slot
// functions below: every record read converts each field through them.
constexpr std::uint16_t SlotTextCapacity(char type, std::uint8_t length) {
  // A date slot holds the display form: two separators more than the
  // stored digits (10 characters with four-digit years).
  if (type == 'D') return static_cast<std::uint16_t>(length + 2);
  return type == 'C' ? length : 0;
}
// Bytes of the slot that mirrors a field of this shape (0 for a type the
// engine does not know).
constexpr std::uint16_t SlotSize(char type, std::uint8_t length, std::uint8_t decimals) {
  switch (type) {
    case 'C':
    case 'D':
      return static_cast<std::uint16_t>(SlotTextCapacity(type, length) + 1);
    case 'L':
      return 1;
    case 'N':
      return decimals > 0 ? static_cast<std::uint16_t>(sizeof(Real48)) : 4;
    case 'M':
      return 4;
    default:
      return 0;
  }
}
inline std::uint16_t UserSlotTextCapacity(const FieldDesc& field) {
  return SlotTextCapacity(field.Type, field.Length);
}
inline std::uint16_t UserSlotSize(const FieldDesc& field) {
  return SlotSize(field.Type, field.Length, field.Decimals);
}
// Position of field n's slot (1-based n; 0 is the deleted flag at 0).
std::uint32_t UserSlotOffset(const WorkArea& area, std::size_t n);
// Whether the area's typed record is there and large enough for its fields.
inline bool HasUserRecordFor(const WorkArea& area) {
  return area.UserRecord != nullptr && area.UserRecordSize >= area.Fields.slot_plan().size();
}

// The text of a slot, its length byte held at capacity.
std::string ReadTextSlot(const std::uint8_t* slot, std::size_t capacity);
// At most capacity characters of text; the length byte counts at most 255
// of them.
inline void WriteTextSlot(std::uint8_t* slot, std::size_t capacity, std::string_view text) {
  const std::size_t length = std::min(text.size(), capacity);
  CopyShort(slot + 1, text.data(), length);
  slot[0] = static_cast<std::uint8_t>(std::min<std::size_t>(length, 255));
}
inline std::int32_t ReadInt32Slot(const std::uint8_t* slot) {
  const std::uint32_t bits = std::uint32_t{slot[0]} | std::uint32_t{slot[1]} << 8 |
                             std::uint32_t{slot[2]} << 16 | std::uint32_t{slot[3]} << 24;
  return static_cast<std::int32_t>(bits);
}
inline void WriteInt32Slot(std::uint8_t* slot, std::int32_t value) {
  const auto bits = static_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) slot[i] = static_cast<std::uint8_t>(bits >> (8 * i));
}
// The number a real slot holds, as its shortest decimal (Real48ToDecimal).
double ReadRealSlot(const std::uint8_t* slot);
void WriteRealSlot(std::uint8_t* slot, double value);
inline bool ReadBoolSlot(const std::uint8_t* slot) {
  return slot[0] != 0;
}
inline void WriteBoolSlot(std::uint8_t* slot, bool value) {
  slot[0] = value ? 1 : 0;
}

}  // namespace table
