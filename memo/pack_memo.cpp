#include "memo/pack_memo.h"

#include <cstdint>
#include <string>
#include <vector>

#include "memo/dbt_format.h"
#include "memo/memo_copy.h"
#include "memo/memo_files.h"
#include "memo/memo_io.h"
#include "memo/pack_journal.h"
#include "memo/read_memo.h"
#include "platform/platform.h"
#include "support/errors.h"
#include "table/field_values.h"
#include "table/peek_poke.h"
#include "table/work_areas.h"

namespace memo {
namespace {

constexpr int kNoRoomToPack = 1012;
constexpr int kMemoWriteError = 1005;
constexpr auto kBlock = static_cast<std::int64_t>(dbt::kBlockSize);

// A failure of one step: its code and the text to report it with.
struct Failure {
  int code = 0;
  std::string context;
  explicit operator bool() const { return code != 0; }
};

// The steps and their order are those of the switch in pack_journal.h.
class MemoPack {
 public:
  MemoPack(table::WorkArea& area, MemoFile& memo)
      : area_(area),
        memo_(memo),
        memo_name_(memo.Name),
        temp_name_(PackTempName(memo.Name)),
        journal_name_(PackJournalName(memo.Name)) {}

  void Run();

 private:
  Failure CheckRoom();
  Failure CreateTemp();
  Failure CopyReferencedMemos();
  Failure CopyField(std::int32_t record, std::uint8_t field);
  Failure FinishTemp();
  Failure WriteJournal();
  Failure Renumber(std::size_t& written);
  bool Undo(std::size_t count);
  void ReplaceMemoFile();
  void Abandon(const Failure& failure);
  void LeaveForNextOpen(const Failure& failure);

  Failure Io(int code) const { return Failure{code, memo_name_}; }
  Failure Short(int code) const {
    return Io(code == platform::dos::kDiskFull ? kMemoWriteError : code);
  }

  table::WorkArea& area_;
  MemoFile& memo_;
  const std::string memo_name_;
  const std::string temp_name_;
  const std::string journal_name_;
  platform::FileHandle temp_ = platform::kNoHandle;
  std::int64_t temp_size_ = 0;
  std::vector<JournalEntry> renumbering_;
  bool journal_written_ = false;
  bool dangling_ = false;  // a field pointed beyond the end of the file
};

void MemoPack::Run() {
  Failure failure = CheckRoom();
  if (!failure) failure = CreateTemp();
  // Until the temporary file exists there is nothing to clean up.
  if (failure) return support::RaiseError(failure.code, failure.context);
  failure = CopyReferencedMemos();
  if (!failure) failure = FinishTemp();
  if (!failure) failure = WriteJournal();
  if (failure) return Abandon(failure);
  // The journal is on disk: from here on the pack is finished, now or at
  // the next opening, unless the old numbers are all back.
  std::size_t written = 0;
  if (Failure renumbered = Renumber(written)) {
    return Undo(written) ? Abandon(renumbered) : LeaveForNextOpen(renumbered);
  }
  ReplaceMemoFile();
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
  const std::size_t length = area_.Fields[n - 1].Length;
  // A record the file does not hold whole cannot get its new number.
  if (old_text.size() != length) return Failure{platform::dos::kReadFault, area_.FileName};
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

Failure MemoPack::WriteJournal() {
  const int rc = WritePackJournal(memo_name_, renumbering_);
  journal_written_ = rc == 0;
  return Short(rc);
}

// written: how many fields got their new text before a failure.
Failure MemoPack::Renumber(std::size_t& written) {
  for (written = 0; written < renumbering_.size(); ++written) {
    const JournalEntry& change = renumbering_[written];
    table::Poke(change.new_text, change.field, change.record);
    if (support::ErrorResult != 0) {
      ++written;  // perhaps in part
      return Failure{support::ErrorResult, area_.FileName};
    }
  }
  if (const int rc = platform::Current().files().Commit(area_.File); rc != 0) {
    return Failure{rc, area_.FileName};
  }
  return {};
}

// Writes the old numbers back into the first count renumbered fields;
// true when they are all back on disk.
bool MemoPack::Undo(std::size_t count) {
  bool undone = true;
  for (std::size_t i = 0; i < count; ++i) {
    const JournalEntry& change = renumbering_[i];
    table::Poke(change.old_text, change.field, change.record);
    undone = undone && support::ErrorResult == 0;
  }
  return platform::Current().files().Commit(area_.File) == 0 && undone;
}

// The old memo file goes, the packed file takes its name, and the journal
// goes last; then the memo file is opened again under its name. Should the
// old file stay, the old numbers come back.
void MemoPack::ReplaceMemoFile() {
  platform::FileSystem& files = platform::Current().files();
  files.Close(memo_.File);
  memo_.File = platform::kNoHandle;
  if (const int rc = files.Delete(memo_name_); rc != 0) {
    if (files.Open(memo_name_, platform::Access::kReadWrite, platform::Share::kExclusive,
                   memo_.File) != 0) {
      memo_.File = platform::kNoHandle;
    }
    return Undo(renumbering_.size()) ? Abandon(Io(rc)) : LeaveForNextOpen(Io(rc));
  }
  int rc = files.Rename(temp_name_, memo_name_);
  if (rc == 0) rc = files.Delete(journal_name_);
  if (rc != 0) return LeaveForNextOpen(Io(rc));
  if (const int open_rc = files.Open(memo_name_, platform::Access::kReadWrite,
                                     platform::Share::kExclusive, memo_.File);
      open_rc != 0) {
    memo_.File = platform::kNoHandle;
    return support::RaiseError(open_rc, memo_name_ + " [USE or PACK]");
  }
  if (dangling_) support::RaiseError(kBadMemoAddress, memo_name_);
}

// Nothing was changed that the old memo file does not fit: the journal
// goes (first, so that a packed file never outlives it), then the packed
// file.
void MemoPack::Abandon(const Failure& failure) {
  platform::FileSystem& files = platform::Current().files();
  if (temp_ != platform::kNoHandle) files.Close(temp_);
  temp_ = platform::kNoHandle;
  const int rc = journal_written_ ? files.Delete(journal_name_) : 0;
  if (rc != 0 && rc != platform::dos::kFileNotFound) return LeaveForNextOpen(failure);
  files.Delete(temp_name_);
  support::RaiseError(failure.code, failure.context);
}

// The fields may hold new numbers that the open memo file does not fit:
// it is closed, so that no note is shown or written until the next
// opening finishes the pack from the journal.
void MemoPack::LeaveForNextOpen(const Failure& failure) {
  if (memo_.File != platform::kNoHandle) platform::Current().files().Close(memo_.File);
  memo_.File = platform::kNoHandle;
  MemoClose();
  support::RaiseError(failure.code, failure.context);
}

}  // namespace

void PackMemoFile() {
  support::ErrorResult = 0;
  if (CheckMemoFile("PackMemoFile")) return;
  MemoPack(*table::CurrentWorkArea(), *CurrentMemoFile()).Run();
}

}  // namespace memo
