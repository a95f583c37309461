/*
 * Checks that refuse a change to a table and report why through RaiseError. The read-only test
 * comes first, so a full read-only table reports access denied.
 */
#include "table/open_mode.h"

#include <string>

#include "platform/cp437.h"
#include "support/errors.h"
#include "table/dbf.h"

namespace table {

bool RefusedAsReadOnly(const WorkArea& area, const std::string& context) {
  if (!IsReadOnly(area)) return false;
  support::RaiseError(platform::dos::kAccessDenied, context);
  return true;
}

bool RecordWriteRefused(const WorkArea& area, bool append) {
  const std::string context = "Datei:  " + area.FileName + " [Replace/Append/PutDbfRecord]";
  if (RefusedAsReadOnly(area, context)) return true;
  // The limit concerns appends alone; a table one record short of kMaxRecordCount still takes one.
  if (!append || area.RecordCount < kMaxRecordCount) return false;
  support::RaiseError(212, "Zu viele Datensätze ("_cp437 + std::to_string(area.RecordCount + 1) +
                               ") in " + area.FileName + " [Replace/Append/PutDbfRecord]");
  return true;
}

}  // namespace table
