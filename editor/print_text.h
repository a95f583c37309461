// Printing the text through the platform's printer ports (LPT1-LPT4, with
// the destinations and text mode the report writer uses): margins, page
// length and form feeds from the printer settings.
#pragma once

namespace editor {

// The lines per page the printing uses: the setting when it is 1-99,
// otherwise the default, so that no page length can be 0.
int PrintedLinesPerPage(int setting);

// Prints lines first ... last after "Drucken ?" was answered J. Esc
// pressed while printing makes the current line the last. A port that is
// not ready, a write that fails (answered A) and a failure the port
// reports only when the job is closed are all shown.
void PrintLines(int first, int last);

// F6: the whole text.
void PrintTextCommand();
// ^K P: the lines of the marked block, the whole text when none is marked
// or the block is hidden.
void PrintBlockCommand();

}  // namespace editor
