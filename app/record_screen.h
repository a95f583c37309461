// The record screen's fields: the 15 GET fields over the frame of library
// screen "SCR1", in three modes, and the sort-order labels on it.
#pragma once

#include "app/catalogue_record.h"

namespace app {

enum class RecordScreenMode { kAppend = 0, kEdit = 1, kShow = 2 };

// The copy the user's input goes to; compared byte for byte with the
// record to decide whether anything is written.
inline CatalogueRecord EditCopy;

// kShow draws the current record's fields, and "GELÖSCHT" on the frame's
// top line when the record is marked deleted (kEdit does so too); kEdit edits it and replaces it
// when the form was completed with a change; kAppend edits a cleared
// record (VOM preset to today) and appends it when completed with input,
// otherwise reloads the record that was current. kEdit on an empty table
// or past the last record appends instead.
void RecordScreen(RecordScreenMode mode);

// Makes order 1-5 the controlling index and highlights the label of its
// key field (blue on light grey; the other four black on light grey).
void ShowSortOrder(int order);

}  // namespace app
