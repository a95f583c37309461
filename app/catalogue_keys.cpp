#include "app/catalogue_keys.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "app/catalogue_record.h"
#include "forms/bell.h"
#include "forms/text.h"
#include "index/index.h"
#include "platform/cp437.h"
#include "platform/platform.h"
#include "screen/message_box.h"
#include "support/ascii_words.h"
#include "support/errors.h"
#include "support/text.h"
#include "table/navigation.h"
#include "table/work_areas.h"

namespace app {
namespace {

constexpr int kCorruptIndex = 222;
constexpr int kWrongVersion = 223;
constexpr int kWrongKeyLength = 216;

// The widest key field; KeyField pads a field to its width in a buffer of
// this size. Every key field is at least eight characters wide.
constexpr std::size_t kWidestKeyField = 57;
// The record number behind the field, right-aligned.
constexpr std::size_t kRecordNumberWidth = 6;
using FieldBuffer = std::array<char, kWidestKeyField>;

template <std::size_t Capacity>
std::string_view FieldText(const ShortText<Capacity>& field, FieldBuffer& buffer) {
  static_assert(Capacity <= kWidestKeyField && Capacity >= sizeof(std::uint64_t));
  const std::size_t length = std::min<std::size_t>(field.length, Capacity);
  std::copy_n(field.chars.data(), length, buffer.begin());
  std::fill_n(buffer.begin() + length, Capacity - length, ' ');
  return {buffer.data(), Capacity};
}

// The record number right-aligned in six places, as "%6d" writes it;
// returns the characters written (more than six for a larger number).
std::size_t WriteRecordNumber(char* out, int recno) {
  char digits[16];
  const char* end = std::to_chars(digits, digits + sizeof digits, recno).ptr;
  const auto length = static_cast<std::size_t>(end - digits);
  const std::size_t blanks = length < kRecordNumberWidth ? kRecordNumberWidth - length : 0;
  std::fill_n(out, blanks, ' ');
  std::copy_n(digits, length, out + blanks);
  return blanks + length;
}

// Eight characters of text at `at` as one word.
std::uint64_t WordAt(std::string_view text, std::size_t at) {
  std::uint64_t word = 0;
  std::memcpy(&word, text.data() + at, sizeof word);
  return word;
}

// Whether a text of at least eight characters is plain ASCII, looked at
// eight characters at a time (the last word overlapping the one before).
bool PlainAscii(std::string_view text) {
  std::uint64_t bits = WordAt(text, text.size() - sizeof bits);
  for (std::size_t at = 0; at + sizeof bits <= text.size(); at += sizeof bits) {
    bits |= WordAt(text, at);
  }
  return (bits & support::kHighBits) == 0;
}

// The key text of plain ASCII of at least eight characters: normalising
// spells nothing out and lower-cases only A-Z, and upper-casing then
// changes only a-z, so upper-casing alone gives the same text. A word
// upper-cased twice stays the same, so the last one may overlap.
void UpperAsciiInto(std::string_view text, char* out) {
  const auto put = [&](std::size_t at) {
    const std::uint64_t word = support::UpperAsciiWord(WordAt(text, at));
    std::memcpy(out + at, &word, sizeof word);
  };
  for (std::size_t at = 0; at + sizeof(std::uint64_t) <= text.size(); at += sizeof(std::uint64_t)) {
    put(at);
  }
  put(text.size() - sizeof(std::uint64_t));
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

constexpr int kTooManyRecords = 212;

bool Unusable(int error) {
  return error == kCorruptIndex || error == kWrongVersion || error == kWrongKeyLength;
}

}  // namespace

std::string CatalogueFullText() {
  return "Der Katalog ist voll: höchstens 999.999 Datensätze."_cp437;
}

bool CatalogueFull(std::int32_t records) {
  return table::RecCount() > kMostRecords - records;
}

bool MayAppendToCatalogue() {
  if (!CatalogueFull()) return true;
  forms::Bell();
  screen::MessageBox(CatalogueFullText(), "");
  return false;
}

std::string CatalogueIndexFile(int order) {
  return "KAMBRI" + std::to_string(order - 1) + ".IND";
}

std::string CatalogueKey(int order) {
  // A key is computed for every open index whenever a record becomes
  // current, and for every record an index is built from.
  FieldBuffer buffer;
  const std::string_view field = KeyField(order, buffer);
  const int recno = static_cast<int>(table::RecNo());
  if (PlainAscii(field)) {
    std::array<char, kWidestKeyField + 16> key;
    UpperAsciiInto(field, key.data());
    return std::string(key.data(),
                       field.size() + WriteRecordNumber(key.data() + field.size(), recno));
  }
  std::string key;
  key.reserve(field.size() + kRecordNumberWidth);
  key.resize(field.size());
  ndx::NormalizeKeyInto(field, key.data());
  forms::UpperTextInPlace(key);
  char number[16];
  key.append(number, WriteRecordNumber(number, recno));
  return key;
}

table::KeyFunction CatalogueKeyFunction(int order) {
  return [order] { return CatalogueKey(order); };
}

void OpenCatalogueIndexes(const std::function<void(int order)>& announce) {
  // Keys of record numbers past six digits would not have their length.
  if (CatalogueFull(0)) {
    support::RaiseError(kTooManyRecords, "Der Katalog hat " +
                                             support::GroupedNumber(table::RecCount()) +
                                             " Datensätze, höchstens 999.999 sind möglich."_cp437);
    return;
  }
  for (int order = 1; order <= kSortOrders; ++order) {
    const std::string file = CatalogueIndexFile(order);
    const std::string name = "KAMBRI" + std::to_string(order - 1);
    // False when the build failed; its error stays in the error state.
    auto build = [&] {
      if (announce) announce(order);
      ndx::MakeIndex(CatalogueKeyFunction(order), name);
      return support::ErrorResult == 0;
    };
    if (!FileExists(file) && !build()) return;
    ndx::Set_Index_To(CatalogueKeyFunction(order), file, order);
    // A tree grown deep (by an earlier version's key maintenance) is built
    // low again: its keys all differ.
    const bool too_deep = support::ErrorResult == 0 && ndx::IndexTooDeep(order);
    if (too_deep) ndx::Set_Index_To(CatalogueKeyFunction(order), "", order);
    if (too_deep || Unusable(support::ErrorResult)) {
      if (!build()) return;
      ndx::Set_Index_To(CatalogueKeyFunction(order), file, order);
    }
    if (support::ErrorResult != 0) return;
  }
}

void BuildCatalogueIndexes() {
  for (int order = 1; order <= kSortOrders; ++order) {
    ndx::MakeIndex(CatalogueKeyFunction(order), "KAMBRI" + std::to_string(order - 1));
    if (support::ErrorResult != 0) return;
  }
}

void SelectSortOrder(int order) {
  ndx::SET_ORDER_TO(order);
}

}  // namespace app
