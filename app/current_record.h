// Whether the record screen shows a record of the table.
#pragma once

#include "table/navigation.h"

namespace app {

// The record shown is current unless the table is empty or the position
// lies past its end. The controlling index is not asked: right after the
// first record was appended it still reports its end (its one node is
// both first and last), while the new record is current and shown.
inline bool RecordIsShown() {
  const std::int32_t current = table::RecNo();
  return table::RecCount() > 0 && current >= 1 && current <= table::RecCount();
}

}  // namespace app
