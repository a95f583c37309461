// The 30 numbered work areas. One is current; every record and field
// operation acts on the current area. An area is free or holds one open
// table (a WorkArea owned by the area table).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "table/work_area.h"

namespace table {

inline constexpr int kAreaCount = 30;

// 1-30. Modules that work on another area save and restore it.
inline std::uint8_t CurrentArea = 1;

// The table open in area n (1-30); nullptr for a free area or another n.
WorkArea* AreaTable(int n);
// The table of the current area, nullptr when the area is free.
WorkArea* CurrentWorkArea();

// True when the current area has no table, after raising 215 naming the
// operation and the area.
bool NoTableInArea(std::string_view operation);

// n in 1-30 becomes current; 0 selects the lowest-numbered free area.
// On an error (no free area, n outside 0-30) the current area stays.
void Select(int n);
// The lowest-numbered open area whose alias equals the given one, trimmed
// and upper-cased.
void SelectAlias(std::string_view alias);
std::uint8_t SelectedArea();
// The current area's alias, empty when no table is open.
std::string Alias();

// Closes the table of the current area with its indexes and memo file and
// frees the area (nothing for a free area).
void CloseArea();
// Closes areas 1-30 and makes area 1 current.
void CloseDatabases();

}  // namespace table
