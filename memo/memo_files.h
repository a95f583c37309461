// The memo file of each work area: opened with the table (MemoOpen, from
// USE) and closed with it (MemoClose), and the creation of empty memo
// files. Every failure is reported through support::RaiseError.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/files.h"
#include "platform/heap.h"

namespace memo {

// An open memo file; its record is charged to the heap budget.
struct MemoFile {
  platform::FileHandle File = platform::kNoHandle;
  std::string Name;  // as built from the table's name
  platform::HeapBlock Charge;
  // No memo field of the table refers outside the file any more (checked
  // before the first append of this opening), and how many were blanked
  // for it without being reported yet (memo_references.h).
  bool ReferencesChecked = false;
  std::size_t UnreportedClearings = 0;
};

// The memo file of work area n (1-30), nullptr when it has none.
MemoFile* AreaMemoFile(int n);
MemoFile* CurrentMemoFile();

// The current table's file name cut before its first '.', + ".DBT".
std::string MemoFileName();

// True when the current area has no open memo file, after raising 1019
// with the table's name and the operation (the caller stops).
bool CheckMemoFile(std::string_view operation);

// Opens table_name (cut before its first '.') + ".DBT" for the current
// area, after finishing a pack of it that was stopped half way
// (FinishInterruptedPack, whose failure leaves it closed): 2 when there is
// no such file, 1007 when the area has a memo file, 217 without memory for
// the record, or the DOS result of the open; each with the memo name +
// " [USE or PACK]".
void MemoOpen(const std::string& table_name);
// Closes the current area's memo file. The record is freed even when
// closing fails (the table engine frees the area either way, and a kept
// record would refuse the next MemoOpen); the failure is reported with the
// memo name + " [USE, CloseDatabases]".
void MemoClose();

// Creates (replaces) name (cut before its first '.') + ".DBT" as a new,
// empty memo file. A failure leaves no file and is reported with the memo
// name + " [CreateMemoFile]".
void CreateMemoFile(const std::string& name);

// Forgets every area's memo file without closing it (start-up, when the
// table engine has freed its areas the same way).
void ForgetMemoFiles();

}  // namespace memo
