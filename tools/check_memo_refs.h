// The memo part of `kambri-tool check`: the note fields of the open
// catalogue that refer outside its memo file (cut short, or another
// table's), which read as errors and would show notes appended later.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

namespace tools {

// One German line per such field of the current area's table, measured
// against a memo file (memo_name, for the lines) of memo_size bytes; with
// repair the fields are blanked (no note) and one more line says so.
// True when none are left.
bool CheckMemoReferences(const std::string& memo_name, std::int64_t memo_size, bool repair,
                         std::ostream& out);

}  // namespace tools
