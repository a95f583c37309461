// `kambri-tool import --replace`: the catalogue's records, deleted ones
// included, replaced by exactly the rows of a CSV file. The new table and
// notes are built beside the catalogue's files (as the reorganisation's
// packed copies) and switched in by the reorganisation's journal, so that
// a program stopped at any moment leaves either the old or the new
// catalogue whole; the five indexes are built again after the switch.
#pragma once

#include <istream>
#include <ostream>
#include <string>

#include "tools/csv_import.h"

namespace tools {

// Replaces the catalogue table_name (KAMBRI or KAMBRI.DBF, in any
// directory) by the rows of csv. Switched in only when every row was
// taken, or with skip_bad after the refused rows were reported; refused
// while another program has the catalogue open. On any failure before the
// switch the catalogue stays exactly as it was. Returns the exit code:
// 0 replaced, 1 replaced without the refused rows (skip_bad), 2 nothing
// replaced.
int ReplaceCatalogue(const std::string& table_name, std::istream& csv, std::ostream& err,
                     const ImportOptions& options, bool skip_bad);

}  // namespace tools
