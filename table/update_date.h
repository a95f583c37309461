// The last-update date of a table, kept as MM/DD/YY text and as numbers
// with the full year.
#pragma once

#include <string>

#include "table/work_area.h"

namespace table {

// "MM/DD/YY": two digits each, zero-padded, the year modulo 100.
std::string UpdateDateText(int year, int month, int day);
void SetUpdateDate(WorkArea& area, int year, int month, int day);

}  // namespace table
