// The marked block: a stretch of text from a start position to an end
// position. What stays true:
//   - the block covers the start line from start_column, the lines between
//     whole, and the end line up to the column before end_column;
//     end_column kWholeLines (255) takes the end line whole;
//   - marked only while start and end enclose at least one character;
//     a hidden block keeps its positions and is shown again by ^K H.
#pragma once

namespace editor {

inline constexpr int kWholeLines = 255;

struct TextBlock {
  int start_line = 0, start_column = 1;
  int end_line = 0, end_column = 1;
  bool marked = false;
  bool hidden = false;
};

}  // namespace editor
