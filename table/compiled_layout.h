// A table's fields known when the program is compiled, and the conversion
// of its record images into the typed record unrolled for those fields.
// The slot plan works the conversion out at run time and follows it move
// by move, an indirection a record; a program that reads one table of its
// own through whole walks (the catalogue) declares the table's layout and
// has its texts moved with copies of their compiled lengths. Every other
// field goes through the same ReadSlot as with the slot plan, so the typed
// record is the slot plan's byte for byte.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>

#include "table/field_table.h"
#include "table/read_slot.h"
#include "table/short_copy.h"
#include "table/slot_plan.h"
#include "table/user_slots.h"
#include "table/work_area.h"

namespace table {

// The field types of a compiled layout.
namespace layout {
template <std::uint8_t Length, char Type = 'C', std::uint8_t Decimals = 0>
struct Field {
  static constexpr char kType = Type;
  static constexpr std::uint8_t kLength = Length;
  static constexpr std::uint8_t kDecimals = Decimals;
};
template <std::uint8_t Length>
using Text = Field<Length, 'C'>;
using Date = Field<8, 'D'>;
using Logical = Field<1, 'L'>;
template <std::uint8_t Length>
using Memo = Field<Length, 'M'>;
template <std::uint8_t Length, std::uint8_t Decimals = 0>
using Number = Field<Length, 'N', Decimals>;
}  // namespace layout

template <typename... Fields>
class CompiledLayout {
 public:
  static constexpr std::size_t kFieldCount = sizeof...(Fields);
  // Bytes of the record image the fields fill, the deletion flag included.
  static constexpr std::size_t kImageLength = (std::size_t{1} + ... + Fields::kLength);

  static constexpr std::array<char, kFieldCount> kTypes{Fields::kType...};
  static constexpr std::array<std::uint8_t, kFieldCount> kDecimals{Fields::kDecimals...};

  // The fields one after the other from the image's second byte, each
  // slot behind the one before: the steps the slot plan makes of them.
  static constexpr std::array<SlotPlan::Step, kFieldCount> kSteps = [] {
    std::array<SlotPlan::Step, kFieldCount> steps{};
    const std::array<std::uint8_t, kFieldCount> lengths{Fields::kLength...};
    std::uint16_t offset = 1;
    std::uint32_t slot = 1;
    for (std::size_t i = 0; i < kFieldCount; ++i) {
      steps[i] = {offset, lengths[i], SlotPlan::ConversionOf(kTypes[i], kDecimals[i]), slot};
      offset = static_cast<std::uint16_t>(offset + lengths[i]);
      slot += SlotSize(kTypes[i], lengths[i], kDecimals[i]);
    }
    return steps;
  }();
  // Bytes of the typed record, the deleted flag included.
  static constexpr std::uint32_t kRecordSize =
      (std::uint32_t{1} + ... + SlotSize(Fields::kType, Fields::kLength, Fields::kDecimals));

  // Whether an open table has exactly these fields, at these positions.
  static bool Matches(const FieldTable& fields) {
    if (fields.size() != kFieldCount) return false;
    for (std::size_t i = 0; i < kFieldCount; ++i) {
      const FieldDesc& field = fields[i];
      if (field.Type != kTypes[i] || field.Length != kSteps[i].length ||
          field.Decimals != kDecimals[i] || field.Offset != kSteps[i].offset) {
        return false;
      }
    }
    return true;
  }

  // image holds at least kImageLength bytes; user kRecordSize.
  static void Convert(const char* image, std::uint8_t* user) {
    WriteBoolSlot(user, image[0] == '*');
    ConvertFields(image, user, std::make_index_sequence<kFieldCount>{});
  }

 private:
  template <std::size_t... I>
  static void ConvertFields(const char* image, std::uint8_t* user, std::index_sequence<I...>) {
    (ConvertField<kSteps[I]>(image, user), ...);
  }

  template <SlotPlan::Step kStep>
  static void ConvertField(const char* image, std::uint8_t* user) {
    const std::string_view stored(image + kStep.offset, kStep.length);
    std::uint8_t* const slot = user + kStep.slot;
    using Conversion = SlotPlan::Conversion;
    if constexpr (kStep.conversion == Conversion::kText) {
      slot[0] = kStep.length;
      CopyShort(slot + 1, stored.data(), kStep.length);
    } else if constexpr (kStep.conversion == Conversion::kDate) {
      ReadDateSlot(stored, std::size_t{kStep.length} + 2, slot);
    } else if constexpr (kStep.conversion == Conversion::kLogical) {
      ReadLogicalSlot(stored, slot);
    } else if constexpr (kStep.conversion == Conversion::kInteger) {
      // Most numbers and memo references of a table are blanks: 0, as
      // IntegerFromField reads them, told with one comparison.
      if (stored == std::string_view(kBlanks.data(), kStep.length)) {
        WriteInt32Slot(slot, 0);
      } else {
        ReadIntegerSlot(stored, slot);
      }
    } else {
      ReadSlot(kStep, stored, slot);
    }
  }

  static constexpr std::array<char, 255> kBlanks = [] {
    std::array<char, 255> blanks{};
    blanks.fill(' ');
    return blanks;
  }();
};

// Has the area's records converted with Layout when the table it holds has
// Layout's fields and records long enough for them; false (and the slot
// plan kept) otherwise. Opening another table drops it.
template <typename Layout>
bool UseCompiledLayout(WorkArea& area) {
  if (!Layout::Matches(area.Fields) || area.RecordLength < Layout::kImageLength) return false;
  area.Fields.set_compiled({&Layout::Convert, Layout::kImageLength});
  return true;
}

}  // namespace table
