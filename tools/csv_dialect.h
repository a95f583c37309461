// What spreadsheets and German users write into a CSV file besides the
// plain RFC 4180 form: ';' as the separator, dates as DD.MM.YYYY, logicals
// as J/N or ja/nein, and files saved in another encoding than UTF-8.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "table/field_desc.h"

namespace tools {

// The separator of a file whose first line is header: ';' when the line
// holds more semicolons than commas outside quotes, else ','.
char DetectedSeparator(std::string_view header);

// A date as the table stores it (YYYYMMDD) from YYYY-MM-DD, DD.MM.YYYY or
// D.M.YYYY; nothing when the text is none of them or no day of the
// calendar.
std::optional<std::string> DateFromCsv(std::string_view text);

// A logical from J/N, ja/nein, T/F, true/false, Y/N, 1/0 in any case; an
// empty text is false.
std::optional<bool> LogicalFromCsv(std::string_view text);

// Whether every field is valid UTF-8 (no stray byte of another encoding).
bool IsUtf8Row(const std::vector<std::string>& fields);
// "Zeile 7 ist kein UTF-8; Datei als UTF-8 speichern"
std::string NotUtf8Message(int line);

// The stored text of a catalogue field upper-cased as the record screen
// does it (German rules), when the screen upper-cases that field.
void UpcaseAsRecordScreen(const table::FieldDesc& field, std::string& stored);

// "1 Datensatz" / "2 Datensätze", "1 Zeile" / "0 Zeilen".
std::string RecordCount(long count);
std::string LineCount(long count);

}  // namespace tools
