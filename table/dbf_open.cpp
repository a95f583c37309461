// Opening a table: the header is checked before anything is trusted, and a
// refused file is closed again without a byte written to it.
#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "support/errors.h"
#include "support/text.h"
#include "table/area_buffers.h"
#include "table/dbf.h"
#include "table/dbf_format.h"
#include "table/dbf_header.h"
#include "table/update_date.h"

namespace table {
namespace {

// Records in the file, from its size: a partial record at the end (or the
// end marker) is not counted.
std::int32_t RecordsInFile(std::int64_t size, const DbfHeaderInfo& info) {
  const std::int64_t records =
      std::max<std::int64_t>(size - info.header_length, 0) / info.record_length;
  return static_cast<std::int32_t>(
      std::min<std::int64_t>(records, std::numeric_limits<std::int32_t>::max()));
}

void Fill(WorkArea& area, const DbfHeaderInfo& info, const std::vector<std::uint8_t>& block,
          std::int64_t size) {
  std::copy_n(block.begin(), area.Header.size(), area.Header.begin());
  area.HasMemo = info.has_memo;
  area.HeaderLength = info.header_length;
  area.State = TableState::kClean;
  SetUpdateDate(area, info.year, info.month, info.day);
  area.RecordCount = RecordsInFile(size, info);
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
  area.OpenMode = FileOpenMode{platform::Access::kReadWrite, platform::Share::kExclusive};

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

  area.RecordLength = info.record_length;
  if (!AllocateBuffers(area, std::move(info.fields))) {
    return refuse(217, "Speicher ungenügend zum Öffnen von "_cp437 + area.FileName);
  }
  area.File = file;
  Fill(area, info, block, size);
}

}  // namespace table
