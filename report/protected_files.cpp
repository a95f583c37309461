/*
 * Tells whether a name means a file on the protected list or a table, memo or index file of an
 * open work area, comparing full paths with ASCII letters in capitals.
 */
#include <string>

#include "index/index.h"
#include "memo/memo_files.h"
#include "platform/platform.h"
#include "report/report_form.h"
#include "table/work_areas.h"

namespace report {
namespace {

std::string Resolved(std::string_view name) {
  std::string path = platform::Current().files().FullPath(std::string(name));
  for (char& c : path) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return path;
}

}  // namespace

bool ProtectedFileName(std::string_view name) {
  const std::string wanted = Resolved(name);
  const auto same = [&wanted](std::string_view other) {
    // Empty names are skipped, so an unused entry cannot match through whatever path an empty name
    // resolves to.
    return !other.empty() && Resolved(other) == wanted;
  };
  for (const std::string& listed : ProtectedFileNames) {
    if (same(listed)) return true;
  }
  // Index names are asked for by slot only, for the selected area, so the loop selects each open
  // area in turn and the caller's selection is put back afterwards.
  const std::uint8_t selected = table::SelectedArea();
  bool found = false;
  for (int n = 1; n <= 30 && !found; ++n) {
    const table::WorkArea* area = table::AreaTable(n);
    if (area == nullptr || area->File == platform::kNoHandle) continue;
    found = same(area->FileName);
    const memo::MemoFile* memo_file = memo::AreaMemoFile(n);
    if (memo_file != nullptr) found = found || same(memo_file->Name);
    table::Select(n);
    for (int slot = 1; slot <= 16 && !found; ++slot) found = same(ndx::IndexFileName(slot));
  }
  table::Select(selected);
  return found;
}

}  // namespace report
