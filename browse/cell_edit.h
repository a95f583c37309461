// Editing the highlighted cell: a GET of the field's type and the column's
// width over the cell (the memo editor for a note), the record written
// through the engine, the display following a record that moved in the
// index order, and the move the key that ended the edit asks for.
#pragma once

namespace browse {

// typed: the edit was started by a typed key, which is still waiting and
// becomes the GET's first key; otherwise (F2) the cursor starts behind the
// text. A refused edit shows its refusal message.
void EditCell(bool typed);

}  // namespace browse
