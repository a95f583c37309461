// The memo part of `kambri-tool check`: the note fields of the open
// catalogue that refer outside its memo file (cut short, or another
// table's), which read as errors and would show notes appended later.
#pragma once

#include <iosfwd>
#include <string>

namespace tools {

// One German line per such field of the current area's table, measured
// against its memo file memo_name (nothing when it is missing, which the
// caller reports); with repair the fields are blanked (no note)
// and one more line says so. A pack of the memo file that was stopped half
// way is reported first (its fields and file may not belong together);
// repair finishes it as the program's next start would. True when nothing
// is left to report.
bool CheckMemoReferences(const std::string& memo_name, bool repair, std::ostream& out);

}  // namespace tools
