// The slots of the typed record (UserRecord): their sizes and positions,
// and reading and writing one slot. Integers are little-endian; a text slot
// is a length byte followed by its characters.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "table/field_desc.h"
#include "table/real48.h"
#include "table/work_area.h"

namespace table {

// Bytes of the slot that mirrors the field (0 for a type the engine does
// not know).
std::uint16_t UserSlotSize(const FieldDesc& field);
// Characters a text slot of the field can hold ('C': Length, 'D': Length + 2).
std::uint16_t UserSlotTextCapacity(const FieldDesc& field);
// Position of field n's slot (1-based n; 0 is the deleted flag at 0).
std::uint32_t UserSlotOffset(const WorkArea& area, std::size_t n);
// Whether the area's typed record is there and large enough for its fields.
bool HasUserRecordFor(const WorkArea& area);

// The text of a slot, its length byte held at capacity.
std::string ReadTextSlot(const std::uint8_t* slot, std::size_t capacity);
// At most capacity characters of text.
void WriteTextSlot(std::uint8_t* slot, std::size_t capacity, std::string_view text);
std::int32_t ReadInt32Slot(const std::uint8_t* slot);
void WriteInt32Slot(std::uint8_t* slot, std::int32_t value);
double ReadRealSlot(const std::uint8_t* slot);
void WriteRealSlot(std::uint8_t* slot, double value);
bool ReadBoolSlot(const std::uint8_t* slot);
void WriteBoolSlot(std::uint8_t* slot, bool value);

}  // namespace table
