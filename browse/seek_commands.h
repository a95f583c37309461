// The commands that look for a record: go to a record number (F5), find
// by the controlling index's key (F6) and search a text in every field
// (F8). A find without result goes back to the record that was current.
// None of them calls the BrowseUserProc.
#pragma once

namespace browse {

void GoToRecord();
// Refused without an index.
void FindByKey();
void SearchText();

}  // namespace browse
