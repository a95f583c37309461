// The life cycle of an open table. Appended is never lowered to Changed:
// it is what makes closing write the end marker after the last record.
#pragma once

#include <cstdint>

namespace table {

enum class TableState : std::uint8_t {
  kClosed = 0,    // no file open
  kClean = 1,     // opened, nothing written
  kChanged = 2,   // at least one existing record rewritten
  kAppended = 3,  // at least one record added, or the table was just created
};

}  // namespace table
