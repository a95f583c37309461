// Names derived from a table's file name.
#pragma once

#include <string>
#include <string_view>

namespace table {

// The name cut before the first '.' of its last path component ('\' and
// '/' both separate directories): "data/kambri.dbf" -> "data/kambri".
std::string NameWithoutExtension(std::string_view name);

// The memo file of a table: NameWithoutExtension + ".DBT".
std::string MemoFileName(std::string_view table_name);

}  // namespace table
