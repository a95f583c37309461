// `kambri-tool rpt`: building report forms (the catalogue's lists) from
// their text sources and printing a form back in that form.
#pragma once

#include <string>
#include <vector>

namespace tools {

// args: the words after "rpt". Returns the process exit code (0 done,
// 1 failed, 2 wrong use); messages go to stderr.
int RptCommand(const std::vector<std::string>& args);

extern const char* const kRptUsage;

}  // namespace tools
