// Find and replace. The search text, the replacement, the option string
// and the kind of the last search stay for the repeat key. Options, in
// any order and case: B backwards (towards line 1), C the count at the
// end, G the whole text (a fresh search starts at the first line, or the
// last with B; at most 32767 occurrences), N replace without asking, U
// ignore case, W whole words only; digits give the count limit (1
// without G or digits). A find ends on the first occurrence; a replace
// goes on until the limit, the end of the text or the user's V, Esc or Q.
#pragma once

#include <string>

namespace editor {

void FindCommand();        // ^Q F, F9: "Suche:", "Wahl (BCGNUW):"
void ReplaceCommand();     // ^Q A, Shift+F9: also "Ersetzen:"
void RepeatFindCommand();  // ^L: the last find or replace again

// What the last search asked, kept between editing runs.
struct SearchRequest {
  std::string text;
  std::string replacement;
  std::string options;
  bool replace = false;
};
inline SearchRequest LastSearch;

}  // namespace editor
