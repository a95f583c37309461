/*
 * Finds notes that point outside the memo file and, on repair, empties those references. A pack
 * that was stopped midway is dealt with first, and while it stays unfinished the references are
 * not examined. The functions that find and clear references are given no table, so the caller has
 * to open it beforehand, as the check command does.
 */
#include "tools/check_memo_refs.h"

#include <ostream>
#include <vector>

#include "memo/memo_references.h"
#include "memo/pack_journal.h"
#include "platform/cp437.h"
#include "platform/platform.h"
#include "support/errors.h"

namespace tools {
namespace {

// Takes code page 437, so literals with umlauts carry _cp437 while plain ASCII needs nothing.
void Report(std::ostream& out, const std::string& cp437) {
  out << platform::Cp437ToUtf8(cp437) << '\n';
}

// Reads the engine's global error, so call it before another engine call can change it.
std::string EngineError() {
  return "(Fehler " + std::to_string(support::ErrorResult) + ": " + support::ErrorContext + ")";
}

// Gives -1 both for a file that cannot be opened and for one whose size cannot be read.
std::int64_t SizeOf(const std::string& name) {
  auto& files = platform::Current().files();
  platform::FileHandle file = platform::kNoHandle;
  if (files.Open(name, platform::Access::kRead, platform::Share::kDenyNone, file) != 0) return -1;
  std::int64_t size = 0;
  if (files.Size(file, size) != 0) size = -1;
  files.Close(file);
  return size;
}

// False when a stopped pack is left unfinished.
bool CheckStoppedPack(const std::string& memo_name, bool repair, std::ostream& out) {
  const std::string journal = memo::PackJournalName(memo_name);
  // The journal's presence is the sign of a stopped pack.
  if (SizeOf(journal) < 0) return true;
  Report(out, journal + ": Packen der Notizdatei nicht abgeschlossen");
  if (!repair) return false;
  if (!memo::FinishInterruptedPack(memo_name)) {
    Report(out, journal + ": Abschluss misslungen " + EngineError());
    return false;
  }
  Report(out, journal + ": Packen abgeschlossen");
  return true;
}

}  // namespace

bool CheckMemoReferences(const std::string& memo_name, bool repair, std::ostream& out) {
  if (!CheckStoppedPack(memo_name, repair, out)) return false;
  // Measured after the pack is finished, since finishing it may change the file.
  const std::int64_t memo_size = SizeOf(memo_name);
  // A missing memo file is no finding here; the check command reports it itself.
  if (memo_size < 0) return true;
  const std::vector<memo::MemoReference> outside = memo::MemoReferencesOutside(memo_size);
  // Tested before the list is used, because an empty list after a failed read would pass for a
  // good result.
  if (support::ErrorResult != 0) {
    Report(out, memo_name + ": Verweise nicht lesbar " + EngineError());
    return false;
  }
  for (const memo::MemoReference& reference : outside) {
    Report(out, memo_name + ": Datensatz " + std::to_string(reference.record) +
                    " verweist auf Block " + std::to_string(reference.block) +
                    " außerhalb der Notizdatei"_cp437);
  }
  // Reached after each reference has been reported, so a run without repair still lists them.
  if (outside.empty()) return true;
  if (!repair) return false;
  memo::ClearMemoReferences(outside);
  if (support::ErrorResult != 0) {
    Report(out, memo_name + ": Löschen der Verweise misslungen "_cp437 + EngineError());
    return false;
  }
  Report(out, memo_name + ": " + std::to_string(outside.size()) +
                  (outside.size() == 1 ? " Verweis" : " Verweise") + " gelöscht (Feld leer)"_cp437);
  return true;
}

}  // namespace tools
