// The nesting levels of GET fields. Each level holds the fields of one
// form; a validation procedure may open the next level for a form of its
// own while the outer one is being read. Every level's table is charged to
// the heap budget.
#pragma once

#include <memory>
#include <vector>

#include "forms/get_record.h"

namespace forms {

inline constexpr int kMaxGetLevels = 6;
inline constexpr int kMaxGetsPerLevel = 127;

// The current nesting level, 1..6; 0 before the form input is started.
int GetsLevel();
// The fields of the current level, in the order they were created; empty
// before the form input is started.
std::vector<std::unique_ptr<GetRecord>>& CurrentGets();
// The field created last on the current level, or none.
GetRecord* LastGet();

// Opens the next level: at level 6 error 220 "GETS-Verschachtelversuch mehr
// als 6 Stufen [ReadGets]"; with less than 512 bytes free error 217
// "Vorbereitung auf Stufe n verschachtelter GETS [ReadGets]".
void PrepareNestedGets();
// Releases the fields of the current level without reading them; what
// SayGet drew stays on the screen (a form shown for display only).
void ClearGets();

// Releases every level, then allocates the table of level 1; false when the
// heap could not provide it.
bool ResetGetTables();
// Releases every level and its table (end of program).
void ReleaseGetTables();
// Releases the fields of the current level and, above level 1, closes it.
void CloseGetsLevel();

}  // namespace forms
