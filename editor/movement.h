// Cursor movement. Each command keeps the cursor inside the text and the
// view around the cursor (the invariants of editor_state.h).
#pragma once

namespace editor {

void CharLeft();
void CharRight();
void LineUp();
void LineDown();
void WordLeft();
void WordRight();
void PageUp();
void PageDown();
void LineStart();
void LineEnd();
void TextStart();
// The last line; with page_first the view first goes to the page that
// starts at a multiple of the text rows (Ctrl+PgDn, ^Q C).
void TextEnd(bool page_first);
// Moves the view so that the cursor is inside it.
void KeepCursorInView();

}  // namespace editor
