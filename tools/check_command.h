// `kambri-tool check [DIR] [--repair]`: checks a catalogue directory — the
// table, its memo file and the five indexes against each other with the
// catalogue's key functions — and prints one German line per finding.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace tools {

// args: the words after "check". Returns 0 when everything is consistent
// (with --repair: once the wrong indexes are rebuilt), 1 otherwise, 2 for
// wrong use. Findings go to out.
int CheckCommand(const std::vector<std::string>& args, std::ostream& out);

extern const char* const kCheckUsage;

}  // namespace tools
