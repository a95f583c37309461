/*
 * Carries a record between the raw image in RecordBuffer and the typed UserRecord. Reading takes
 * the fastest route the image allows: a compiled conversion, then the slot plan's block moves,
 * then one bounded step per field. Writing and clearing instead walk the fields in order and
 * advance a slot pointer by each slot's size, so the order of the fields and UserSlotSize must
 * agree with the layout used for reading. Without a typed record for the area, these conversions
 * do nothing.
 */
#include "table/field_access.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "table/field_values.h"
#include "table/read_slot.h"
#include "table/user_slots.h"
#include "table/work_areas.h"

namespace table {
namespace {

constexpr char kDeletedMark = '*';

// The stored form of a slot of a field other than 'C' (texts go straight
// into the image, WriteStoredText), exactly field.Length characters.
std::string StoredFromSlot(const FieldDesc& field, const std::uint8_t* slot) {
  std::string stored;
  switch (field.Type) {
    case 'D':
      stored = StoredFromDateText(ReadTextSlot(slot, UserSlotTextCapacity(field)));
      break;
    case 'L':
      stored = ReadBoolSlot(slot) ? "T" : "F";
      break;
    case 'N':
      // Decimals decides how the slot is stored, a 6-byte real or a 4-byte integer, so it must be
      // tested before the slot is read.
      stored = field.Decimals > 0
                   ? NumberFieldText(ReadRealSlot(slot), field.Length, field.Decimals)
                   : IntegerFieldText(ReadInt32Slot(slot), field.Length);
      break;
    case 'M': {
      // Block 0 (no memo) is written as blanks, as dBASE III does.
      const std::int32_t block = ReadInt32Slot(slot);
      if (block != 0) stored = IntegerFieldText(block, field.Length);
      break;
    }
    default:
      break;
  }
  // Brings every result to the field's width: memo block 0 in a field of 10 leaves the text empty
  // here and becomes ten blanks.
  stored.resize(field.Length, ' ');
  return stored;
}

// The stored form of a 'C' slot, its first `count` characters: the text,
// then blanks.
void WriteStoredText(const FieldDesc& field, const std::uint8_t* slot, char* out,
                     std::size_t count) {
  // The length byte comes from the application's memory, so it is capped by the slot and by the
  // room in the image. With count 10, a length byte of 3 gives three characters and seven blanks,
  // while 200 copies at most ten.
  const std::size_t length = std::min<std::size_t>(
      {std::size_t{slot[0]}, std::size_t{UserSlotTextCapacity(field)}, count});
  std::memcpy(out, slot + 1, length);
  std::memset(out + length, ' ', count - length);
}

void ClearSlot(const FieldDesc& field, std::uint8_t* slot) {
  switch (field.Type) {
    case 'C':
      // A blank text is the field's full length in blanks, not an empty string.
      WriteTextSlot(slot, UserSlotTextCapacity(field), std::string(field.Length, ' '));
      break;
    case 'D':
      WriteTextSlot(slot, UserSlotTextCapacity(field), EmptyDateText());
      break;
    case 'L':
      WriteBoolSlot(slot, false);
      break;
    case 'N':
      if (field.Decimals > 0) {
        WriteRealSlot(slot, 0.0);
      } else {
        WriteInt32Slot(slot, 0);
      }
      break;
    case 'M':
      WriteInt32Slot(slot, 0);
      break;
    default:
      break;
  }
}

}  // namespace

void ReadSlot(const SlotPlan::Step& step, std::string_view stored, std::uint8_t* slot) {
  switch (step.conversion) {
    case SlotPlan::Conversion::kText:
      WriteTextSlot(slot, step.length, stored);
      return;
    case SlotPlan::Conversion::kDate:
      // Two characters more than stored: the display form's separators.
      ReadDateSlot(stored, std::size_t{step.length} + 2, slot);
      return;
    case SlotPlan::Conversion::kLogical:
      ReadLogicalSlot(stored, slot);
      return;
    case SlotPlan::Conversion::kReal:
      WriteRealSlot(slot, RealFromField(stored));
      return;
    case SlotPlan::Conversion::kInteger:
      ReadIntegerSlot(stored, slot);
      return;
    case SlotPlan::Conversion::kNone:
      return;
  }
}

std::uint16_t UserRecordSizeFor(const WorkArea& area) {
  return static_cast<std::uint16_t>(area.Fields.slot_plan().size());
}

void RecordToUser(WorkArea& area) {
  if (!HasUserRecordFor(area)) return;
  const std::string_view image = area.RecordBuffer;
  std::uint8_t* const user = area.UserRecord;
  // The compiled conversion does no bounds check here beyond this length test; a shorter image
  // takes the slower routes below.
  if (const CompiledConversion& compiled = area.Fields.compiled();
      compiled.convert != nullptr && image.size() >= compiled.image_length) {
    compiled.convert(image.data(), user);
    return;
  }
  const SlotPlan& plan = area.Fields.slot_plan();
  WriteBoolSlot(user, !image.empty() && image.front() == kDeletedMark);
  const auto read = [&](const SlotPlan::Step& step) {
    // Clamping the offset keeps substr from throwing on a short image. With 20 bytes, a field of 5
    // at offset 18 yields two characters, and one at offset 25 yields an empty view.
    const std::string_view stored =
        image.substr(std::min<std::size_t>(step.offset, image.size()), step.length);
    ReadSlot(step, stored, user + step.slot);
  };
  // The block moves below have a fixed size and would read past the end of a short image, so each
  // field is cut to fit instead.
  if (image.size() < plan.whole_image()) {
    for (const SlotPlan::Step& step : plan.steps()) read(step);
    return;
  }
  // The usual image, every field whole: the texts, most of the fields,
  // come over in moves of fixed size without a look at each field.
  for (const SlotPlan::TextMove& move : plan.text_moves()) {
    std::memcpy(user + move.to, image.data() + move.from, SlotPlan::kMoveBytes);
  }
  // Length bytes are set after the moves, so a move that touches one cannot leave it wrong.
  for (const SlotPlan::TextLength& text : plan.text_lengths()) user[text.slot] = text.length;
  for (const SlotPlan::Step& step : plan.unmoved_steps()) read(step);
}

void UserToRecord(WorkArea& area) {
  // The deletion mark is written to byte 0 without a further check, so an empty image has to be
  // turned away here.
  if (!HasUserRecordFor(area) || area.RecordBuffer.empty()) return;
  const std::size_t size = area.RecordBuffer.size();
  char* const image = area.RecordBuffer.writable();
  const std::uint8_t* slot = area.UserRecord;
  image[0] = ReadBoolSlot(slot) ? kDeletedMark : ' ';
  slot += 1;
  for (const FieldDesc& field : area.Fields) {
    // Bytes left in the image from the field's start, 0 when it begins beyond the end. The
    // subtraction is made only when it cannot wrap around.
    const std::size_t room = field.Offset < size ? size - field.Offset : 0;
    if (field.Type == 'C' && room > 0) {
      // Texts, most of the fields, go straight into the image: every
      // append and rewrite stores each field.
      WriteStoredText(field, slot, image + field.Offset, std::min<std::size_t>(field.Length, room));
    } else if (room > 0 && IsValidFieldType(field.Type)) {
      const std::string stored = StoredFromSlot(field, slot);
      std::memcpy(image + field.Offset, stored.data(), std::min(stored.size(), room));
    }
    // Advances even when nothing was stored; otherwise all later fields would be taken from the
    // wrong slots.
    slot += UserSlotSize(field);
  }
}

void ClearRecord(WorkArea& area) {
  if (!HasUserRecordFor(area)) return;
  std::uint8_t* slot = area.UserRecord;
  WriteBoolSlot(slot, false);
  slot += 1;
  for (const FieldDesc& field : area.Fields) {
    ClearSlot(field, slot);
    slot += UserSlotSize(field);
  }
}

void ClearRecord() {
  // Reports the missing table and keeps the dereference below from meeting a null area.
  if (NoTableInArea("ClearRecord")) return;
  ClearRecord(*CurrentWorkArea());
}

}  // namespace table
