#include "app/catalogue_keys.h"

#include <algorithm>
#include <charconv>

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

template <std::size_t Capacity>
std::string FieldText(const ShortText<Capacity>& field) {
  std::string text(Capacity, ' ');
  std::copy_n(field.chars.data(), std::min<std::size_t>(field.length, Capacity), text.begin());
  return text;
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

std::string KeyField(int order) {
  const CatalogueRecord& record = CurrentRecord();
  switch (order) {
    case 1:
      return FieldText(record.NR);
    case 2:
      return FieldText(record.DATUM);
    case 3:
      return FieldText(record.MOTIV);
    case 4:
      return FieldText(record.ORT);
    default:
      return FieldText(record.FORMAT);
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
  std::string key = forms::UpperText(ndx::NormalizeKey(KeyField(order)));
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
