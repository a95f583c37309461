/*
 * Keeps one optional MemoFile record per work area and ties its life to opening and closing the
 * table. MemoOpen, MemoClose and CurrentMemoFile find the slot through table::CurrentArea, so the
 * caller must have selected the area first. A record in its slot means that the area counts as
 * open: CheckMemoFile tests just that, and MemoOpen refuses a second one.
 */
#include "memo/memo_files.h"

#include <array>
#include <memory>
#include <string>
#include <utility>

#include "memo/dbt_format.h"
#include "memo/memo_io.h"
#include "memo/pack_journal.h"
#include "platform/platform.h"
#include "support/errors.h"
#include "table/file_names.h"
#include "table/work_areas.h"

namespace memo {
namespace {

constexpr int kAlreadyOpen = 1007;
constexpr int kNoMemory = 217;
constexpr int kNoMemoFile = 1019;
// A file record and its name, as the memo record is kept in memory.
constexpr std::size_t kMemoRecordSize = 208;

// One slot more than there are areas, so that area numbers from 1 index it directly; slot 0 stays
// empty. As a local static it is built on first use, whatever the start-up order.
std::array<std::unique_ptr<MemoFile>, table::kAreaCount + 1>& Records() {
  static std::array<std::unique_ptr<MemoFile>, table::kAreaCount + 1> records;
  return records;
}

bool IsArea(int n) {
  return n >= 1 && n <= table::kAreaCount;
}

}  // namespace

MemoFile* AreaMemoFile(int n) {
  return IsArea(n) ? Records()[static_cast<std::size_t>(n)].get() : nullptr;
}

MemoFile* CurrentMemoFile() {
  return AreaMemoFile(table::CurrentArea);
}

std::string MemoFileName() {
  const table::WorkArea* area = table::CurrentWorkArea();
  return table::MemoFileName(area != nullptr ? area->FileName : std::string());
}

bool CheckMemoFile(std::string_view operation) {
  if (CurrentMemoFile() != nullptr) return false;
  const table::WorkArea* area = table::CurrentWorkArea();
  support::RaiseError(kNoMemoFile, (area != nullptr ? area->FileName : std::string()) +
                                       " No Memo Field [" + std::string(operation) + "]");
  return true;
}

void MemoOpen(const std::string& table_name) {
  const std::string name = table::MemoFileName(table_name);
  const std::string context = name + " [USE or PACK]";
  // A pack stopped half way is finished first: until then the fields and
  // the memo file may not belong together.
  if (IsArea(table::CurrentArea) && !Records()[table::CurrentArea] &&
      !FinishInterruptedPack(name)) {
    return;
  }
  if (!FileExists(name)) return support::RaiseError(platform::dos::kFileNotFound, context);
  if (!IsArea(table::CurrentArea)) return;
  std::unique_ptr<MemoFile>& record = Records()[table::CurrentArea];
  if (record) return support::RaiseError(kAlreadyOpen, context);
  if (platform::Current().heap().MaxAvail() < kMemoRecordSize) {
    return support::RaiseError(kNoMemory, context);
  }
  // The record is built aside and enters its slot only after the open succeeded. A failed open
  // drops it with its heap charge, and a later MemoOpen is not refused with 1007.
  auto opened = std::make_unique<MemoFile>();
  opened->Name = name;
  opened->Charge = platform::HeapBlock(kMemoRecordSize);
  const int rc = platform::Current().files().Open(name, platform::Access::kReadWrite,
                                                  platform::Share::kExclusive, opened->File);
  if (rc != 0) return support::RaiseError(rc, context);
  record = std::move(opened);
}

void MemoClose() {
  if (!IsArea(table::CurrentArea)) return;
  // The slot is emptied before anything can fail, so the area is free for MemoOpen whatever Close
  // returns.
  std::unique_ptr<MemoFile> record = std::move(Records()[table::CurrentArea]);
  if (!record) return;
  // A pack that could not open the memo file again left no handle.
  const int rc =
      record->File != platform::kNoHandle ? platform::Current().files().Close(record->File) : 0;
  const std::string name = record->Name;
  record.reset();
  if (rc != 0) support::RaiseError(rc, name + " [USE, CloseDatabases]");
}

void CreateMemoFile(const std::string& name) {
  const std::string memo_name = table::MemoFileName(name);
  platform::FileSystem& files = platform::Current().files();
  platform::FileHandle file = platform::kNoHandle;
  int rc = files.Create(memo_name, platform::Share::kExclusive, file);
  if (rc == 0) {
    std::string bytes(dbt::kNewFileSize, '\0');
    // The low byte of a little-endian 32-bit number: the next free block is 1, right after the
    // header block.
    bytes[dbt::kNextFreeOffset] = 1;
    bytes.back() = dbt::kEndMarker;
    rc = WriteAt(file, 0, bytes);
    const int close_rc = files.Close(file);
    // The file is closed even after a failed write, and the first failure is the one reported.
    if (rc == 0) rc = close_rc;
    if (rc != 0) files.Delete(memo_name);
  }
  if (rc != 0) support::RaiseError(rc, memo_name + " [CreateMemoFile]");
}

void ForgetMemoFiles() {
  for (auto& record : Records()) record.reset();
}

}  // namespace memo
