#include "memo/pack_memo.h"

#include <cstdint>
#include <string>
#include <vector>

#include "memo/dbt_format.h"
#include "memo/memo_copy.h"
#include "memo/memo_files.h"
#include "memo/memo_io.h"
#include "memo/read_memo.h"
#include "platform/platform.h"
#include "support/errors.h"
#include "table/field_values.h"
#include "table/file_names.h"
#include "table/peek_poke.h"
#include "table/work_areas.h"

namespace memo {
namespace {

constexpr int kNoRoomToPack = 1012;
constexpr int kMemoWriteError = 1005;
constexpr auto kBlock = static_cast<std::int64_t>(dbt::kBlockSize);

// One memo field whose stored number changes.
struct Renumbering {
  std::int32_t record;
  std::uint8_t field;
  std::string old_text;
  std::string new_text;
};

// A failure of one step: its code and the text to report it with.
struct Failure {
  int code = 0;
  std::string context;
  explicit operator bool() const { return code != 0; }
};

class MemoPack {
 public:
  MemoPack(table::WorkArea& area, MemoFile& memo)
      : area_(area),
        memo_(memo),
        memo_name_(memo.Name),
        temp_name_(table::NameWithoutExtension(memo.Name) + ".$$$"),
        backup_name_(table::NameWithoutExtension(memo.Name) + ".$DT") {}

  void Run();

 private:
  Failure CheckRoom();
  Failure CreateTemp();
  Failure CopyReferencedMemos();
  Failure CopyField(std::int32_t record, std::uint8_t field);
  Failure FinishTemp();
  Failure Renumber();
  void Undo(std::size_t count);
  Failure ReplaceMemoFile();
  void Abandon(const Failure& failure);

  Failure Io(int code) const { return Failure{code, memo_name_}; }
  Failure Short(int code) const {
    return Io(code == platform::dos::kDiskFull ? kMemoWriteError : code);
  }

