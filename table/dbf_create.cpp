// Creating an empty table, and its empty memo file when it has memo
// fields. Creation is all or nothing: both files are written under
// temporary names and renamed into place only when complete, so that a
// failure (reported with its real cause) or a kill part way leaves either
// the complete new files or no table at all, and an old table of the name
// stays until the new one is ready.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "support/errors.h"
#include "support/text.h"
#include "table/area_buffers.h"
#include "table/dbf.h"
#include "table/dbf_format.h"
#include "table/dbf_write.h"
#include "table/file_names.h"
#include "table/open_mode.h"
#include "table/update_date.h"

namespace table {
namespace {

constexpr int kBadFieldList = 211;
constexpr std::size_t kMemoBlockSize = 512;
// The new table and memo file are written under these extensions in the
// table's directory and renamed into place when complete.
constexpr const char* kTableTempExtension = ".$DB";
constexpr const char* kMemoTempExtension = ".$DM";

char Upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// The field as stored: capitals, fixed lengths forced, decimals only for
// 'N'. False for an unknown type.
bool Normalise(const FieldDesc& given, FieldDesc& field) {
  field.Name.clear();
  for (char c : given.Name.substr(0, dbf::kMaxNameLength)) field.Name.push_back(Upper(c));
  field.Type = Upper(given.Type);
  field.Length = given.Length;
  field.Decimals = field.Type == 'N' ? given.Decimals : 0;
  switch (field.Type) {
    case 'L':
      field.Length = dbf::kLogicalLength;
      break;
    case 'D':
      field.Length = dbf::kDateLength;
      break;
    case 'M':
      field.Length = dbf::kMemoLength;
      break;
    default:
      break;
  }
  return IsValidFieldType(field.Type);
}

// The header block: prefix, descriptors, terminator, and the zero byte
// after it that closing turns into the end marker.
std::vector<std::uint8_t> BuildHeader(const std::vector<FieldDesc>& fields, bool has_memo,
                                      std::uint16_t header_length, std::uint16_t record_length) {
  std::vector<std::uint8_t> header(header_length + std::size_t{1}, 0);
  header[0] = has_memo ? dbf::kVersionDbase3Memo : dbf::kVersionDbase3;
  dbf::Put16(&header[dbf::kHeaderLengthOffset], header_length);
  dbf::Put16(&header[dbf::kRecordLengthOffset], record_length);
  header[dbf::kCodePageOffset] = dbf::kCodePage437Mark;
  std::size_t pos = dbf::kPrefixSize;
  for (const FieldDesc& field : fields) {
    std::copy(field.Name.begin(), field.Name.end(),
              header.begin() + static_cast<std::ptrdiff_t>(pos));
    header[pos + dbf::kTypeOffset] = static_cast<std::uint8_t>(field.Type);
    header[pos + dbf::kLengthOffset] = field.Length;
    header[pos + dbf::kDecimalsOffset] = field.Decimals;
    pos += dbf::kDescriptorSize;
  }
  header[pos] = dbf::kFieldTerminator;
  return header;
}

// The empty memo file: one 512-byte block naming 1 as the next free block,
// then the end marker; written under file_name, reported as memo_name.
bool WriteMemoFile(const std::string& file_name, const std::string& memo_name) {
  auto& files = platform::Current().files();
  platform::FileHandle file = platform::kNoHandle;
  int rc = files.Create(file_name, platform::Share::kExclusive, file);
  if (rc != 0) {
    support::RaiseError(rc,
                        "Erstellung unmöglich für Memo-Datei "_cp437 + memo_name + " [CreateDbf]");
    return false;
  }
  std::vector<std::uint8_t> bytes(kMemoBlockSize + 1, 0);
  dbf::Put32(bytes.data(), 1);
  bytes[kMemoBlockSize] = dbf::kEndMarker;
  rc = WriteAt(file, 0, bytes.data(), bytes.size());
  const int close_rc = files.Close(file);
  if (rc == 0) rc = close_rc;
  if (rc != 0) {
    files.Delete(file_name);
    support::RaiseError(rc, memo_name + " [CreateDbf]");
    return false;
  }
  return true;
}

// Whether an existing file of that name may be replaced: nobody holds it
// open (another copy of the program keeps its table locked). 0 when it
// may or does not exist (a missing directory is reported by the create).
int ReplaceableOrMissing(const std::string& name) {
  auto& files = platform::Current().files();
  platform::FileHandle file = platform::kNoHandle;
  const int rc = files.Open(name, platform::Access::kReadWrite, platform::Share::kExclusive, file);
  if (rc == platform::dos::kFileNotFound || rc == platform::dos::kPathNotFound) return 0;
  if (rc == 0) return files.Close(file);
  return rc;
}

int DeleteIfPresent(const std::string& name) {
  const int rc = platform::Current().files().Delete(name);
  return rc == platform::dos::kFileNotFound ? 0 : rc;
}

// The new files, complete under their temporary names, take the place of
// the old ones. The old table goes first and the new table comes last: a
// program killed on the way leaves no table (which the next start creates
// again), never a table with another table's memo file or none.
int MoveIntoPlace(const std::string& table_temp, const std::string& table_name,
                  const std::string& memo_temp, const std::string& memo_name) {
  auto& files = platform::Current().files();
  int rc = DeleteIfPresent(table_name);
  if (rc == 0 && !memo_temp.empty()) {
    rc = DeleteIfPresent(memo_name);
    if (rc == 0) rc = files.Rename(memo_temp, memo_name);
  }
  if (rc == 0) rc = files.Rename(table_temp, table_name);
  return rc;
}

}  // namespace

void CreateDbf(WorkArea& area, std::string_view name, std::span<const FieldDesc> fields) {
  support::ErrorResult = 0;
  if (fields.size() > dbf::kMaxFields) {
    support::ErrorResult = kBadFieldList;
    return;
  }
  std::vector<FieldDesc> stored(fields.size());
  bool has_memo = false;
  std::size_t record_length = 1;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (!Normalise(fields[i], stored[i])) {
      support::ErrorResult = kBadFieldList;
      return;
    }
    stored[i].Offset = static_cast<std::uint16_t>(record_length);
    record_length += stored[i].Length;
    has_memo = has_memo || stored[i].Type == 'M';
  }
  const auto header_length =
      static_cast<std::uint16_t>(dbf::kDescriptorSize * (fields.size() + 1) + 1);
  const std::vector<std::uint8_t> header =
      BuildHeader(stored, has_memo, header_length, static_cast<std::uint16_t>(record_length));

