// What the CSV commands share: opening the table for them and reporting
// the engine's errors in the tool's terms.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

namespace tools {

// Every this many records a progress line goes to the error stream.
inline constexpr std::int32_t kProgressStep = 10000;

// Whether the file is the catalogue table (KAMBRI or KAMBRI.DBF, in any
// directory and any case).
bool IsCatalogueTable(const std::string& file_name);

// The catalogue's indexes lie beside it under their plain names, where the
// program finds them in its current directory: a command that changes the
// catalogue works in its directory, so that the indexes there are the ones
// kept in step (and none are made where the tool was started). Makes the
// directory of table_name the current one and leaves the bare name; false
// when that directory cannot be entered.
bool EnterCatalogueDirectory(std::string& table_name);

// For a change of the catalogue: its directory made the current one
// (table_name keeps its file name alone), an interrupted switch of its
// files finished, a missing catalogue created. false after writing why.
bool PrepareCatalogue(std::string& table_name, std::ostream& err);

// Opens the table into work area 1 with a record the engine allocates;
// read_only for a command that never writes (no indexes are opened then).
// The catalogue opened for writing is opened with its five indexes, from
// its own directory, which becomes the current one; where it is missing
// it is created first, as the program's first start does. false after writing
// the engine's error to err.
bool UseTableForCsv(std::string table_name, bool read_only, std::ostream& err);
// Whether the table UseTableForCsv opened is the catalogue.
bool CatalogueInUse();
// Closes it again; false after writing the error of a failed close.
bool CloseTableForCsv(std::ostream& err);
// "Fehler Nr. 101: <message> <context>" as UTF-8, when an error is set.
void ReportEngineError(std::ostream& err);

}  // namespace tools
