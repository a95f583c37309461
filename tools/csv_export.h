// `kambri-tool export`: a table as CSV (UTF-8, a header row of the field
// names, one row per record in file order).
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "table/work_area.h"

namespace tools {

struct ExportOptions {
  bool include_deleted = false;
  char separator = ',';
  // Dates as DD.MM.YYYY instead of YYYY-MM-DD.
  bool german_dates = false;
};

// The CSV text of each field of the current record image: texts without
// trailing blanks, dates YYYY-MM-DD or DD.MM.YYYY (empty when none), logicals T or F,
// numbers as stored without their blanks, memos as their text (lines
// joined with CR LF; the block number when the table has no memo file;
// empty when there is none), all converted from code page 437 to UTF-8.
std::vector<std::string> ExportValues(const table::WorkArea& area,
                                      const ExportOptions& options = {});

// Writes the table (deleted records only with include_deleted) to out;
// progress and the summary line go to err. Returns the exit code (0 done,
// 1 failed).
int ExportTable(const std::string& table_name, const ExportOptions& options, std::ostream& out,
                std::ostream& err);

// args: the words after "export". Exit code as ExportTable, 2 for wrong use.
int ExportCommand(const std::vector<std::string>& args);

extern const char* const kExportUsage;

}  // namespace tools
