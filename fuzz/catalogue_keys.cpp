// Any bytes as the typed record of the catalogue: each of the five key
// functions must give the field normalised and upper-cased the plain way
// (the fast path for ASCII texts included), followed by the record number
// right-aligned in six places; in the catalogue's own country style every
// key of a record number up to 999,999 has its index's key length. Length
// bytes beyond a field's capacity are what a damaged record can hold.
// Appended and rewritten (with its bytes shifted), before and while the
// five indexes are open, the record must leave indexes that the verifier
// of `kambri-tool check` finds consistent with the key functions.
//
// Input: byte 0 chooses the country style (bits 0-2, 7 meaning the
// catalogue's style 5) and whether the engine allocates the typed record
// (bit 3), as kambri-tool has it; bytes 1-3 are the record number; the
// rest is the typed record.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/catalogue_keys.h"
#include "app/catalogue_record.h"
#include "app/catalogue_table.h"
#include "forms/country.h"
#include "forms/text.h"
#include "index/index.h"
#include "index/keys.h"
#include "index/verify.h"
#include "platform/memory_platform.h"
#include "support/support.h"
#include "table/engine_startup.h"
#include "table/navigation.h"
#include "table/record_changes.h"
#include "table/use.h"
#include "table/work_areas.h"

namespace {

constexpr int kCatalogueStyle = 5;
constexpr std::int32_t kLargestSixDigits = 999999;

template <std::size_t Capacity>
std::string ExpectedKey(const app::ShortText<Capacity>& field, std::int32_t recno) {
  std::string text(field.chars.data(), std::min<std::size_t>(field.length, Capacity));
  text.resize(Capacity, ' ');
  char number[16];
  std::snprintf(number, sizeof number, "%6d", recno);
  return forms::UpperText(ndx::NormalizeKey(text)) + number;
}

std::string ExpectedKey(const app::CatalogueRecord& record, int order, std::int32_t recno) {
  switch (order) {
    case 1:
      return ExpectedKey(record.NR, recno);
    case 2:
      return ExpectedKey(record.DATUM, recno);
    case 3:
      return ExpectedKey(record.MOTIV, recno);
    case 4:
      return ExpectedKey(record.ORT, recno);
    default:
      return ExpectedKey(record.FORMAT, recno);
  }
}

std::size_t KeyFieldCapacity(int order) {
  const app::CatalogueRecord& r = app::Record;
  constexpr std::size_t kWidths[] = {0,
                                     sizeof r.NR.chars,
                                     sizeof r.DATUM.chars,
                                     sizeof r.MOTIV.chars,
                                     sizeof r.ORT.chars,
                                     sizeof r.FORMAT.chars};
  return kWidths[order];
}

// The typed record from the input's record part, `shift` bytes on.
void TakeRecord(table::WorkArea& area, const std::uint8_t* data, std::size_t size,
                std::size_t shift) {
  std::memset(area.UserRecord, 0, sizeof(app::CatalogueRecord));
  const std::size_t from = std::min(size, 4 + shift);
  std::memcpy(area.UserRecord, data + from, std::min(size - from, sizeof(app::CatalogueRecord)));
}

// Two copies of the record appended, the five indexes built, a third
// record appended and the first rewritten while they are open: closed
// again, they must be what `kambri-tool check` finds consistent.
void CheckIndexes(table::WorkArea& area, const std::uint8_t* data, std::size_t size) {
  for (int copy = 0; copy < 2; ++copy) {
    TakeRecord(area, data, size, 0);
    table::Append();
  }
  app::OpenCatalogueIndexes();
  if (support::ErrorResult != 0) std::abort();
  TakeRecord(area, data, size, 1);
  table::Append();
  table::GO(1);
  TakeRecord(area, data, size, 2);
  table::Replace();
  if (support::ErrorResult != 0) std::abort();
  ndx::CloseAreaIndexes(1);
  const std::int32_t count = table::RecCount();
  for (int order = 1; order <= app::kSortOrders; ++order) {
    const auto key_of = [order](std::int32_t r) {
      table::GO(r);
      return app::CatalogueKey(order);
    };
    if (!ndx::VerifyIndexFile(app::CatalogueIndexFile(order), count, key_of).empty()) {
      std::abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  platform::MemoryPlatform memory;
  platform::ScopedPlatform installed(memory);
  support::StartErrorServices();
  table::StartTableEngine();
  ndx::StartIndexEngine();
  support::DisableErrorHalt();
  const int style = (data[0] & 0x07) == 7 ? kCatalogueStyle : data[0] & 0x07;
  const bool engine_record = (data[0] & 0x08) != 0;
  const std::int32_t recno = data[1] | (data[2] << 8) | (data[3] << 16);

  app::CreateCatalogue(app::kCatalogueName);
  table::Select(1);
  if (engine_record) {
    table::USE(app::kCatalogueName, nullptr, 0);
  } else {
    table::USE(app::kCatalogueName, &app::Record, sizeof app::Record);
  }
  table::WorkArea* area = table::CurrentWorkArea();
  if (support::ErrorResult != 0 || area == nullptr || area->UserRecord == nullptr ||
      area->UserRecordSize != sizeof(app::CatalogueRecord)) {
    std::abort();
  }
  // The key functions read the record number and the typed record only.
  area->RecNo = recno;
  std::memset(area->UserRecord, 0, sizeof(app::CatalogueRecord));
  std::memcpy(area->UserRecord, data + 4, std::min(size - 4, sizeof(app::CatalogueRecord)));
  app::CatalogueRecord record;
  std::memcpy(&record, area->UserRecord, sizeof record);
  forms::SetCountry(style);

  for (int order = 1; order <= app::kSortOrders; ++order) {
    const std::string key = app::CatalogueKey(order);
    if (key != ExpectedKey(record, order, recno)) std::abort();
    if (style == kCatalogueStyle && recno <= kLargestSixDigits &&
        key.size() != KeyFieldCapacity(order) + 6) {
      std::abort();
    }
  }

  CheckIndexes(*area, data, size);
  table::USE("", nullptr, 0);
  support::RunExitHandlers();
  forms::SetCountry(0);
  if (memory.heap().Used() != 0) std::abort();
  return 0;
}
