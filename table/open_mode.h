// The mode tables are opened with. Read and write, exclusive, is the
// engine's own; a read-only table (read access, shared with other readers)
// is never written: closing it writes nothing, and every change is refused
// with the DOS error for access denied (5) before anything is touched, so
// that a checker or an export leaves the file as it found it.
#pragma once

#include <string>

#include "platform/files.h"
#include "table/work_area.h"

namespace table {

inline constexpr FileOpenMode kReadWriteTable{platform::Access::kReadWrite,
                                              platform::Share::kExclusive};
inline constexpr FileOpenMode kReadOnlyTable{platform::Access::kRead, platform::Share::kDenyNone};

// The mode OpenDbf (and so USE) opens tables with; each area keeps the one
// it was opened with in OpenMode.
inline FileOpenMode TableOpenMode = kReadWriteTable;

// Tables opened while it lives are opened read-only.
class ReadOnlyTables {
 public:
  ReadOnlyTables() : saved_(TableOpenMode) { TableOpenMode = kReadOnlyTable; }
  ~ReadOnlyTables() { TableOpenMode = saved_; }
  ReadOnlyTables(const ReadOnlyTables&) = delete;
  ReadOnlyTables& operator=(const ReadOnlyTables&) = delete;

 private:
  FileOpenMode saved_;
};

inline bool IsReadOnly(const WorkArea& area) {
  return area.OpenMode.access == platform::Access::kRead;
}

// For a read-only table: raises 5 with context and returns true.
bool RefusedAsReadOnly(const WorkArea& area, const std::string& context);

// A record write the table does not take, raised under the context of the
// record writes: any to a read-only table (5), an append beyond
// kMaxRecordCount records (212). Checked before anything is written.
bool RecordWriteRefused(const WorkArea& area, bool append);

}  // namespace table