  table::WorkArea& area_;
  MemoFile& memo_;
  const std::string memo_name_;
  const std::string temp_name_;
  const std::string backup_name_;
  platform::FileHandle temp_ = platform::kNoHandle;
  std::int64_t temp_size_ = 0;
  std::vector<Renumbering> renumbering_;
  bool dangling_ = false;  // a field pointed beyond the end of the file
};

void MemoPack::Run() {
  Failure failure = CheckRoom();
  if (!failure) failure = CreateTemp();
  // Until the temporary file exists there is nothing to clean up.
  if (failure) return support::RaiseError(failure.code, failure.context);
  failure = CopyReferencedMemos();
  if (!failure) failure = FinishTemp();
  if (!failure) failure = Renumber();
  if (!failure) failure = ReplaceMemoFile();
  if (failure) return Abandon(failure);
  if (dangling_) support::RaiseError(kBadMemoAddress, memo_name_);
}

Failure MemoPack::CheckRoom() {
  std::int64_t size = 0;
  std::int64_t free = 0;
  int rc = FileSize(memo_.File, size);
  if (rc == 0) rc = FreeSpaceFor(memo_name_, free);
  if (rc != 0) return Io(rc);
  if (free < size) return Failure{kNoRoomToPack, area_.FileName + " [PackMemoFile]"};
  return {};
}

Failure MemoPack::CreateTemp() {
  platform::FileSystem& files = platform::Current().files();
  if (const int rc = files.Create(temp_name_, platform::Share::kExclusive, temp_); rc != 0) {
    temp_ = platform::kNoHandle;
    return Failure{rc, "Unable to create temporary file for PackMemoFile"};
  }
  temp_size_ = kBlock;
  if (const int rc = WriteAt(temp_, 0, std::string(dbt::kBlockSize, '\0')); rc != 0) {
    files.Close(temp_);
    temp_ = platform::kNoHandle;
    files.Delete(temp_name_);
    return Failure{rc, memo_name_ + " [PackMemoFile]"};
  }
  return {};
}

Failure MemoPack::CopyReferencedMemos() {
  for (std::int32_t record = 1; record <= area_.RecordCount; ++record) {
    for (std::size_t n = 0; n < area_.Fields.size(); ++n) {
      if (area_.Fields[n].Type != 'M') continue;
      if (Failure failure = CopyField(record, static_cast<std::uint8_t>(n + 1))) return failure;
    }
  }
  return {};
}

// Copies the memo that field n of the record refers to (if any) and notes its
// new number; the record itself is not touched yet.
Failure MemoPack::CopyField(std::int32_t record, std::uint8_t n) {
  const std::string old_text = table::Peek(n, record);
  if (support::ErrorResult != 0) return Failure{support::ErrorResult, area_.FileName};
  const std::int32_t block = table::IntegerFromField(old_text);
  if (block <= 0) return {};
  // Each memo starts on a block boundary of the packed file.
  const std::int64_t position = (temp_size_ + kBlock - 1) / kBlock * kBlock;
  if (position > temp_size_) {
    const int rc = WriteAt(temp_, temp_size_,
                           std::string(static_cast<std::size_t>(position - temp_size_), '\0'));
    if (rc != 0) return Short(rc);
  }
  temp_size_ = position;
  std::int32_t new_block = static_cast<std::int32_t>(position / kBlock);
  std::int64_t end = 0;
  const int rc = CopyMemo(memo_.File, block, temp_, position, end);
  if (rc == kBadMemoAddress) {
    dangling_ = true;
    new_block = 0;
  } else if (rc != 0) {
    return Short(rc);
  } else {
    temp_size_ = end;
  }
  const std::size_t length = area_.Fields[n - 1].Length;
  std::string new_text = new_block == 0
                             ? std::string(length, ' ')
                             : table::IntegerFieldText(new_block, static_cast<int>(length));
  if (new_text != old_text) renumbering_.push_back({record, n, old_text, std::move(new_text)});
  return {};
}

// One end marker after the last memo and the next free block in the
// header; the file is forced to disk and closed before any record changes.
Failure MemoPack::FinishTemp() {
  platform::FileSystem& files = platform::Current().files();
  int rc = WriteAt(temp_, temp_size_, std::string_view(&dbt::kEndMarker, 1));
  if (rc == 0) ++temp_size_;
  if (rc == 0) {
    rc = WriteLongAt(temp_, dbt::kNextFreeOffset,
                     static_cast<std::uint32_t>(temp_size_ / kBlock + 1));
  }
  if (rc == 0) rc = files.Commit(temp_);
  const int close_rc = files.Close(temp_);
  temp_ = platform::kNoHandle;
  return Short(rc != 0 ? rc : close_rc);
}

Failure MemoPack::Renumber() {
  for (std::size_t i = 0; i < renumbering_.size(); ++i) {
    const Renumbering& change = renumbering_[i];
    table::Poke(change.new_text, change.field, change.record);
    if (support::ErrorResult != 0) {
      const Failure failure{support::ErrorResult, area_.FileName};
      Undo(i + 1);
      return failure;
    }
  }
  if (const int rc = platform::Current().files().Commit(area_.File); rc != 0) {
    Undo(renumbering_.size());
    return Failure{rc, area_.FileName};
  }
  return {};
}

// Writes the old numbers back into the first count renumbered fields.
void MemoPack::Undo(std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    const Renumbering& change = renumbering_[i];
    table::Poke(change.old_text, change.field, change.record);
  }
  platform::Current().files().Commit(area_.File);
  renumbering_.clear();
}

// The old file steps aside under the backup name, the packed file takes
// its name, and only then is the old one deleted; the memo file is opened
// again under its name.
Failure MemoPack::ReplaceMemoFile() {
  platform::FileSystem& files = platform::Current().files();
  files.Close(memo_.File);
  memo_.File = platform::kNoHandle;
  files.Delete(backup_name_);
  int rc = files.Rename(memo_name_, backup_name_);
  if (rc == 0) {
    rc = files.Rename(temp_name_, memo_name_);
    if (rc != 0) files.Rename(backup_name_, memo_name_);
  }
  if (rc == 0) files.Delete(backup_name_);
  const int open_rc =
      files.Open(memo_name_, platform::Access::kReadWrite, platform::Share::kExclusive, memo_.File);
  if (open_rc != 0) memo_.File = platform::kNoHandle;
  if (rc != 0) {
    Undo(renumbering_.size());
    return Io(rc);
  }
  return Failure{open_rc, memo_name_ + " [USE or PACK]"};
}

void MemoPack::Abandon(const Failure& failure) {
  platform::FileSystem& files = platform::Current().files();
  if (temp_ != platform::kNoHandle) files.Close(temp_);
  temp_ = platform::kNoHandle;
  files.Delete(temp_name_);
  support::RaiseError(failure.code, failure.context);
}

}  // namespace

void PackMemoFile() {
  support::ErrorResult = 0;
  if (CheckMemoFile("PackMemoFile")) return;
  MemoPack(*table::CurrentWorkArea(), *CurrentMemoFile()).Run();
}

}  // namespace memo
