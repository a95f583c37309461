// The files of a reorganisation, switched so that a program stopped at any
// moment loses no record and no note. The platform's rename replaces no
// file, so the switch is made of several steps, and a journal makes them
// one:
//
//   1. the packed copies are built beside the originals: the table and its
//      memo file are copied byte for byte to KAMBRI$R.DBF and KAMBRI$R.DBT,
//      packed there (records, then notes) and forced to disk. The
//      originals are not touched;
//   2. the journal KAMBRI$R.JNL names both copies with their sizes; it is
//      forced to disk. From here on the switch is decided;
//   3. the index files are deleted (the next opening builds them from the
//      packed table), each original is deleted and its copy takes its name;
//   4. the journal is deleted.
//
// A program stopped anywhere leaves the originals in force with the remains
// of step 1 (no journal, or one that does not read back whole), or a whole
// journal that the next start carries out; FinishInterruptedReorganisation
// does either before the start-up looks for the table.
#pragma once

namespace app {

inline constexpr char kPackedCopyName[] = "KAMBRI$R";
inline constexpr char kReorganisationJournal[] = "KAMBRI$R.JNL";

// Step 1, with every table closed. False after a failure, its error left
// in the error state; no copy is then left behind.
bool BuildPackedCopies();

// Forces both copies (written by another than BuildPackedCopies, such as
// an import that replaces the catalogue) to disk. False after a failure,
// its error left in the error state.
bool CommitCopies();

// Deletes the copies and what their making left, keeping the error state;
// the originals stay in force.
void DiscardCopies();

// Steps 2-4. False after a failure, its error left in the error state:
// before the journal was whole the originals stay in force and the copies
// are deleted; after it the journal stays for the next start to finish.
bool SwitchToPackedCopies();

// Start-up, before the table is looked for: carries out a whole journal,
// or deletes what a reorganisation stopped before its journal left. False
// after a failure (a file that could not be deleted or renamed, or a copy
// that does not match its journal), its error left in the error state.
bool FinishInterruptedReorganisation();

}  // namespace app
