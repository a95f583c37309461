// Record access and navigation of the current work area.
#include "table/navigation.h"

#include <string>
#include <utility>

#include "platform/platform.h"
#include "support/errors.h"
#include "table/busy_indicator.h"
#include "table/engine_hooks.h"
#include "table/field_access.h"
#include "table/relation_step.h"
#include "table/work_areas.h"

namespace table {
namespace {

constexpr int kBadRecord = 212;

std::string Quoted(const std::string& text) {
  return "\"" + text + "\"";
}

// An unset slot answers 0 or false; 0 as a record number then fails the range check in
// GetDbfRecord instead of being read.
template <typename Result>
Result Ask(const std::function<Result()>& slot) {
  return slot ? slot() : Result{};
}

void Call(const std::function<void()>& slot) {
  if (slot) slot();
}

// The errors of GetDbfRecord and SKIP, apart from their paths: every
// record read passes them.
[[gnu::cold, gnu::noinline]] void RaiseNoSuchRecord(const WorkArea& area, std::int32_t n) {
  support::RaiseError(kBadRecord, "Ungültige Datensatznr. = "_cp437 + std::to_string(n) + " (" +
                                      area.FileName + ")  [GetDbfRecord]");
}
[[gnu::cold, gnu::noinline]] void RaiseReadError(const WorkArea& area, int rc) {
  support::RaiseError(rc, "Datei:  " + area.FileName + "  [GetDbfRecord]");
}

[[gnu::cold, gnu::noinline]] void RaiseSkipError(const WorkArea& area, std::string_view what) {
  support::RaiseError(kBadRecord, "Datenbank " + Quoted(area.FileName) + std::string(what));
}

// Reads record n and converts it into the UserRecord; false on error.
bool Load(WorkArea& area, std::int32_t n) {
  GetDbfRecord(area, n);
  if (support::ErrorResult != 0) return false;
  RecordToUser(area);
  return true;
}

// Load must have run first: the deletion mark is taken from the raw RecordBuffer, while the filter
// works on the converted UserRecord. A hidden deleted record never reaches the filter.
bool Visible(const WorkArea& area) {
  if (DeletedRecordsHidden && !area.RecordBuffer.empty() && area.RecordBuffer[0] == '*')
    return false;
  return !area.FilterFunc || area.FilterFunc();
}

// The position after the last record, with a cleared UserRecord.
void MovePastEnd(WorkArea& area, bool indexed) {
  ClearRecord(area);
  area.RecNo = area.RecordCount + 1;
  area.AtEOF = true;
  if (indexed) Call(EngineHooks.IxSync);
}

void FinishMove(WorkArea& area, bool indexed) {
  if (indexed) Call(EngineHooks.IxRefreshKeys);
  RelationStep(area);
}

// GoTop without the final key refresh and relation step.
void MoveToTop(WorkArea& area, bool indexed) {
  if (area.RecordCount == 0) return;
  std::int32_t n = indexed ? Ask(EngineHooks.IxFirst) : 1;
  if (!Load(area, n)) return;
  // MovePastEnd sets AtEOF, which ends the loop when no record is visible: with 3 hidden records
  // and no index, n runs 1, 2, 3, 4 and RecNo ends at 4.
  while (!Visible(area) && !area.AtEOF) {
    if (indexed) {
      n = Ask(EngineHooks.IxNext);
      // The end of the index is turned into a number beyond the table, so both orders leave
      // through the same MovePastEnd branch.
      if (Ask(EngineHooks.IxEof)) n = area.RecordCount + 1;
    } else {
      ++n;
    }
    if (n <= area.RecordCount) {
      if (!Load(area, n)) return;
    } else {
      MovePastEnd(area, indexed);
    }
  }
}

WorkArea* Area(std::string_view operation) {
  if (WorkArea* area = CurrentWorkArea()) return area;
  NoTableInArea(operation);
  return nullptr;
}

}  // namespace

void HideDeletedRecords() {
  DeletedRecordsHidden = true;
}

void GetDbfRecord(WorkArea& area, std::int32_t n) {
  support::ErrorResult = 0;
  // A number out of range is refused before the flags, RecNo or the record image change.
  if (n < 1 || n > area.RecordCount) return RaiseNoSuchRecord(area, n);
  DbTick();
  if (ProgressHook) ProgressHook(n);
  area.AtEOF = false;
  area.AtBOF = false;
  // A failed read leaves the current image as it was.
  const int rc = area.ReadAheadBlock.Read(area, n, area.RecordBuffer);
  if (rc != 0) return RaiseReadError(area, rc);
  // Set only after a good read, so a failed one leaves RecNo, like the image, at its previous
  // value.
  area.RecNo = n;
}

void GoTop() {
  WorkArea* area = Area("GoTop");
  if (area == nullptr) return;
  support::ErrorResult = 0;
  if (area->RecordCount == 0) return;
  const bool indexed = Indexed();
  MoveToTop(*area, indexed);
  FinishMove(*area, indexed);
}

void GoBottom() {
  WorkArea* area = Area("GoBottom");
  if (area == nullptr) return;
  support::ErrorResult = 0;
  if (area->RecordCount == 0) return;
  const bool indexed = Indexed();
  std::int32_t n = indexed ? Ask(EngineHooks.IxLast) : area->RecordCount;
  if (!Load(*area, n)) return;
  bool beginning = false;
  while (!Visible(*area) && !beginning) {
    if (indexed) {
      n = Ask(EngineHooks.IxPrev);
      beginning = Ask(EngineHooks.IxBof);
    } else {
      beginning = area->AtBOF;
      --n;
    }
    // Stepping down from record 1 gives n = 0, which fails this test; that is how the physical
    // order finds its beginning, since a good read leaves AtBOF cleared.
    if (n >= 1 && !beginning) {
      if (!Load(*area, n)) break;
      beginning = indexed ? Ask(EngineHooks.IxBof) : area->AtBOF;
    } else {
      // No visible record: the pointer ends past the end, not before the
      // beginning.
      MovePastEnd(*area, indexed);
      beginning = true;
    }
  }
  FinishMove(*area, indexed);
}

void SKIP(std::int32_t n) {
  WorkArea* found = Area("SKIP()");
  if (found == nullptr) return;
  WorkArea& area = *found;
  support::ErrorResult = 0;
  // Past the end only a move back is accepted; SKIP(0) is an error there as well.
  if (area.AtEOF && n >= 0) return RaiseSkipError(area, " is past EOF. [SKIP]");
  if (n == 0) {
    if (area.RecordCount > 0 && !Load(area, area.RecNo)) return;
    RelationStep(area);
    return;
  }
  if (area.RecordCount == 0) {
    area.AtBOF = area.AtEOF = true;
    return RaiseSkipError(area, " ist leer. [SKIP]");
  }
  // A further move back from the beginning returns without an error, a read or a relation step.
  if (area.AtBOF && n < 0) return;

  const bool indexed = Indexed();
  area.AtBOF = area.AtEOF = false;
  std::int32_t count = 0;
  bool at_end = false;
  // Past the end RecNo is RecordCount + 1, so in a table of 5 records without an index SKIP(-1)
  // steps from 6 to 5, the last record.
  std::int32_t cur = area.RecNo;
  while (count != n && !at_end) {
    const std::int32_t prev = cur;
    if (n > 0) {
      if (indexed) {
        cur = Ask(EngineHooks.IxNext);
      } else if (++cur > area.RecordCount) {
        cur = prev;
      }
    } else if (indexed) {
      cur = Ask(EngineHooks.IxPrev);
    } else if (--cur < 1) {
      cur = prev;
    }
    // No progress means the end in either direction. Physical moves restore cur for this, and an
    // index step counts as the end when it returns the same record number.
    at_end = cur == prev;
    if (at_end) break;
    if (!Load(area, cur)) return;
    // Hidden records are read but not counted: SKIP(2) from record 3 with record 4 hidden reads 4,
    // 5 and 6 while count goes 0, 1, 2. Moving back, count falls towards the negative n.
    if (Visible(area)) count += n > 0 ? 1 : -1;
  }
  if (at_end && n > 0) {
    MovePastEnd(area, indexed);
  } else if (at_end) {
    MoveToTop(area, indexed);
    // Running out backwards ends on the first visible record with AtBOF set. The flag must come
    // after MoveToTop, because reading that record clears it.
    area.AtBOF = true;
    if (indexed) Call(EngineHooks.IxSetBof);
  }
  FinishMove(area, indexed);
}

void GO(std::int32_t n) {
  WorkArea* found = Area("GO()");
  if (found == nullptr) return;
  WorkArea& area = *found;
  support::ErrorResult = 0;
  const auto raise = [&] {
    support::RaiseError(kBadRecord, "Ungültige Datensatznr. = "_cp437 + std::to_string(n) +
                                        " Datenbank " + Quoted(area.FileName) + " [GO]");
  };
  if (area.RecordCount == 0) {
    area.AtBOF = area.AtEOF = true;
    ClearRecord(area);
    return raise();
  }
  area.AtBOF = area.AtEOF = false;
  if (n < 1 || n > area.RecordCount) {
    area.RecNo = area.RecordCount + 1;
    area.AtEOF = true;
    return raise();
  }
  const bool indexed = Indexed();
  if (Load(area, n) && indexed) {
    // The record was reached by its number and not through the index, so the index is synced
    // before its keys are refreshed.
    Call(EngineHooks.IxSync);
    Call(EngineHooks.IxRefreshKeys);
  }
  if (support::ErrorResult != 0 && support::HaltOnError) support::ShowErrorAndHalt();
  RelationStep(area);
}

// Without a table the answer is true, so a loop that runs until the end stops. With an index, the
// index engine decides and not the flag in the area.
bool dEOF() {
  const WorkArea* area = Area("dEOF");
  if (area == nullptr) return true;
  return Indexed() ? Ask(EngineHooks.IxEof) : area->AtEOF;
}

bool dBOF() {
  const WorkArea* area = Area("dBOF");
  if (area == nullptr) return true;
  return Indexed() ? Ask(EngineHooks.IxBof) : area->AtBOF;
}

std::int32_t RecNo() {
  const WorkArea* area = Area("RecNo");
  return area != nullptr ? area->RecNo : 0;
}

std::int32_t RecCount() {
  const WorkArea* area = Area("RecCount");
  return area != nullptr ? area->RecordCount : 0;
}

bool Deleted() {
  const WorkArea* area = Area("Deleted");
  return area != nullptr && area->UserRecord != nullptr && area->UserRecord[0] != 0;
}

void Set_Filter_To(std::function<bool()> filter) {
  WorkArea* area = Area("Set_Filter_To");
  if (area != nullptr) area->FilterFunc = std::move(filter);
}

bool DbRecordVisible() {
  const WorkArea* area = CurrentWorkArea();
  return area != nullptr && Visible(*area);
}

// At the last record only the flags change: RecNo stays and the UserRecord is not cleared, unlike
// in MovePastEnd. Neither the filter nor the deletion mark is looked at.
void DbReadNext() {
  WorkArea* area = CurrentWorkArea();
  if (area == nullptr) return;
  area->AtEOF = area->AtBOF = false;
  if (area->RecNo + 1 <= area->RecordCount) {
    Load(*area, area->RecNo + 1);
  } else {
    area->AtEOF = true;
  }
}

void DbReadFirst() {
  WorkArea* area = CurrentWorkArea();
  support::ErrorResult = 0;
  if (area != nullptr) Load(*area, 1);
}

void DbGoRecord(std::int32_t n) {
  WorkArea* area = Area("GO()");
  if (area == nullptr) return;
  support::ErrorResult = 0;
  if (n > area->RecordCount) {
    // Passing false keeps the index hooks out of this move, which goes by physical record number.
    MovePastEnd(*area, false);
  } else if (n >= 1) {
    Load(*area, n);
  } else {
    support::ErrorResult = kBadRecord;
  }
  if (support::ErrorResult != 0 && support::HaltOnError) support::ShowErrorAndHalt();
  RelationStep(*area);
}

// Reads the area's own flag even when an index is active, where dEOF would ask the index.
bool DbEof() {
  const WorkArea* area = CurrentWorkArea();
  return area == nullptr || area->AtEOF;
}

}  // namespace table
