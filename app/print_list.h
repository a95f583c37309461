// Printing the catalogue's lists: a report form run over the records
// chosen, to the screen, the printer of the installation settings or a
// text file.
#pragma once

#include <string>

namespace app {

// The name of the list form or output file last used.
inline std::string ReportFileName;

// Print menu items 1-5: the list of `form_file` from the first visible
// record, the record shown before stays current.
void PrintList(const std::string& form_file);

// The destination box: "TO SCREEN", "TO PRINT", "TO FILE " + the quoted
// name, or empty when the user left it.
std::string ChooseDestination();

// The validation of the file-name GET: an empty name, or one that may be
// written (after ".TXT" is added to a name without '.') and names none of
// the program's own files.
bool CheckOutputFileName();

// The output file for a typed name: ".TXT" added when it has no '.', cut
// to 12 characters.
std::string OutputFileName(const std::string& typed);

// Makes the report writer refuse the catalogue's own files as output.
void ProtectCatalogueFiles();

}  // namespace app
