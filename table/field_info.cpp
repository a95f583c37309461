/*
 * Answers questions about the current area's fields from its field table, and shows their values
 * from the typed UserRecord rather than the raw image, so changes not yet stored are visible. Most
 * lookups by number share one check; FieldAddress and FieldText make their own because they treat
 * 0 or an invalid number differently. Display text also depends on the country settings in force
 * at the call.
 */
#include "table/field_info.h"

#include <algorithm>

#include "platform/cp437.h"
#include "support/country.h"
#include "support/dates.h"
#include "support/errors.h"
#include "support/text.h"
#include "table/field_values.h"
#include "table/user_slots.h"
#include "table/work_areas.h"

namespace table {
namespace {

constexpr int kInvalidFieldNumber = 220;
constexpr std::size_t kMaxFieldName = 10;

// The field n of the current area, after the table check; raises 220 for
// an invalid n.
const FieldDesc* CheckedField(std::uint8_t n, const char* operation) {
  if (NoTableInArea(std::string(operation) + "()")) return nullptr;
  const WorkArea& area = *CurrentWorkArea();
  // Field numbers start at 1 while the table counts from 0, so 0 must be refused before n - 1 is
  // used.
  if (n == 0 || n > area.Fields.size()) {
    support::RaiseError(kInvalidFieldNumber,
                        "Ungültige Feldnr. ["_cp437 + operation + "(" + std::to_string(n) + ")]");
    return nullptr;
  }
  return &area.Fields[n - 1];
}

// Changes only a to z, whatever the locale; other bytes, such as umlauts, stay as they are.
std::string UpperAsciiLetters(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

}  // namespace

char FieldType(std::uint8_t n) {
  const FieldDesc* field = CheckedField(n, "FieldType");
  return field != nullptr ? field->Type : ' ';
}

std::uint8_t FieldLen(std::uint8_t n) {
  const FieldDesc* field = CheckedField(n, "FieldLen");
  if (field == nullptr) return 0;
  // The display form includes two separators: 8 digits make 10 characters, 6 digits make 8.
  if (field->Type == 'D') return support::FourDigitYears ? 10 : 8;
  return field->Length;
}

std::uint8_t FieldDec(std::uint8_t n) {
  const FieldDesc* field = CheckedField(n, "FieldDec");
  return field != nullptr ? field->Decimals : 0;
}

std::uint8_t* FieldAddress(std::uint8_t n) {
  if (NoTableInArea("FieldAddress()")) return nullptr;
  WorkArea& area = *CurrentWorkArea();
  // Only the upper bound is tested, since 0 is a valid request here.
  if (n > area.Fields.size()) {
    support::RaiseError(kInvalidFieldNumber,
                        "Ungültige Feldnr. [FieldAddress("_cp437 + std::to_string(n) + ")]");
    return nullptr;
  }
  if (!HasUserRecordFor(area)) return nullptr;
  return area.UserRecord + UserSlotOffset(area, n);
}

std::string Field(std::uint8_t n) {
  const FieldDesc* field = CheckedField(n, "Field");
  return field != nullptr ? field->Name : std::string();
}

std::uint8_t FieldNo(std::string_view name) {
  if (NoTableInArea("FieldNo()")) return 0;
  std::string wanted = UpperAsciiLetters(support::TrimRight(name));
  // Cut after trimming, so "customernumber" looks for "CUSTOMERNU". If names repeat, the search
  // below returns the first field.
  if (wanted.size() > kMaxFieldName) wanted.resize(kMaxFieldName);
  const WorkArea& area = *CurrentWorkArea();
  const auto found = std::find_if(area.Fields.begin(), area.Fields.end(),
                                  [&](const FieldDesc& field) { return field.Name == wanted; });
  if (found == area.Fields.end()) return 0;
  return static_cast<std::uint8_t>(found - area.Fields.begin() + 1);
}

std::uint8_t FieldCount() {
  if (NoTableInArea("FieldCount()")) return 0;
  return static_cast<std::uint8_t>(CurrentWorkArea()->Fields.size());
}

std::string FieldText(std::uint8_t n) {
  if (NoTableInArea("FieldText()")) return "";
  const WorkArea& area = *CurrentWorkArea();
  // An invalid number gives empty text without raising error 220.
  if (n == 0 || n > area.Fields.size() || !HasUserRecordFor(area)) return "";
  const FieldDesc& field = area.Fields[n - 1];
  const std::uint8_t* slot = area.UserRecord + UserSlotOffset(area, n);
  switch (field.Type) {
    case 'C':
    case 'D':
      return ReadTextSlot(slot, UserSlotTextCapacity(field));
    case 'L': {
      const std::size_t letter = ReadBoolSlot(slot) ? 1 : 0;
      // LogicalLetters can be changed at run time, so a string too short for the letter gives
      // empty text instead of a read past its end.
      return letter < LogicalLetters.size() ? std::string(1, LogicalLetters[letter]) : "";
    }
    case 'M':
      return ReadInt32Slot(slot) != 0 ? "MEMO" : "memo";
    case 'N': {
      if (field.Decimals == 0)
        return RightAligned(std::to_string(ReadInt32Slot(slot)), field.Length);
      // The number is built with '.' and the country's sign replaces it afterwards: 2.5 with two
      // decimals, length 6 and a comma becomes "2,50" behind two blanks. Text longer than the
      // field is not cut.
      std::string text = FixedNumberText(ReadRealSlot(slot), field.Decimals);
      std::replace(text.begin(), text.end(), '.', support::DecimalPoint);
      return RightAligned(std::move(text), field.Length);
    }
    default:
      return "";
  }
}

}  // namespace table
