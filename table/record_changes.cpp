// Appending, rewriting and marking records, the last-update date and
// forced flushing.
#include "table/record_changes.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "support/country.h"
#include "support/dates.h"
#include "support/errors.h"
#include "table/busy_indicator.h"
#include "table/dbf.h"
#include "table/dbf_format.h"
#include "table/dbf_write.h"
#include "table/engine_hooks.h"
#include "table/field_access.h"
#include "table/open_mode.h"
#include "table/record_write.h"
#include "table/relation_step.h"
#include "table/work_areas.h"

namespace table {
namespace {

constexpr int kNoRecord = 212;

std::string Quoted(const std::string& text) {
  return "\"" + text + "\"";
}

void Call(const std::function<void()>& slot) {
  if (slot) slot();
}

void MarkChanged(WorkArea& area) {
  if (area.State != TableState::kAppended) area.State = TableState::kChanged;
}

// The forced flush after a record or mark was rewritten. A header still
// owed (a failed flush, or a count the opening found wrong) goes with it,
// so that the first write puts the right count and end marker on disk.
void FlushRewrite(WorkArea& area) {
  if (FlushTableWritesOn && area.State == TableState::kAppended) {
    FlushTable(area);
  } else {
    FlushFile(area.File);
  }
}

// Takes back a failed append: the file is cut where the new record began
// and the end marker written there again. The state becomes Appended, so
// that the next flush or close writes header and end marker in any case.
void UndoAppend(WorkArea& area, std::int32_t n) {
  auto& files = platform::Current().files();
  const std::int64_t end = RecordOffset(area, n);
  if (files.Seek(area.File, end) == 0 && files.Truncate(area.File) == 0) {
    WriteAt(area.File, end, &dbf::kEndMarker, 1);
  }
  area.State = TableState::kAppended;
}

// The area as it was before a change, to go back to when the change fails
// after its record reached the file.
struct Before {
  explicit Before(const WorkArea& area)
      : image(area.RecordBuffer.str()),
        count(area.RecordCount),
        recno(area.RecNo),
        at_eof(area.AtEOF),
        at_bof(area.AtBOF) {}

  std::string image;
  std::int32_t count;
  std::int32_t recno;
  bool at_eof;
  bool at_bof;
};

// IxMarkChanging, keeping the record being changed (as image and as
// UserRecord) and the position: an index an earlier failure left damaged
// is rebuilt first, which goes through every record.
void PrepareIndexes(WorkArea& area) {
  const Before before(area);
  const std::vector<std::uint8_t> user(area.UserRecord, area.UserRecord + area.UserRecordSize);
  EngineHooks.IxMarkChanging();
  area.RecordBuffer = before.image;
  std::copy(user.begin(), user.end(), area.UserRecord);
  area.RecNo = before.recno;
  area.AtEOF = before.at_eof;
  area.AtBOF = before.at_bof;
}

// After a change was taken back: an index the failure left damaged is
// rebuilt at once where the disk allows it, so that navigation meanwhile
// goes by a right one (otherwise the next change rebuilds it).
void RepairIndexes(WorkArea& area, bool indexed) {
  if (indexed && EngineHooks.IxMarkChanging) PrepareIndexes(area);
}

// Keeps the error that made a change fail across the writes that take it
// back.
class KeptError {
 public:
  KeptError() : error_(support::ErrorResult), context_(support::ErrorContext) {}
  ~KeptError() {
    support::ErrorResult = error_;
    support::ErrorContext = context_;
  }
  KeptError(const KeptError&) = delete;
  KeptError& operator=(const KeptError&) = delete;