  const std::string caller_name(name);
  area = WorkArea{};
  area.FileName = support::DefaultExtension(name, "DBF");
  area.HeaderLength = header_length;
  area.RecordLength = static_cast<std::uint16_t>(record_length);
  area.HasMemo = has_memo;
  // The memory is checked before the file exists, so that a refusal leaves
  // nothing behind.
  if (!AllocateBuffers(area, std::move(stored))) {
    support::RaiseError(
        217, "Speicher ungenügend zum Erstellen von "_cp437 + caller_name + " [CreateDbf]");
    return;
  }

  auto& files = platform::Current().files();
  const std::string write_failed = "Fehler beim Schreiben von " + caller_name + ". [CreateDbf]";
  const std::string memo_name = has_memo ? MemoFileName(area.FileName) : std::string();
  const std::string memo_failed =
      "Erstellung unmöglich für Memo-Datei "_cp437 + memo_name + " [CreateDbf]";
  int rc = ReplaceableOrMissing(area.FileName);
  if (rc == 0 && has_memo) {
    rc = ReplaceableOrMissing(memo_name);
    if (rc != 0) {
      ReleaseBuffers(area);
      support::RaiseError(rc, memo_failed);
      return;
    }
  }
  const std::string table_temp = NameWithoutExtension(area.FileName) + kTableTempExtension;
  const std::string memo_temp =
      has_memo ? NameWithoutExtension(area.FileName) + kMemoTempExtension : std::string();
  area.OpenMode = kReadWriteTable;
  if (rc == 0) rc = files.Create(table_temp, area.OpenMode.share, area.File);
  if (rc != 0) {
    ReleaseBuffers(area);
    support::RaiseError(rc, write_failed);
    return;
  }
  rc = WriteAt(area.File, 0, header.data(), header.size());
  if (rc != 0) {
    files.Close(area.File);
    files.Delete(table_temp);
    ReleaseBuffers(area);
    support::RaiseError(rc, write_failed);
    return;
  }

  std::copy_n(header.begin(), area.Header.size(), area.Header.begin());
  area.State = TableState::kAppended;
  area.RecordCount = 0;
  area.AtEOF = area.AtBOF = true;
  const platform::DateTime today = platform::Current().clock().Now();
  SetUpdateDate(area, today.year, today.month, today.day);

  rc = FinishAndClose(area);
  if (rc != 0) {
    files.Delete(table_temp);
    support::RaiseError(rc, "Datei:  " + area.FileName + " [CloseDbf(" + area.FileName + ")]");
    return;
  }
  if (has_memo && !WriteMemoFile(memo_temp, memo_name)) {
    files.Delete(table_temp);
    return;
  }
  rc = MoveIntoPlace(table_temp, area.FileName, memo_temp, memo_name);
  if (rc != 0) {
    files.Delete(table_temp);
    if (has_memo) files.Delete(memo_temp);
    support::RaiseError(rc, write_failed);
  }
}

}  // namespace table
