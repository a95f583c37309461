/*
 * Both functions are plain string work on a path and open no file; the memo name builds on the
 * extension cut.
 */
#include "table/file_names.h"

namespace table {

std::string NameWithoutExtension(std::string_view name) {
  const std::size_t separator = name.find_last_of("\\/");
  const std::size_t start = separator == std::string_view::npos ? 0 : separator + 1;
  const std::size_t dot = name.find('.', start);
  // Without a dot, npos keeps the whole name.
  return std::string(name.substr(0, dot));
}

std::string MemoFileName(std::string_view table_name) {
  return NameWithoutExtension(table_name) + ".DBT";
}

}  // namespace table