 private:
  std::int16_t error_;
  std::string context_;
};

// A change either reaches the table and every index, or none of them: an
// append whose header, end marker or keys failed after its record was
// written is taken back (the index engine has taken back the keys it
// added). The file is cut again, count and position are those of before,
// and with forced flushing the header is written back. The UserRecord keeps
// the values the change was made with, so the caller can try again.
void TakeBackAppend(WorkArea& area, const Before& before, bool indexed) {
  const KeptError kept;
  const std::int32_t added = area.RecordCount;
  area.ReadAheadBlock.Forget();
  area.RecordCount = before.count;
  area.RecNo = before.recno;
  area.AtEOF = before.at_eof;
  area.AtBOF = before.at_bof;
  area.RecordBuffer = before.image;
  UndoAppend(area, added);
  if (FlushTableWritesOn) FlushTable(area);
  RepairIndexes(area, indexed);
}

// The same for a rewritten record: its old image goes back. When that
// fails too, the record no longer matches the keys the indexes kept, and
// they are left to be rebuilt.
void TakeBackReplace(WorkArea& area, const Before& before, bool indexed) {
  const KeptError kept;
  area.ReadAheadBlock.Forget();
  const int rc =
      WriteAt(area.File, RecordOffset(area, area.RecNo), before.image.data(), before.image.size());
  area.RecordBuffer = before.image;
  if (rc != 0 && indexed) Call(EngineHooks.IxMarkDamaged);
  RepairIndexes(area, indexed);
}

// The end of Append and Replace: error screen for an error the index
// engine left, then the relation step.
void FinishChange(WorkArea& area) {
  if (support::ErrorResult != 0 && support::HaltOnError) support::ShowErrorAndHalt();
  RelationStep(area);
}

void SetDeletionMark(bool deleted) {
  if (NoTableInArea(deleted ? "DeleteRec" : "RecallRec")) return;
  WorkArea& area = *CurrentWorkArea();
  support::ErrorResult = 0;
  if (area.RecNo < 1 || area.RecNo > area.RecordCount) return;
  if (RefusedAsReadOnly(area, "Datei:  " + area.FileName + " [DeleteRec/RecallRec]")) return;
  const char mark = deleted ? '*' : ' ';
  const int rc = WriteAt(area.File, RecordOffset(area, area.RecNo), &mark, 1);
  if (rc != 0) {
    area.ReadAheadBlock.Forget();
    support::RaiseError(rc, "Datei:  " + area.FileName + " [DeleteRec/RecallRec]");
    return;
  }
  area.ReadAheadBlock.Written(area.RecNo, 0, &mark, 1, area.RecordBuffer);
  area.UserRecord[0] = deleted ? 1 : 0;
  area.RecordBuffer.writable()[0] = mark;
  MarkChanged(area);
  FlushRewrite(area);
}

std::string TwoDigits(int value) {
  value %= 100;
  return {static_cast<char>('0' + value / 10), static_cast<char>('0' + value % 10)};
}

}  // namespace

void FlushTableWrites() {
  FlushTableWritesOn = true;
}

bool MarkIndexesChanging(bool indexed) {
  if (!indexed || !EngineHooks.IxMarkChanging) return true;
  WorkArea* area = CurrentWorkArea();
  if (area == nullptr) return true;
  PrepareIndexes(*area);
  if (support::ErrorResult == 0) return true;
  if (support::HaltOnError) support::ShowErrorAndHalt();
  return false;
}

bool WriteRecord(WorkArea& area, std::int32_t n) {
  support::ErrorResult = 0;
  const bool append = n > area.RecordCount;
  if (append) n = area.RecordCount + 1;
  if (RecordWriteRefused(area, append)) return false;
  DbTick();
  const int rc =
      WriteAt(area.File, RecordOffset(area, n), area.RecordBuffer.data(), area.RecordLength);
  if (rc != 0) {
    // Part of the record may have reached the file.
    area.ReadAheadBlock.Forget();
    if (append) UndoAppend(area, n);
    support::RaiseError(rc, "Datei:  " + area.FileName + " [Replace/Append/PutDbfRecord]");
    return false;
  }
  area.ReadAheadBlock.Written(n, 0, area.RecordBuffer.data(), area.RecordLength, area.RecordBuffer);
  if (append) {
    area.RecordCount = n;
    area.RecNo = n;
    area.State = TableState::kAppended;
    if (FlushTableWritesOn) FlushTable(area);
  } else {
    MarkChanged(area);
    FlushRewrite(area);
  }
  return true;
}

void PutDbfRecord(WorkArea& area, std::int32_t n) {
  WriteRecord(area, n);
}

void Append() {
  if (NoTableInArea("Append")) return;
  WorkArea& area = *CurrentWorkArea();
  support::ErrorResult = 0;
  const Before before(area);
  UserToRecord(area);
  const bool indexed = Indexed();
  if (RecordWriteRefused(area, true) || !MarkIndexesChanging(indexed) ||
      !WriteRecord(area, area.RecordCount + 1)) {
    area.RecordBuffer = before.image;
    return;
  }
  // The record is in the file; a failure from here on takes it back.
  if (support::ErrorResult == 0) {
    RecordToUser(area);
    if (indexed) Call(EngineHooks.IxAppendKeys);
  }
  if (support::ErrorResult != 0) {
    TakeBackAppend(area, before, indexed);
    return;
  }
  if (indexed) Call(EngineHooks.IxRefreshKeys);
  area.RecNo = area.RecordCount;
  area.AtEOF = area.AtBOF = false;
  FinishChange(area);
}

void Replace() {
  if (NoTableInArea("Replace")) return;
  WorkArea& area = *CurrentWorkArea();
  support::ErrorResult = 0;
  if (area.RecNo <= 0) {
    support::RaiseError(kNoRecord, "Datenbank " + Quoted(area.FileName) + " ist leer. [REPLACE]");
    return;
  }
  if (area.RecNo >= area.RecordCount + 1) {
    support::RaiseError(kNoRecord,
                        "Datenbank " + Quoted(area.FileName) + " beim EOF angelangt. [REPLACE]");
    return;
  }
  const bool indexed = Indexed();
  const Before before(area);
  UserToRecord(area);
  if (RecordWriteRefused(area, false) || !MarkIndexesChanging(indexed)) {
    area.RecordBuffer = before.image;
    return;
  }
  // A failed write may have stored part of the new image, a failed flush
  // or key change all of it: the old record goes back (the index engine
  // has put back the keys it moved).
  if (WriteRecord(area, area.RecNo) && support::ErrorResult == 0) {
    RecordToUser(area);
    if (indexed) Call(EngineHooks.IxReplaceKeys);
  }
  if (support::ErrorResult != 0) {
    TakeBackReplace(area, before, indexed);
    return;
  }
  if (indexed) Call(EngineHooks.IxRefreshKeys);
  FinishChange(area);
}

void DeleteRec() {
  SetDeletionMark(true);
}

void RecallRec() {
  SetDeletionMark(false);
}

std::string LUpdate() {
  if (NoTableInArea("LUpdate")) return {};
  const WorkArea& area = *CurrentWorkArea();
  const std::string month = TwoDigits(area.UpdateMonth);
  const std::string day = TwoDigits(area.UpdateDay);
  const std::string year =
      support::FourDigitYears ? std::to_string(area.UpdateYear) : TwoDigits(area.UpdateYear);
  switch (support::DateStyle) {
    case 0:
      return month + "/" + day + "/" + year;
    case 1:
      return year + "." + month + "." + day;
    case 3:
      return day + "-" + month + "-" + year;
    case 4:
    case 5:
    case 6:
      return day + "." + month + "." + year;
    default:
      return day + "/" + month + "/" + year;
  }
}

void FlushFile(platform::FileHandle file) {
  if (!FlushTableWritesOn) return;
  const int rc = platform::Current().files().Commit(file);
  if (rc != 0)
    support::RaiseError(rc, "Ausschreibung(flush) unmöglich für die Datei [FlushFile]"_cp437);
}

}  // namespace table
