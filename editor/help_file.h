// The help file "EDITOR.HLP": plain text in code page 437, CR LF lines. A
// line starting with '*' opens a topic (the rest is its title), the lines
// after it are its text up to a line starting with '#'; lines outside a
// topic are ignored. A file holding bytes a text cannot hold (control
// characters other than tab, CR, LF and form feed; 1Ah ends the text) is
// damaged and not used at all.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace editor {

inline constexpr std::size_t kHelpLineWidth = 80;

struct HelpTopic {
  std::string title;
  int line = 0;  // 1-based line number of the title line in the file
  std::vector<std::string> text;
};

struct HelpIndex {
  std::vector<HelpTopic> topics;
  std::size_t most_lines = 0;  // text lines of the longest topic
  std::size_t widest = 0;      // longest text line of any topic
};

// DOS "invalid data": what a damaged help file reports.
inline constexpr int kHelpDamaged = 13;

// Reads the topics (at most max_topics; the others are dropped), every
// line cut to kHelpLineWidth characters. 0, or kHelpDamaged.
int ParseHelpFile(std::string_view bytes, std::size_t max_topics, HelpIndex& index);

}  // namespace editor
