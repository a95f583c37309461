/*
 * Splits the bytes of a help file into topics in one pass, steered by `topic`: it points at the
 * topic that takes the text lines and is null while lines are to be ignored. The whole text is
 * checked before the first line is taken, so a damaged file leaves the index empty.
 */
#include "editor/help_file.h"

#include <algorithm>

namespace editor {
namespace {

constexpr char kEndOfText = 0x1A;

bool TextByte(unsigned char c) {
  return c >= 0x20 || c == '\t' || c == '\r' || c == '\n' || c == '\f';
}

}  // namespace

int ParseHelpFile(std::string_view bytes, std::size_t max_topics, HelpIndex& index) {
  index = HelpIndex{};
  bytes = bytes.substr(0, std::min(bytes.find(kEndOfText), bytes.size()));
  if (!std::all_of(bytes.begin(), bytes.end(), [](char c) { return TextByte(c); })) {
    return kHelpDamaged;
  }
  HelpTopic* topic = nullptr;
  int number = 0;
  std::size_t at = 0;
  while (at < bytes.size()) {
    std::size_t end = bytes.find('\n', at);
    if (end == std::string_view::npos) end = bytes.size();
    std::string_view line = bytes.substr(at, end - at);
    at = end + 1;
    ++number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    line = line.substr(0, kHelpLineWidth);
    if (!line.empty() && line.front() == '*') {
      topic = nullptr;
      // With `topic` already null, the text of a dropped topic is ignored too instead of joining
      // the previous one.
      if (index.topics.size() >= max_topics) continue;
      index.topics.push_back(HelpTopic{std::string(line.substr(1)), number, {}});
      // Taken anew after each push_back, which may move the elements.
      topic = &index.topics.back();
    } else if (!line.empty() && line.front() == '#') {
      topic = nullptr;
    } else if (topic != nullptr) {
      topic->text.emplace_back(line);
      index.most_lines = std::max(index.most_lines, topic->text.size());
      index.widest = std::max(index.widest, line.size());
    }
  }
  return 0;
}

}  // namespace editor
