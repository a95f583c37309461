// Splitting the bytes of one memo into lines, piece by piece, the way
// other programs write memos: CR LF, a lone CR or a lone LF end a line, and
// 8Dh 0Ah ends a line with a soft (word-wrap) break. The first 1Ah ends
// the memo. A line longer than the scanner's limit is split into lines of
// that length; bytes after the last line end form the last line.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace memo {

struct ScannedLine {
  std::string text;
  bool soft = false;  // ended by 8Dh 0Ah
};

class MemoLineScanner {
 public:
  // Lines are split at max_line_length characters (0: never).
  explicit MemoLineScanner(std::size_t max_line_length) : max_line_length_(max_line_length) {}

  // Scans the next piece, appending the lines it completes. True when the
  // piece holds the end marker (what follows it is ignored, and so is
  // every later piece).
  bool Scan(std::string_view piece, std::vector<ScannedLine>& lines);
  // The bytes after the last line end, as the memo's last line; false when
  // there are none.
  bool Rest(ScannedLine& line);

 private:
  void Add(char c, std::vector<ScannedLine>& lines);
  void EndLine(bool soft, std::vector<ScannedLine>& lines);

  std::size_t max_line_length_;
  std::string line_;
  bool after_cr_ = false;       // an LF right after it belongs to the CR
  bool after_soft_cr_ = false;  // an 8Dh that an LF would make a soft line end
  bool ended_ = false;
};

}  // namespace memo
