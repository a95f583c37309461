// Opening a table: the header is checked before anything is trusted, and a
// refused file is closed again without a byte written to it. The record
// count comes from the file size, which a killed writer cannot leave
// behind the records it wrote.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "support/errors.h"
#include "support/text.h"
#include "table/area_buffers.h"
#include "table/dbf.h"
#include "table/dbf_format.h"
#include "table/dbf_header.h"
#include "table/open_mode.h"
#include "table/update_date.h"

namespace table {
namespace {

constexpr int kTooManyRecords = 212;

// Records in the file, from its size: a partial record at the end (or the
// end marker) is not counted.
std::int64_t RecordsInFile(std::int64_t size, const DbfHeaderInfo& info) {
  return std::max<std::int64_t>(size - info.header_length, 0) / info.record_length;
}

// Whether the header states another count than the file holds; a dBASE II
// header holds no more than 16 bits of it.
bool HeaderCountDiffers(const DbfHeaderInfo& info, std::int32_t records) {
  const std::uint32_t holdable =
      info.dbase2 ? std::min<std::uint32_t>(static_cast<std::uint32_t>(records), 0xFFFF)
                  : static_cast<std::uint32_t>(records);
  return info.stored_count != holdable;
}

void Fill(WorkArea& area, const DbfHeaderInfo& info, const std::vector<std::uint8_t>& block,
          std::int32_t records) {
  std::copy_n(block.begin(), area.Header.size(), area.Header.begin());
  area.HasMemo = info.has_memo;
  area.HeaderLength = info.header_length;
  area.State = HeaderCountDiffers(info, records) && !IsReadOnly(area) ? TableState::kAppended
                                                                      : TableState::kClean;
  SetUpdateDate(area, info.year, info.month, info.day);
  area.RecordCount = records;
  const bool empty = area.RecordCount <= 0;
  area.RecNo = empty ? 0 : 1;
  area.AtEOF = empty;
  area.AtBOF = empty;
}

}  // namespace

void OpenDbf(WorkArea& area) {
  support::ErrorResult = 0;
  auto& files = platform::Current().files();
  area.FileName = support::DefaultExtension(area.FileName, "DBF");
  area.OpenMode = TableOpenMode;

  platform::FileHandle file = platform::kNoHandle;
  int rc = files.Open(area.FileName, area.OpenMode.access, area.OpenMode.share, file);
  if (rc != 0) {
    support::RaiseError(rc, "Fehler beim Öffnen von "_cp437 + area.FileName + " [OpenDbf]");
    return;
  }
  const auto refuse = [&](int code, const std::string& text) {
    files.Close(file);
    support::RaiseError(code, text);
  };

  std::vector<std::uint8_t> block(dbf::kHeaderBlockSize);
  std::size_t got = 0;
  rc = files.Read(file, block.data(), block.size(), got);
  std::int64_t size = 0;
  if (rc == 0) rc = files.Size(file, size);
  if (rc != 0) return refuse(rc, "Fehler beim Lesen von " + area.FileName);
  block.resize(got);

  DbfHeaderInfo info;
  switch (ParseDbfHeader(block, info)) {
    case HeaderFault::kNone:
      break;
    case HeaderFault::kNotDbase:
      return refuse(210, support::TrimRight(area.FileName) + " ist keine dBASE Datei.");
    case HeaderFault::kBadFieldType: {
      const FieldDesc& bad = info.fields.back();
      return refuse(211, "Field: " + bad.Name + " [" + bad.Type + "] in " + area.FileName +
                             " is not a valid field type.");
    }
  }

  const std::int64_t records = RecordsInFile(size, info);
  if (records > kMaxRecordCount) {
    return refuse(kTooManyRecords, "Zu viele Datensätze ("_cp437 + std::to_string(records) +
                                       ") in " + area.FileName + " [OpenDbf]");
  }
  area.RecordLength = info.record_length;
  if (!AllocateBuffers(area, std::move(info.fields))) {
    return refuse(217, "Speicher ungenügend zum Öffnen von "_cp437 + area.FileName);
  }
  area.File = file;
  Fill(area, info, block, static_cast<std::int32_t>(records));
}

std::uint32_t HeaderRecordCount(const WorkArea& area) {
  const std::uint8_t* h = area.Header.data();
  return area.IsDbase2() ? dbf::Get16(h + dbf::kDbase2CountOffset)
                         : dbf::Get32(h + dbf::kCountOffset);
}

}  // namespace table
