// The text form of report forms, written and read by `kambri-tool rpt`.
// One setting a line; '#' starts a comment line; texts are in double
// quotes (UTF-8; \" \\ and \xHH for a byte that is no printable
// character), numbers are 0-255. Settings not given keep their default.
//
//   version 2.80                 or 2.50 (no heading rule)
//   title "Kurzliste;der Fotos"  lines separated by ';'
//   page-start-code ""           printer control strings, "<27>x1" style
//   after-title-code ""
//   page-width 80                left-margin 0   right-margin 0
//   top-margin 1                 bottom-margin 0 page-length 60
//   double-spacing 0  form-feed-before 0  form-feed-after 0
//   page-numbering 1  heading-fill "-"
//   group-field ""  group-heading ""  summary-only 0  page-per-group 0
//   subgroup-field ""  subgroup-heading ""
//   column                       then, for the column:
//     field "NR"                 a table field; or: unbound "@NAME"
//     heading "Nr."              lines separated by ';'
//     width 10  decimals 0  thousands 0  blank-if-empty 0  gap 1
//     totalled 0  code-before ""  code-after ""
#pragma once

#include <string>
#include <string_view>

#include "report/report_form_file.h"

namespace tools {

// On an error returns false with "Zeile N: reason" in error (UTF-8).
bool ParseReportSource(std::string_view text, report::ReportDefinition& form, std::string& error);

// The source of a form; ParseReportSource of it gives the same file.
std::string WriteReportSource(const report::ReportDefinition& form);

}  // namespace tools
