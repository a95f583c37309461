// Calling the application's BrowseUserProc and bringing the display in
// step with what it did to the table.
#pragma once

namespace browse {

// Calls the BrowseUserProc (when there is one) in the caller's setting and
// follows its changes: a shorter table, a record past the end, an appended
// record, a record now hidden, or a record that moved in the index order.
// An empty table ends the browse (EndOfBrowse).
void ResyncAfterUserProc();

// The BrowseUserProc after a change (cell edit, delete or recall): the
// change flag is 1 during the call.
void NotifyChange();

// Rebuilds the view around the current record, keeping it as many rows
// below the top as before, as far as records lie above it.
void FollowRecord();

// Takes the current row out when its record has become invisible; rows
// below move up. No visible record left ends the browse (EndOfBrowse).
void RemoveCurrentRow();

// Zero-based (row, column) coordinates on / the caller's convention back,
// keeping the caller's message row.
void EnterBrowseCoordinates();
void LeaveBrowseCoordinates();

}  // namespace browse
