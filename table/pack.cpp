// Pack: removes the records marked deleted, moving each kept record at
// most once, in place, front to back; nothing is written before the first
// gap. Whatever happens, the table stays consistent: no record is visible
// twice and the file holds exactly RecordCount records and its end marker.
#include <functional>
#include <string>
#include <utility>

#include "platform/platform.h"
#include "support/errors.h"
#include "table/busy_indicator.h"
#include "table/dbf.h"
#include "table/dbf_format.h"
#include "table/dbf_write.h"
#include "table/engine_hooks.h"
#include "table/field_access.h"
#include "table/navigation.h"
#include "table/open_mode.h"
#include "table/record_changes.h"
#include "table/record_write.h"
#include "table/relation_step.h"
#include "table/work_areas.h"

namespace table {
namespace {

constexpr std::uint8_t kEsc = 27;

// Esc while the Esc option of ReadGets is on asks whether to break off;
// any other key is taken and ignored.
bool UserBreaksOff() {
  if (!EngineHooks.GetsEscapeOn || !EngineHooks.GetsEscapeOn()) return false;
  platform::Platform& platform = platform::Current();
  platform::Keyboard& keyboard = platform.keyboard();
  if (!keyboard.KeyPressed()) return false;
  if (keyboard.ReadBiosKey().ascii != kEsc) return false;
  platform::Console& console = platform.console();
  console.GotoXY(1, EngineHooks.MessageRow ? EngineHooks.MessageRow() : 0);
  console.WriteLn();
  console.Write("Packen abbrechen? [j/n] ");
  for (;;) {
    switch (keyboard.ReadBiosKey().ascii) {
      case 'J':
      case 'j':
        return true;
      case 'N':
      case 'n':
        return false;
      default:
        break;
    }
  }
}

// After a failure part way: the slots from the first gap up to the record
// being read hold deleted records or copies of records already moved (one
// of them perhaps part of a failed write). Marking them deleted leaves
// every record visible exactly once; a later Pack finishes the job.
void MarkGapDeleted(WorkArea& area, std::int32_t gap, std::int32_t reading) {
  const char mark = '*';
  for (std::int32_t n = gap; n < reading; ++n) WriteAt(area.File, RecordOffset(area, n), &mark, 1);
}

// One run of Pack. Forced flushing and the relation procedure are off for
// its duration, and so is halting on errors while records are moved, so
// that a failure can be repaired before it is reported.
class PackRun {
 public:
  explicit PackRun(WorkArea& area)
      : area_(area),
        saved_flush_(FlushTableWritesOn),
        saved_halt_(support::HaltOnError),
        saved_relation_(std::move(area.RelationProc)) {
    FlushTableWritesOn = false;
    support::HaltOnError = false;
    area_.RelationProc = nullptr;
  }
  ~PackRun() { Restore(); }
  PackRun(const PackRun&) = delete;
  PackRun& operator=(const PackRun&) = delete;

  void Run() {
    if (Compact()) Finish();
  }

 private:
  void Restore() {
    if (restored_) return;
    restored_ = true;
    FlushTableWritesOn = saved_flush_;
    support::HaltOnError = saved_halt_;
    area_.RelationProc = std::move(saved_relation_);
  }
  // Moves the kept records down over the gaps; false after a failure or a
  // break-off before anything was moved.
  bool Compact();
  bool MoveDown();
  void Fail(int code, std::string context);
  void Finish();

