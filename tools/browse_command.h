// `kambri-tool browse TABLE [--fields "A B C"]`: any dBASE table full
// screen in the browse, with every editing command and the command change
// (F7). The catalogue "KAMBRI.DBF" is opened with its five indexes and the
// catalogue's key functions, NR controlling the order, so that every change
// keeps them in step; any other table is shown in record order without an
// index.
#pragma once

#include <string>
#include <vector>

namespace tools {

// args: the words after "browse". Takes over the terminal; returns 2 for
// wrong use and 1 when the terminal cannot be opened, and otherwise ends
// the program itself: 0 after the browse, the error number when the table
// cannot be opened or closed (the error also goes to the error stream).
int BrowseCommand(const std::vector<std::string>& args);

extern const char* const kBrowseUsage;

}  // namespace tools
