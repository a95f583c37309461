// Conversion between the raw record image of a work area (RecordBuffer) and
// the application's typed record (UserRecord), and the blanking of the
// typed record.
//
// UserRecord layout, field by field after a leading deleted flag (1 byte):
//   'C' of length n  length byte + n characters                n + 1
//   'D'              length byte + up to 10 characters         11
//   'L'              boolean                                   1
//   'N' decimals > 0 6-byte real                               6
//   'N' otherwise    32-bit signed integer (little-endian)     4
//   'M'              32-bit signed block number, 0 = none      4
#pragma once

#include <cstdint>

#include "table/work_area.h"

namespace table {

// Size of the typed record that mirrors the area's fields.
std::uint16_t UserRecordSizeFor(const WorkArea& area);

// Raw image -> typed record, deleted flag included. Never reads past the
// image, whatever a foreign writer left in it.
void RecordToUser(WorkArea& area);
// Typed record -> raw image, deleted flag included.
void UserToRecord(WorkArea& area);

// Blanks the typed record of the current area (deleted flag false, blank
// texts, empty dates in the current style, false, 0). The raw image is not
// touched.
void ClearRecord();
// The same for a given area.
void ClearRecord(WorkArea& area);

}  // namespace table