  WorkArea& area_;
  bool saved_flush_;
  bool saved_halt_;
  std::function<void()> saved_relation_;
  bool restored_ = false;
  std::int32_t read_ = 0;
  std::int32_t write_ = 0;  // first free slot, 0 before the first gap
  std::int32_t kept_ = 0;
  bool broken_off_ = false;
  bool moved_ = false;  // a record went to another slot
};

bool PackRun::Compact() {
  while (read_ < area_.RecordCount) {
    if (!broken_off_ && UserBreaksOff()) {
      if (write_ == 0) {
        Restore();
        GoBottom();
        return false;
      }
      // Records have moved: the rest is kept as it is (deleted ones too)
      // and closes the gap, so no record stays in the file twice.
      broken_off_ = true;
    }
    ++read_;
    GetDbfRecord(area_, read_);
    if (support::ErrorResult != 0) {
      Fail(support::ErrorResult, support::ErrorContext);
      return false;
    }
    if (area_.RecordBuffer[0] == '*' && !broken_off_) {
      if (write_ == 0) write_ = read_;
      continue;
    }
    ++kept_;
    if (write_ != 0 && !MoveDown()) return false;
  }
  return true;
}

// The record just read goes to the first free slot. It always lies before
// the record's own place, so the file never grows.
bool PackRun::MoveDown() {
  DbTick();
  if (!moved_ && !MarkIndexesChanging(Indexed())) {
    Fail(support::ErrorResult, support::ErrorContext);
    return false;
  }
  moved_ = true;
  const int rc = WriteAt(area_.File, RecordOffset(area_, write_), area_.RecordBuffer.data(),
                         area_.RecordLength);
  if (area_.State != TableState::kAppended) area_.State = TableState::kChanged;
  if (rc != 0) {
    Fail(rc, "Datei:  " + area_.FileName + " [Replace/Append/PutDbfRecord]");
    return false;
  }
  area_.ReadAheadBlock.Written(write_, 0, area_.RecordBuffer.data(), area_.RecordLength,
                               area_.RecordBuffer);
  ++write_;
  return true;
}

// The table keeps all its records, with header and end marker matching
// the file, and the indexes follow the records that moved; then the error
// is reported (halting when that is on).
void PackRun::Fail(int code, std::string context) {
  area_.ReadAheadBlock.Forget();
  if (write_ != 0) MarkGapDeleted(area_, write_, read_);
  Restore();
  FlushTable(area_);
  if (moved_ && Indexed() && EngineHooks.IxReindex) EngineHooks.IxReindex();
  support::RaiseError(code, context);
}

void PackRun::Finish() {
  auto& files = platform::Current().files();
  area_.State = TableState::kAppended;
  FlushTableWritesOn = saved_flush_;
  support::HaltOnError = saved_halt_;
  // The count goes first: should cutting the file fail, closing cuts it
  // behind the kept records.
  area_.RecordCount = kept_;
  area_.ReadAheadBlock.Forget();
  const std::int64_t end = RecordOffset(area_, kept_ + 1);
  int rc = files.Seek(area_.File, end);
  if (rc == 0) rc = files.Truncate(area_.File);
  if (rc == 0) rc = WriteAt(area_.File, end, &dbf::kEndMarker, 1);
  Restore();
  if (rc != 0) {
    support::RaiseError(rc, "Fehler beim Packen von " + area_.FileName);
    return;
  }
  FlushTable(area_);
  // A failed header write is what Pack reports, though the rest still
  // runs: the records have moved, and the memo fields and the indexes must
  // follow them. Later failures are reported only when nothing failed
  // before them.
  std::int16_t first_error = support::ErrorResult;
  std::string first_context = support::ErrorContext;
  const auto keep_first = [&] {
    if (first_error != 0 || support::ErrorResult == 0) return;
    first_error = support::ErrorResult;
    first_context = support::ErrorContext;
  };
  const auto report_first = [&] {
    if (first_error == 0) return;
    support::ErrorResult = first_error;
    support::ErrorContext = first_context;
  };
  if (area_.RecordCount == 0) {
    ClearRecord(area_);
    area_.AtEOF = area_.AtBOF = true;
    area_.RecNo = 0;
  } else {
    GetDbfRecord(area_, 1);
    if (support::ErrorResult != 0) return report_first();
    RecordToUser(area_);
    area_.AtEOF = area_.AtBOF = false;
  }
  if (area_.HasMemo && EngineHooks.MemoPack) {
    EngineHooks.MemoPack();
    keep_first();
    // The memo pack renumbered the memo fields on disk: the UserRecord
    // must not keep a stale block number for a later Replace.
    if (area_.RecordCount > 0) {
      GetDbfRecord(area_, 1);
      if (support::ErrorResult != 0) return report_first();
      RecordToUser(area_);
    }
  }
  // The records have moved whatever the memo pack reported: the indexes
  // must follow them.
  if (Indexed() && EngineHooks.IxReindex) {
    support::ErrorResult = 0;
    EngineHooks.IxReindex();
  }
  keep_first();
  if (broken_off_) {
    GoBottom();
  } else {
    RelationStep(area_);
  }
  keep_first();
  report_first();
}

}  // namespace

void Pack() {
  if (NoTableInArea("Pack")) return;
  WorkArea& area = *CurrentWorkArea();
  support::ErrorResult = 0;
  if (area.RecordCount == 0) return;
  if (RefusedAsReadOnly(area, "Fehler beim Packen von " + area.FileName)) return;
  PackRun(area).Run();
}

}  // namespace table
