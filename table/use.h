// Opening a table into the current work area.
#pragma once

#include <cstdint>
#include <string_view>

namespace table {

// Closes the current area, then opens the table named by command there and
// binds it to the application's typed record. command: file name, optionally
// followed by "ALIAS name" (any case). record and size: the application's
// record and its size, or nullptr and 0 for a record the engine allocates.
// An empty command only closes the area.
void USE(std::string_view command, void* record, std::uint16_t size);

}  // namespace table
