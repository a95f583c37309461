// Closing, flushing and the header update of an open table.
#include <algorithm>
#include <string>

#include "platform/platform.h"
#include "support/errors.h"
#include "table/area_buffers.h"
#include "table/dbf.h"
#include "table/dbf_format.h"
#include "table/dbf_write.h"
#include "table/open_mode.h"
#include "table/update_date.h"

namespace table {
namespace {

// The header keeps the year as one byte counted from 1900, so years outside 1900 to 2155 are
// clamped instead of wrapping: 2024 gives 124, 1899 gives 0.
std::uint8_t YearByte(int year) {
  return static_cast<std::uint8_t>(std::clamp(year - 1900, 0, 255));
}

// Changes only the header copy in memory; WriteHeaderUpdate puts it on disk.
void StampHeader(WorkArea& area, const platform::DateTime& today) {
  std::uint8_t* h = area.Header.data();
  // A negative count must become 0 before the cast, or -1 would be stored as 4,294,967,295.
  const auto count = static_cast<std::uint32_t>(std::max(area.RecordCount, 0));
  const auto month = static_cast<std::uint8_t>(today.month);
  const auto day = static_cast<std::uint8_t>(today.day);
  if (area.IsDbase2()) {
    // dBASE II has 16 bits for the count, so 70,000 records are stored as 65,535. Opening caps its
    // own count the same way before comparing the two.
    dbf::Put16(h + dbf::kDbase2CountOffset, static_cast<std::uint16_t>(std::min(count, 0xFFFFu)));
    h[dbf::kDbase2MonthOffset] = month;
    h[dbf::kDbase2MonthOffset + 1] = day;
    h[dbf::kDbase2MonthOffset + 2] = YearByte(today.year);
  } else {
    h[dbf::kYearOffset] = YearByte(today.year);
    h[dbf::kYearOffset + 1] = month;
    h[dbf::kYearOffset + 2] = day;
    dbf::Put32(h + dbf::kCountOffset, count);
  }
  SetUpdateDate(area, today.year, today.month, today.day);
}

int WriteEndMarker(const WorkArea& area) {
  auto& files = platform::Current().files();
  // Computed in 64 bits, as records times length can pass 32. A 97-byte header and 10 records of
  // 20 bytes put the marker at 297.
  const std::int64_t marker =
      area.HeaderLength + std::int64_t{std::max(area.RecordCount, 0)} * area.RecordLength;
  int rc = WriteAt(area.File, marker, &dbf::kEndMarker, 1);
  std::int64_t size = 0;
  if (rc == 0) rc = files.Size(area.File, size);
  // Bytes left behind the marker are cut off; the seek sets the position at which Truncate ends
  // the file.
  if (rc == 0 && size > marker + 1) {
    rc = files.Seek(area.File, marker + 1);
    if (rc == 0) rc = files.Truncate(area.File);
  }
  return rc;
}

std::string CloseContext(const WorkArea& area, const char* operation) {
  return "Datei:  " + area.FileName + " [" + operation + "(" + area.FileName + ")]";
}

}  // namespace

int WriteAt(platform::FileHandle file, std::int64_t offset, const void* data, std::size_t count) {
  auto& files = platform::Current().files();
  int rc = files.Seek(file, offset);
  std::size_t written = 0;
  if (rc == 0) rc = files.Write(file, data, count, written);
  // A short write can come back with code 0, so the byte count is checked too and reported as a
  // full disk.
  if (rc == 0 && written != count) rc = platform::dos::kDiskFull;
  return rc;
}

int WriteHeaderUpdate(WorkArea& area) {
  StampHeader(area, platform::Current().clock().Now());
  return WriteAt(area.File, 0, area.Header.data(), dbf::kUpdatedBytes);
}

// Leaves State alone: FlushTable and FinishAndClose each set it themselves.
int WriteHeaderAndEndMarker(WorkArea& area) {
  if (area.State != TableState::kChanged && area.State != TableState::kAppended) return 0;
  int rc = WriteHeaderUpdate(area);
  if (rc == 0 && area.State == TableState::kAppended) rc = WriteEndMarker(area);
  return rc;
}

int FinishAndClose(WorkArea& area) {
  if (area.State == TableState::kClosed) return 0;
  int rc = WriteHeaderAndEndMarker(area);
  // The handle is closed even after a failed write, and the earlier error wins over the one from
  // closing.
  const int close_rc = platform::Current().files().Close(area.File);
  if (rc == 0) rc = close_rc;
  area.File = platform::kNoHandle;
  area.State = TableState::kClosed;
  ReleaseBuffers(area);
  return rc;
}

void CloseDbf(WorkArea& area) {
  support::ErrorResult = 0;
  const int rc = FinishAndClose(area);
  if (rc != 0) support::RaiseError(rc, CloseContext(area, "CloseDbf"));
}

void UpdateHeader(WorkArea& area) {
  if (RefusedAsReadOnly(area, CloseContext(area, "UpdateHeader"))) return;
  const int rc = WriteHeaderUpdate(area);
  if (rc != 0) support::RaiseError(rc, CloseContext(area, "UpdateHeader"));
}

void FlushTable(WorkArea& area) {
  support::ErrorResult = 0;
  if (area.State == TableState::kClosed) return;
  // For a Clean table this writes nothing and returns 0, yet Commit still runs.
  int rc = WriteHeaderAndEndMarker(area);
  if (rc == 0) {
    area.State = TableState::kClean;
    rc = platform::Current().files().Commit(area.File);
  }
  if (rc != 0) support::RaiseError(rc, CloseContext(area, "FlushTable"));
}

}  // namespace table
