// File name checks and deletion.
#pragma once

#include <string_view>

namespace table {

// Whether a file of that name exists or could be created.
bool ValidFileName(std::string_view name);
// Deletes a file; a failure is raised with the DOS code.
void DeleteFile(std::string_view name);
}  // namespace table
