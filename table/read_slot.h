// Filling one slot of the typed record from its field's stored bytes: the
// one conversion of each field type, shared by the slot plan's walk and by
// layouts compiled for a field table. stored is the field's bytes, cut
// short (never past the image) when a foreign header placed the field
// beyond it.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "table/field_values.h"
#include "table/slot_plan.h"
#include "table/user_slots.h"

namespace table {

// A date slot of capacity characters gets the display form of the date;
// the characters behind a shorter form stay as they were.
inline void ReadDateSlot(std::string_view stored, std::size_t capacity, std::uint8_t* slot) {
  std::array<char, kMaxDateTextLength> date;
  const std::size_t length = std::min(WriteDateText(stored, date.data()), date.size());
  WriteTextSlot(slot, capacity, std::string_view(date.data(), length));
}

inline void ReadLogicalSlot(std::string_view stored, std::uint8_t* slot) {
  WriteBoolSlot(slot, !stored.empty() && LogicalFromField(stored.front()));
}

inline void ReadIntegerSlot(std::string_view stored, std::uint8_t* slot) {
  WriteInt32Slot(slot, IntegerFromField(stored));
}

void ReadSlot(const SlotPlan::Step& step, std::string_view stored, std::uint8_t* slot);

}  // namespace table
