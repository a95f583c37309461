// The table view of all records (command 'T').
#pragma once

namespace app {

// "Datenbank ist leer.  Bitte eine Taste..." and a key.
void TableEmptyMessage();
// The records in the browse window with the columns DATUM MOTIV ORT NR
// FORMAT FARBE; an empty table shows the message instead.
void ShowAllRecords();

}  // namespace app
