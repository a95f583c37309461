// The note of the current record: shown under the record screen on every
// pass of the command loop, edited with 'M'.
#pragma once

namespace app {

// The editor's settings for the catalogue: F10 saves and leaves.
void ApplyNoteSettings();
// The note window's colours (colour display only): frame and text black
// on cyan.
void SetNoteColors();

// Shows the current record's note in the window (3, 18)-(78, 22).
void ShowNote();
// 'M': edits the current record's note in the window (3, 11)-(78, 22).
// An empty table (or a position past its end) gets TableEmptyMessage.
// The record is written back exactly when the note's block changed (a
// new or changed note, or a cleared one). A note that cannot be stored
// shows its error and returns to the editor with the typed text.
void EditNote();

}  // namespace app
