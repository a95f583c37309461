// The record filter on the start of the sort field: the prompt that sets
// it (options menu, print menu) and the filter function itself.
#pragma once

#include "app/catalogue_record.h"

namespace app {

// The last filter value (upper case, as typed).
inline ShortText<33> FilterText;

// What SelectRecords chose: the records passing the filter (installed),
// all records (no filter), or none (nothing passes, an empty table, or
// the prompt abandoned with Esc or ^Q) — the caller then stops.
enum class RecordSelection { kFiltered, kAll, kNone };

// Asks for the filter value on row 25 and installs FilterBySortField, or
// removes the filter; tells the caller which records were chosen.
RecordSelection SelectRecords();

// The filter: the sort field of SortOrder, upper-cased, begins with
// FilterText. Any other sort order lets no record pass.
bool FilterBySortField();

}  // namespace app
