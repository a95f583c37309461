// Drawing the editor: the window with its frame and title, the status
// line, the text rows and the cursor. The text area always shows lines
// top ... top + rows - 1 from first_column on; rows past the last line are
// blank.
#pragma once

#include <string>

namespace editor {

// Frame, title and an empty text area (status row included); animated
// when the style asks for it and `open` is set.
void DrawWindow(bool open);
// The whole status line (nothing with "NOSTATUS").
void DrawStatus();
// Only the line and column numbers of the status line.
void DrawStatusPosition();
void DrawText();
// The status line's row; without a status line ("NOSTATUS") the last
// text row, where the replace question and the file notices are shown.
int StatusRow();
// The cursor at the current line and column, shaped by the insert mode.
void PlaceCursor();
// What the first 12 characters of the status line name: " >> MEMO << ",
// the file's display name in file mode, or the window mode of the
// move/resize mode.
inline std::string StatusName = " >> MEMO << ";

}  // namespace editor
