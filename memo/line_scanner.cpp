/*
 * Turns the bytes of a memo into lines with a small state machine whose state outlives each call
 * of Scan. A pair such as CR LF or 8Dh 0Ah is therefore recognised even when it is cut between two
 * pieces. Rest belongs after the last piece, to fetch what no line end has closed.
 */
#include "memo/line_scanner.h"

#include "memo/dbt_format.h"

namespace memo {

bool MemoLineScanner::Scan(std::string_view piece, std::vector<ScannedLine>& lines) {
  for (const char c : piece) {
    if (ended_) break;
    // The flag counts for one character only: in CR LF LF the first LF belongs to the CR, the
    // second ends an empty line.
    const bool after_cr = after_cr_;
    after_cr_ = false;
    if (after_soft_cr_) {
      after_soft_cr_ = false;
      if (c == dbt::kLF) {
        EndLine(true, lines);
        continue;
      }
      // No LF followed, so the 8Dh was text; it is added before c is handled, which keeps the byte
      // order.
      Add(dbt::kSoftCR, lines);
    }
    switch (c) {
      case dbt::kEndMarker:
        ended_ = true;
        break;
      case dbt::kCR:
        EndLine(false, lines);
        after_cr_ = true;
        break;
      case dbt::kLF:
        if (!after_cr) EndLine(false, lines);
        break;
      case dbt::kSoftCR:
        after_soft_cr_ = true;
        break;
      default:
        Add(c, lines);
        break;
    }
  }
  return ended_;
}

bool MemoLineScanner::Rest(ScannedLine& line) {
  if (after_soft_cr_) line_.push_back(dbt::kSoftCR);
  after_soft_cr_ = false;
  if (line_.empty()) return false;
  line = ScannedLine{std::move(line_), false};
  line_.clear();
  return true;
}

// A full line is handed over before its next character, so that a line
// of exactly the limit and its line end give one line.
void MemoLineScanner::Add(char c, std::vector<ScannedLine>& lines) {
  if (max_line_length_ != 0 && line_.size() == max_line_length_) EndLine(false, lines);
  line_.push_back(c);
}

void MemoLineScanner::EndLine(bool soft, std::vector<ScannedLine>& lines) {
  lines.push_back(ScannedLine{std::move(line_), soft});
  line_.clear();
}

}  // namespace memo
