// Choosing the sort order from a menu choice ("SCR2" 1-5, or the "SCR4"
// menu the caller showed).
#pragma once

namespace app {

// Choice 1-5: SortOrder := choice, that index becomes the controlling
// order (ShowSortOrder), and the current record stays current; true.
// Choice 0 (Esc in "SCR4") or any other: nothing changes; false, the
// caller does nothing further.
bool ChooseSortOrder(int choice);

}  // namespace app
