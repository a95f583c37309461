// `kambri-tool lib`: building screen libraries from their text sources and
// printing a library back in that form.
#pragma once

#include <string>
#include <vector>

namespace tools {

// args: the words after "lib". Returns the process exit code (0 done,
// 1 failed, 2 wrong use); messages go to stderr.
int LibCommand(const std::vector<std::string>& args);

// The usage lines of the command, for the tool's help text.
extern const char* const kLibUsage;

}  // namespace tools
