// `kambri-tool hlp build`: the editor's help file from its UTF-8 source, as
// the editor reads it: code page 437, lines ended by CR LF, checked to
// hold at least one topic.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tools {

int HlpCommand(const std::vector<std::string>& args);

// The help file of a source text; an empty error when it is sound, else
// why it is not (German).
std::string BuildHelp(std::string_view utf8, std::string& help);

extern const char* const kHlpUsage;

}  // namespace tools
