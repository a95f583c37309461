// Editing (or showing) one memo in the text editor.
#pragma once

#include <cstdint>
#include <string>

namespace memo {

// Reads the memo at block into MemoLines, hands it to the editor (the
// EditText slot) with the options and stores the result: the editor's
// MemoEditResult kStoreText appends the text as a new memo and sets block
// to it, kRemoveMemo sets block to 0, kNothingToStore keeps it. Options
// containing "SHOW" (any case) only display the text. A memo with more
// lines than the line table holds is shown, but refused for editing (217),
// so that saving cannot shorten it. The line table exists only during the
// call. Errors: 1019 without a memo file, 217 without memory, those of
// ReadMemo and WriteMemo, and 220 when the editor is not part of the
// program.
void EditMemo(std::int32_t& block, const std::string& options);

// Called by EditMemo when the edited text could not be stored (its error
// in the error state, the block unchanged) while the lines still hold the
// text: true takes the user back into the editor with that text (counted
// as changed, memo::MemoTextUnsaved), false gives it up. None: given up.
inline bool (*MemoSaveFailed)() = nullptr;

}  // namespace memo
