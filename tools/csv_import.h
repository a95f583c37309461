// `kambri-tool import`: appends the rows of a CSV file (UTF-8, a header
// row of field names in any case and order, ',' or ';' between fields) to
// a table. A row with a
// value that does not fit its field, a character code page 437 lacks, or
// a malformed row is reported with its line number and nothing of it is
// written; the other rows are appended.
#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "table/field_desc.h"

namespace tools {

// The stored bytes (exactly Length characters) of a CSV value for the
// field: texts in code page 437 padded with blanks; dates YYYY-MM-DD,
// DD.MM.YYYY or D.M.YYYY; logicals J/N, ja/nein, T/F, true/false, Y/N,
// 1/0 in any case; numbers right-aligned; memos as a
// block number. Empty values are blank, false or 0. false and a German
// reason in problem when the value does not fit.
bool StoredFromCsv(const table::FieldDesc& field, std::string_view value, std::string& stored,
                   std::string& problem);

struct ImportOptions {
  // The field separator; 0: detected from the header row.
  char separator = 0;
  // The table is a catalogue under another name (the copy an import that
  // replaces the catalogue fills): its fields are upper-cased as the
  // catalogue's are.
  bool catalogue_rules = false;
};

// Appends the rows of csv to the table; problems, progress and the
// summary line go to err. When the table has a memo file, a memo column
// holds the note's text (its lines end with CR LF, CR or LF; they are
// stored with CR LF): a non-empty one is stored as a new note once its row
// is accepted; one holding 1Ah (→), which ends a note in the memo file,
// refuses its row, as does a row that is not UTF-8. Into the catalogue
// the fields the record screen upper-cases are upper-cased as it does.
// Returns the exit code: 0 all rows appended, 1 when a row was refused,
// 2 when nothing could be done or the import was broken off.
int ImportTable(const std::string& table_name, std::istream& csv, std::ostream& err,
                const ImportOptions& options = {});

// args: the words after "import". Exit code as ImportTable, 2 for wrong use.
int ImportCommand(const std::vector<std::string>& args);

extern const char* const kImportUsage;

}  // namespace tools
