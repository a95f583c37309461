/*
 * Reads and writes the raw bytes of one field directly in the table file, without moving the
 * record pointer or converting anything. Locate turns field and record number into a file position
 * for both directions. File errors are left in ErrorResult and not raised, and a write also
 * updates or drops the read-ahead data.
 */
#include "table/peek_poke.h"

#include <algorithm>

#include "platform/platform.h"
#include "support/errors.h"
#include "table/busy_indicator.h"
#include "table/open_mode.h"
#include "table/record_write.h"
#include "table/work_areas.h"

namespace table {
namespace {

struct FieldSpot {
  std::int64_t position = 0;
  std::size_t length = 0;
};

// Where field n of record r lies in the file; false for an invalid r or n.
bool Locate(const WorkArea& area, std::uint8_t n, std::int32_t r, FieldSpot& spot) {
  if (r < 1 || r > area.RecordCount || n > area.Fields.size()) return false;
  // Widened to 64 bits before multiplying, so large tables do not overflow. With a header of 97
  // bytes and records of 20, record 3 starts at 97 + 2 * 20 = 137.
  const std::int64_t record = area.HeaderLength + std::int64_t{r - 1} * area.RecordLength;
  if (n == 0) {
    // Field 0 stands for the record's first byte, the deletion mark.
    spot = {record, 1};
  } else {
    const FieldDesc& field = area.Fields[n - 1];
    spot = {record + field.Offset, field.Length};
  }
  return true;
}

}  // namespace

std::string Peek(std::uint8_t n, std::int32_t r) {
  if (NoTableInArea("Peek")) return "";
  const WorkArea& area = *CurrentWorkArea();
  FieldSpot spot;
  if (!Locate(area, n, r, spot)) return "";
  DbTick();
  platform::FileSystem& files = platform::Current().files();
  std::string bytes(spot.length, '\0');
  std::size_t got = 0;
  int rc = files.Seek(area.File, spot.position);
  if (rc == 0) rc = files.Read(area.File, bytes.data(), bytes.size(), got);
  support::ErrorResult = static_cast<std::int16_t>(rc);
  // A short read returns just the bytes that arrived, a failed one an empty string.
  bytes.resize(rc == 0 ? got : 0);
  return bytes;
}

void Poke(std::string_view text, std::uint8_t n, std::int32_t r) {
  if (NoTableInArea("Poke")) return;
  WorkArea& area = *CurrentWorkArea();
  FieldSpot spot;
  if (!Locate(area, n, r, spot)) return;
  if (IsReadOnly(area)) {
    support::ErrorResult = platform::dos::kAccessDenied;
    return;
  }
  DbTick();
  platform::FileSystem& files = platform::Current().files();
  // Longer text is cut to the field; shorter text leaves the rest of the field unchanged, with no
  // padding.
  const std::size_t count = std::min(text.size(), spot.length);
  std::size_t written = 0;
  int rc = files.Seek(area.File, spot.position);
  if (rc == 0) rc = files.Write(area.File, text.data(), count, written);
  // A short write is how a full disk shows.
  if (rc == 0 && written < count) rc = platform::dos::kDiskFull;
  if (rc == 0) {
    area.ReadAheadBlock.Written(r, static_cast<std::size_t>(spot.position - RecordOffset(area, r)),
                                text.data(), count, area.RecordBuffer);
  } else {
    // After a failure it is unknown which bytes reached the file, so the block is dropped.
    area.ReadAheadBlock.Forget();
  }
  support::ErrorResult = static_cast<std::int16_t>(rc);
}

}  // namespace table
