// The switch from a memo file to its packed copy. Packing changes two
// files that no single file operation can change together: the memo
// fields of the table get new block numbers, and the memo file is
// replaced by the packed one. The journal makes the switch one step:
//
//   1. the packed file is complete under the temporary name (.$$$);
//   2. the journal (.$PJ) holds every new field text; it is forced to disk
//      and closed before any record changes. From here on the pack is
//      decided: a journal that reads back whole is finished, whatever
//      happened next;
//   3. the fields get their new numbers;
//   4. the old memo file is deleted and the packed one takes its name;
//   5. the journal is deleted.
//
// A program stopped anywhere leaves either the old numbers with the old
// memo file (no journal, or one that does not read back whole: nothing
// was changed yet), or a journal that the next opening of the table
// finishes (FinishInterruptedPack). While a journal exists, nothing else
// may change the memo fields.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace memo {

// One memo field's stored text before and after the pack, each exactly
// the field's length.
struct JournalEntry {
  std::int32_t record = 0;
  std::uint8_t field = 0;  // 1-based
  std::string old_text;
  std::string new_text;
};

// The memo name cut before its first '.' + ".$$$" (the packed file) or
// + ".$PJ" (the journal).
std::string PackTempName(const std::string& memo_name);
std::string PackJournalName(const std::string& memo_name);

// Writes the journal (replacing any), forced to disk and closed; a failed
// write deletes it. Returns the DOS code of a failure.
int WritePackJournal(const std::string& memo_name, const std::vector<JournalEntry>& entries);

// Applies the new field texts of a journal to the current area's table
// (forced to disk); the current record is read again. Returns the DOS
// code of a failure, or kBadJournal when an entry does not fit the table:
// a record or field it does not have, or a field that holds neither its
// old nor its new text (nothing is then written).
int ApplyPackJournal(const std::vector<JournalEntry>& entries);
inline constexpr int kBadJournal = 1003;

// Run by MemoOpen before the memo file of the current area is opened:
// finishes a pack that was stopped after its journal was complete (new
// numbers, packed file in place, journal deleted), and throws away the
// remains of one stopped before that (an incomplete journal and the
// temporary file). Also finishes the older two-rename switch that was
// stopped with the memo file renamed to .$DT and the packed file still
// under its temporary name. A table opened for reading only changes
// nothing: a whole journal is then refused. False after a reported failure
// (the memo file is then not to be opened): the DOS code with the memo
// name + " [USE or PACK]", or 1003 with the journal name for a journal
// that does not fit the table or that the table cannot apply.
bool FinishInterruptedPack(const std::string& memo_name);

}  // namespace memo
