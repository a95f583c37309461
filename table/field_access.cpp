#include "table/field_access.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "table/field_values.h"
#include "table/user_slots.h"
#include "table/work_areas.h"

namespace table {
namespace {

constexpr char kDeletedMark = '*';

// The field's bytes in the record image; shorter (never past the image)
// when a foreign header placed the field beyond it.
std::string_view StoredBytes(const WorkArea& area, const FieldDesc& field) {
  const std::string_view image = area.RecordBuffer;
  if (field.Offset >= image.size()) return {};
  return image.substr(field.Offset, field.Length);
}

void ReadSlot(const FieldDesc& field, std::string_view stored, std::uint8_t* slot) {
  switch (field.Type) {
    case 'C':
      WriteTextSlot(slot, UserSlotTextCapacity(field), stored);
      break;
    case 'D':
      WriteTextSlot(slot, UserSlotTextCapacity(field), DateTextFromStored(stored));
      break;
    case 'L':
      WriteBoolSlot(slot, !stored.empty() && LogicalFromField(stored.front()));
      break;
    case 'N':
      if (field.Decimals > 0) {
        WriteRealSlot(slot, RealFromField(stored));
      } else {
        WriteInt32Slot(slot, IntegerFromField(stored));
      }
      break;
    case 'M':
      WriteInt32Slot(slot, IntegerFromField(stored));
      break;
    default:
      break;
  }
}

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
  stored.resize(field.Length, ' ');
  return stored;
}

// The stored form of a 'C' slot, its first `count` characters: the text,
// then blanks.
void WriteStoredText(const FieldDesc& field, const std::uint8_t* slot, char* out,
                     std::size_t count) {
  const std::size_t length = std::min<std::size_t>(
      {std::size_t{slot[0]}, std::size_t{UserSlotTextCapacity(field)}, count});
  std::memcpy(out, slot + 1, length);
  std::memset(out + length, ' ', count - length);
}

void ClearSlot(const FieldDesc& field, std::uint8_t* slot) {
  switch (field.Type) {
    case 'C':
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

std::uint16_t UserRecordSizeFor(const WorkArea& area) {
  return static_cast<std::uint16_t>(UserSlotOffset(area, area.Fields.size() + 1));
}

void RecordToUser(WorkArea& area) {
  if (!HasUserRecordFor(area)) return;
  std::uint8_t* slot = area.UserRecord;
  WriteBoolSlot(slot, !area.RecordBuffer.empty() && area.RecordBuffer.front() == kDeletedMark);
  slot += 1;
  for (const FieldDesc& field : area.Fields) {
    ReadSlot(field, StoredBytes(area, field), slot);
    slot += UserSlotSize(field);
  }
}

void UserToRecord(WorkArea& area) {
  if (!HasUserRecordFor(area) || area.RecordBuffer.empty()) return;
  const std::uint8_t* slot = area.UserRecord;
  area.RecordBuffer.front() = ReadBoolSlot(slot) ? kDeletedMark : ' ';
  slot += 1;
  for (const FieldDesc& field : area.Fields) {
    const std::size_t room =
        field.Offset < area.RecordBuffer.size() ? area.RecordBuffer.size() - field.Offset : 0;
    if (field.Type == 'C' && room > 0) {
      // Texts, most of the fields, go straight into the image: every
      // append and rewrite stores each field.
      WriteStoredText(field, slot, area.RecordBuffer.data() + field.Offset,
                      std::min<std::size_t>(field.Length, room));
    } else if (room > 0 && IsValidFieldType(field.Type)) {
      const std::string stored = StoredFromSlot(field, slot);
      area.RecordBuffer.replace(field.Offset, std::min(stored.size(), room), stored, 0,
                                std::min(stored.size(), room));
    }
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
  if (NoTableInArea("ClearRecord")) return;
  ClearRecord(*CurrentWorkArea());
}

}  // namespace table
