// Paragraph reformatting (^B, after ^O R, after a window resize answered
// "j"): the lines of the paragraph at the cursor are joined and broken
// again at the wrap width. Only with word wrap on and not with "NOEDIT".
// No line becomes longer than kMaxLine: a join that would is not made
// (the next line then starts the rest of the paragraph), and every step
// goes on at a later line, so the reformatting always ends.
#pragma once

namespace editor {

void Reformat();

}  // namespace editor
