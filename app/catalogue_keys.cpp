#include "app/catalogue_keys.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>

#include "app/catalogue_record.h"
#include "forms/text.h"
#include "index/index.h"
#include "platform/platform.h"
#include "support/errors.h"
#include "table/navigation.h"
#include "table/work_areas.h"

namespace app {
namespace {

constexpr int kCorruptIndex = 222;
constexpr int kWrongVersion = 223;
constexpr int kWrongKeyLength = 216;

// The widest key field; KeyField pads a field to its width in a buffer of
// this size.
constexpr std::size_t kWidestKeyField = 57;
using FieldBuffer = std::array<char, kWidestKeyField>;

template <std::size_t Capacity>
std::string_view FieldText(const ShortText<Capacity>& field, FieldBuffer& buffer) {
  static_assert(Capacity <= kWidestKeyField);
  const std::size_t length = std::min<std::size_t>(field.length, Capacity);
  std::copy_n(field.chars.data(), length, buffer.begin());
  std::fill_n(buffer.begin() + length, Capacity - length, ' ');
  return {buffer.data(), Capacity};
}

// The record number right-aligned in six places, as "%6d" writes it.
void AppendRecordNumber(std::string& key, int recno) {
  char digits[16];
  const char* end = std::to_chars(digits, digits + sizeof digits, recno).ptr;
  const auto length = static_cast<std::size_t>(end - digits);
  if (length < 6) key.append(6 - length, ' ');
  key.append(digits, length);
}

// The typed record of the current area: the catalogue record, whether the
// program's own variable or one the engine allocated (kambri-tool).
const CatalogueRecord& CurrentRecord() {
  const table::WorkArea* area = table::CurrentWorkArea();
  if (area == nullptr || area->UserRecord == nullptr ||
      area->UserRecordSize != sizeof(CatalogueRecord)) {
    return Record;
  }
  return *reinterpret_cast<const CatalogueRecord*>(area->UserRecord);
}

std::string_view KeyField(int order, FieldBuffer& buffer) {
  const CatalogueRecord& record = CurrentRecord();
  switch (order) {
    case 1:
      return FieldText(record.NR, buffer);
    case 2:
      return FieldText(record.DATUM, buffer);
    case 3:
      return FieldText(record.MOTIV, buffer);
    case 4:
      return FieldText(record.ORT, buffer);
    default:
      return FieldText(record.FORMAT, buffer);
  }
}

bool FileExists(const std::string& name) {
  auto& fs = platform::Current().files();
  platform::FileHandle h = platform::kNoHandle;
  if (fs.Open(name, platform::Access::kRead, platform::Share::kDenyNone, h) != 0) return false;
  fs.Close(h);
  return true;
}

bool Unusable(int error) {
  return error == kCorruptIndex || error == kWrongVersion || error == kWrongKeyLength;
}

}  // namespace

std::string CatalogueIndexFile(int order) {
  return "KAMBRI" + std::to_string(order - 1) + ".IND";
}

std::string CatalogueKey(int order) {
  // Built in one string of the key's length: a key is computed for every
  // open index whenever a record becomes current.
  constexpr std::size_t kRecordNumberWidth = 6;
  FieldBuffer buffer;
  const std::string_view field = KeyField(order, buffer);
  std::string key;
  key.reserve(field.size() + kRecordNumberWidth);
  key.resize(field.size());
  ndx::NormalizeKeyInto(field, key.data());
  forms::UpperTextInPlace(key);
  AppendRecordNumber(key, static_cast<int>(table::RecNo()));
  return key;
}

table::KeyFunction CatalogueKeyFunction(int order) {
  return [order] { return CatalogueKey(order); };
}

void OpenCatalogueIndexes(const std::function<void(int order)>& announce) {
  for (int order = 1; order <= kSortOrders; ++order) {
    const std::string file = CatalogueIndexFile(order);
    const std::string name = "KAMBRI" + std::to_string(order - 1);
    auto build = [&] {
      if (announce) announce(order);
      ndx::MakeIndex(CatalogueKeyFunction(order), name);
    };
    if (!FileExists(file)) build();
    ndx::Set_Index_To(CatalogueKeyFunction(order), file, order);
    if (Unusable(support::ErrorResult)) {
      build();
      ndx::Set_Index_To(CatalogueKeyFunction(order), file, order);
    }
  }
}

void SelectSortOrder(int order) {
  ndx::SET_ORDER_TO(order);
}

}  // namespace app
