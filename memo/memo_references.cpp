/*
 * Scans the memo fields of the current table for block numbers their memo file cannot hold and
 * overwrites those fields with blanks. FindReferences collects the hits, Blank writes over them,
 * and ClearDangling joins the two, with ReferencesChecked keeping a finished check from running
 * again. The number of blanked fields waits in UnreportedClearings until ReportClearedReferences
 * raises it as an error or ClearDanglingMemoReferences hands the list itself to its caller.
 */
#include "memo/memo_references.h"

#include <algorithm>
#include <string>

#include "memo/dbt_format.h"
#include "memo/memo_io.h"
#include "memo/read_memo.h"
#include "platform/cp437.h"
#include "platform/platform.h"
#include "support/errors.h"
#include "table/busy_indicator.h"
#include "table/field_values.h"
#include "table/peek_poke.h"
#include "table/user_slots.h"
#include "table/work_areas.h"

namespace memo {
namespace {

// Records read at a time while looking for references.
constexpr std::size_t kScanBytes = 64 * 1024;

// The fields of the current area's records that refer outside a memo
// file of memo_size bytes. Reads the table file in pieces of many records.
int FindReferences(const table::WorkArea& area, std::int64_t memo_size,
                   std::vector<MemoReference>& found) {
  std::vector<std::uint8_t> memo_fields;
  for (std::size_t n = 0; n < area.Fields.size(); ++n) {
    const table::FieldDesc& field = area.Fields[n];
    // A field that would reach past the end of the record is left out, so the substr below stays
    // inside its own record.
    if (field.Type == 'M' && field.Offset + field.Length <= area.RecordLength) {
      memo_fields.push_back(static_cast<std::uint8_t>(n + 1));
    }
  }
  const std::size_t length = area.RecordLength;
  if (memo_fields.empty() || length == 0) return 0;
  // Records of 200 bytes give 65536 / 200 = 327 per piece. The lower bound of 1 matters for a
  // record longer than a piece: a step of 0 would never end the loop.
  const auto per_piece = static_cast<std::int32_t>(std::max<std::size_t>(1, kScanBytes / length));
  std::string piece;
  for (std::int32_t first = 1; first <= area.RecordCount; first += per_piece) {
    const std::int32_t count = std::min(per_piece, area.RecordCount - first + 1);
    piece.assign(static_cast<std::size_t>(count) * length, '\0');
    std::size_t got = 0;
    // Records count from 1, so record 328 starts 327 record lengths after the header.
    const std::int64_t offset = area.HeaderLength + std::int64_t{first - 1} * length;
    if (const int rc = ReadAt(area.File, offset, piece.data(), piece.size(), got); rc != 0) {
      return rc;
    }
    table::DbTick();
    // Only records read whole are looked at; a piece that comes back short ends the scan below
    // without an error.
    for (std::size_t i = 0; i < got / length; ++i) {
      for (const std::uint8_t n : memo_fields) {
        const table::FieldDesc& field = area.Fields[n - 1];
        const std::int32_t block = table::IntegerFromField(
            std::string_view(piece).substr(i * length + field.Offset, field.Length));
        if (block != 0 && BeyondMemoFile(block, memo_size)) {
          found.push_back({first + static_cast<std::int32_t>(i), n, block});
        }
      }
    }
    if (got < piece.size()) break;
  }
  return 0;
}

int FindDangling(const MemoFile& memo, std::vector<MemoReference>& found) {
  std::int64_t size = 0;
  if (const int rc = FileSize(memo.File, size); rc != 0) return rc;
  return FindReferences(*table::CurrentWorkArea(), size, found);
}

// The references must come from the current area's table, since their field numbers index Fields
// directly. A failed Poke ends the loop with the earlier fields already blank.
int Blank(const std::vector<MemoReference>& references) {
  table::WorkArea& area = *table::CurrentWorkArea();
  for (const MemoReference& reference : references) {
    const table::FieldDesc& field = area.Fields[reference.field - 1];
    table::Poke(std::string(field.Length, ' '), reference.field, reference.record);
    if (support::ErrorResult != 0) return support::ErrorResult;
    // A later Replace of the current record must not write the number
    // back.
    if (reference.record == area.RecNo && area.UserRecord != nullptr) {
      std::uint8_t* slot =
          area.UserRecord + area.Fields.slot_plan().steps()[reference.field - 1].slot;
      // The slot is zeroed only while it still holds the reported block; a different number put
      // there in the meantime is kept.
      if (table::ReadInt32Slot(slot) == reference.block) table::WriteInt32Slot(slot, 0);
    }
  }
  return references.empty() ? 0 : platform::Current().files().Commit(area.File);
}

int ClearDangling(MemoFile& memo, std::vector<MemoReference>& cleared) {
  if (memo.ReferencesChecked) return 0;
  int rc = FindDangling(memo, cleared);
  if (rc == 0) rc = Blank(cleared);
  if (rc != 0) return rc;
  // Set only after both steps succeeded, so that a failed scan or write is tried again by the next
  // call.
  memo.ReferencesChecked = true;
  memo.UnreportedClearings += cleared.size();
  return 0;
}

}  // namespace

bool BeyondMemoFile(std::int32_t block, std::int64_t size) {
  if (block < 0 || block >= dbt::kBlockLimit) return true;
  if (size == dbt::kNewFileSize && block == 1) return true;
  // Block n starts at byte n * kBlockSize, so a block starting exactly at the end is already
  // outside: in a file of 10 blocks, 9 passes and 10 does not. The product is formed in 64 bits to
  // keep large block numbers from overflowing.
  return std::int64_t{block} * static_cast<std::int64_t>(dbt::kBlockSize) >= size;
}

std::vector<MemoReference> MemoReferencesOutside(std::int64_t memo_size) {
  support::ErrorResult = 0;
  std::vector<MemoReference> found;
  if (table::NoTableInArea("MemoReferencesOutside")) return found;
  const table::WorkArea& area = *table::CurrentWorkArea();
  if (const int rc = FindReferences(area, memo_size, found); rc != 0) {
    support::RaiseError(rc, area.FileName);
    // Hits gathered before the failure are dropped, so a partial list is not taken for a full one.
    found.clear();
  }
  return found;
}

void ClearMemoReferences(const std::vector<MemoReference>& references) {
  support::ErrorResult = 0;
  if (table::NoTableInArea("ClearMemoReferences")) return;
  if (const int rc = Blank(references); rc != 0) {
    support::RaiseError(rc, table::CurrentWorkArea()->FileName);
  }
}

std::vector<MemoReference> ClearDanglingMemoReferences() {
  support::ErrorResult = 0;
  std::vector<MemoReference> cleared;
  if (CheckMemoFile("ClearDanglingMemoReferences")) return cleared;
  MemoFile& memo = *CurrentMemoFile();
  if (const int rc = ClearDangling(memo, cleared); rc != 0) {
    support::RaiseError(rc, memo.Name);
    cleared.clear();
  }
  // The caller reports them.
  memo.UnreportedClearings = 0;
  return cleared;
}

int ClearBeforeFirstAppend(MemoFile& memo) {
  // The list is dropped here; only its size lives on, in memo.UnreportedClearings.
  std::vector<MemoReference> cleared;
  return ClearDangling(memo, cleared);
}

void ReportClearedReferences(MemoFile& memo) {
  const std::size_t count = memo.UnreportedClearings;
  if (count == 0) return;
  memo.UnreportedClearings = 0;
  const bool halt = support::HaltOnError;
  support::HaltOnError = false;
  support::RaiseError(kBadMemoAddress, memo.Name + ": " + std::to_string(count) +
                                           (count == 1 ? " Verweis" : " Verweise") +
                                           " außerhalb der Datei gelöscht"_cp437);
  support::HaltOnError = halt;
}

}  // namespace memo
