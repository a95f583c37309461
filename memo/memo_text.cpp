/*
 * Reads a memo as one string, or stores one, in a work area given by number. Both go through
 * InArea, which switches the global CurrentArea for the call and then puts it back.
 */
#include "memo/memo_text.h"

#include <string>

#include "memo/memo_files.h"
#include "memo/read_memo.h"
#include "memo/write_memo.h"
#include "support/errors.h"
#include "table/work_areas.h"

namespace memo {
namespace {

// Runs work with `area` as the current work area.
template <typename Work>
auto InArea(std::uint8_t area, Work work) {
  const std::uint8_t current = table::CurrentArea;
  table::CurrentArea = area;
  auto result = work();
  table::CurrentArea = current;
  return result;
}

}  // namespace

std::string MemoText(std::uint8_t area, std::int32_t block) {
  return InArea(area, [block] {
    support::ErrorResult = 0;
    if (CheckMemoFile("MemoText") || block == 0) return std::string();
    const MemoFile& memo = *CurrentMemoFile();
    std::string text;
    bool first = true;
    const auto take = [&](ScannedLine&& line) {
      // The break goes before each line but the first. A flag decides, not text.empty(), so an
      // empty first line followed by "b" still gives CR LF and "b".
      if (!first) text += "\r\n";
      first = false;
      text += line.text;
      return true;
    };
    std::uint32_t pieces = 0;
    if (const int rc = ScanMemo(memo, block, 0, take, nullptr, pieces); rc != 0) {
      support::RaiseError(rc, memo.Name);
      return std::string();
    }
    return text;
  });
}

std::int32_t StoreMemoText(std::uint8_t area, const std::string& text) {
  return InArea(area, [&text] { return MemoWriteText(text); });
}

}  // namespace memo
