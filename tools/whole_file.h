// Whole-file reading and writing for the tool's build and dump commands.
#pragma once

#include <string>
#include <string_view>

namespace tools {

bool ReadWholeFile(const std::string& path, std::string& bytes);
// Writes through a temporary file, so a failed write leaves no half file.
bool WriteWholeFile(const std::string& path, std::string_view bytes);

}  // namespace tools
