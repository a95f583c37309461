// The search command 'S': the key search in the chosen sort order and the
// search through all fields, both asking on row 25.
#pragma once

#include <string>
#include <string_view>

#include "app/catalogue_record.h"

namespace app {

// The last search term; kept between searches.
inline ShortText<30> SearchText;

// The search menu "SCR2": 1-5 choose the sort order and search by key, 6
// searches all fields, Esc does nothing.
void SearchMenu();

// Asks for a term and finds the first record whose key in the current
// sort order begins with it; a miss says so and goes back to the record
// shown before.
void SearchByKey();

// Asks for a term and shows every record holding it in any field, asking
// "Weitersuchen ? [j/N]" at each; when none was kept, says so and shows
// the last match again, or the record shown before when there was none.
void GlobalSearch();

// The match procedure of GlobalSearch: the current record on the record
// screen and the question whether to go on.
void ShowMatch();

// The key a term is looked up by: normalised as the keys are (ä ö ü ß
// spelt out under the German style) but not cut back to its length, so
// that "MÜ" is looked up as "MUE", then upper-cased.
std::string SearchKey(std::string_view term);

}  // namespace app
