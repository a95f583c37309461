// The report writer: ReportForm prints a columnar report of the table in
// the current work area, from the current record to its end, in the order
// and with the visibility rules of navigation, to any combination of
// screen, printer and text file. One report runs at a time.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace report {

// 0 at the start of every report; 1 when it was aborted (Esc, a write
// failure, shortage of memory for totals, a form or command it refused).
inline std::uint16_t ReportAborted = 0;

// Application procedures; the report calls a slot only when it is filled.
// Before ReportExprProc, ReportExprName holds the name behind '@' and
// ReportExprWidth the column width (0 for a group value).
inline std::function<void(std::string&)> ReportExprProc;
inline std::string ReportExprName;
inline std::uint8_t ReportExprWidth = 0;
inline std::function<bool()> ReportBreakProc;               // true: a new page first
inline std::function<void(std::string&)> ReportLineProc;    // a line before the detail
inline std::function<void(std::string&)> GroupTextProc;     // non-empty: a new group
inline std::function<void(std::string&)> SubgroupTextProc;  // non-empty: a new subgroup
inline std::function<void(std::string&)> PageTextProc;      // more heading lines

// Files a report must never write: the application's forms, masks,
// settings and libraries. Open tables, their memo files and indexes are
// refused without being listed.
inline std::vector<std::string> ProtectedFileNames;

// Whether name resolves (regardless of case) to an open table, memo or
// index file or to one of ProtectedFileNames.
bool ProtectedFileName(std::string_view name);

// Runs the report command (see report/report_command.h). Failures are
// raised through the error services.
void ReportForm(std::string_view command);

}  // namespace report
