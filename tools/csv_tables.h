// What the CSV commands share: opening the table for them and reporting
// the engine's errors in the tool's terms.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

namespace tools {

// Every this many records a progress line goes to the error stream.
inline constexpr std::int32_t kProgressStep = 10000;

// Opens the table into work area 1 with a record the engine allocates;
// read_only for a command that never writes (no indexes are opened then).
// false after writing the engine's error to err.
bool UseTableForCsv(const std::string& table_name, bool read_only, std::ostream& err);
// Whether the table UseTableForCsv opened is the catalogue.
bool CatalogueInUse();
// Closes it again; false after writing the error of a failed close.
bool CloseTableForCsv(std::ostream& err);
// "Fehler Nr. 101: <message> <context>" as UTF-8, when an error is set.
void ReportEngineError(std::ostream& err);

}  // namespace tools
