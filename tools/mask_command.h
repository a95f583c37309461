// `kambri-tool mask build`: the label mask from its UTF-8 source, as the
// program reads it: code page 437, lines ended by CR LF.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tools {

int MaskCommand(const std::vector<std::string>& args);

// The mask file of a source text; false when the text holds a character
// code page 437 lacks.
bool BuildMask(std::string_view utf8, std::string& mask);

extern const char* const kMaskUsage;

}  // namespace tools
