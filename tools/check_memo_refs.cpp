#include "tools/check_memo_refs.h"

#include <ostream>
#include <vector>

#include "memo/memo_references.h"
#include "platform/cp437.h"
#include "support/errors.h"

namespace tools {
namespace {

void Report(std::ostream& out, const std::string& cp437) {
  out << platform::Cp437ToUtf8(cp437) << '\n';
}

std::string EngineError() {
  return "(Fehler " + std::to_string(support::ErrorResult) + ": " + support::ErrorContext + ")";
}

}  // namespace

bool CheckMemoReferences(const std::string& memo_name, std::int64_t memo_size, bool repair,
                         std::ostream& out) {
  const std::vector<memo::MemoReference> outside = memo::MemoReferencesOutside(memo_size);
  if (support::ErrorResult != 0) {
    Report(out, memo_name + ": Verweise nicht lesbar " + EngineError());
    return false;
  }
  for (const memo::MemoReference& reference : outside) {
    Report(out, memo_name + ": Datensatz " + std::to_string(reference.record) +
                    " verweist auf Block " + std::to_string(reference.block) +
                    " außerhalb der Notizdatei"_cp437);
  }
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
