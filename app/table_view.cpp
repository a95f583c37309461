/*
 * Shows the whole table in a browse window, or just a message when it holds no records.
 */
#include "app/table_view.h"

#include "app/engine_errors.h"
#include "browse/browse.h"
#include "forms/colors.h"
#include "screen/message_box.h"
#include "screen/window_stack.h"
#include "table/navigation.h"

namespace app {

void TableEmptyMessage() {
  screen::MessageBox("Datenbank ist leer.  Bitte eine Taste...", "");
}

void ShowAllRecords() {
  if (table::RecCount() == 0) {
    TableEmptyMessage();
    return;
  }
  screen::PushWindow(1, 1, 80, 25);
  forms::PushColors();
  forms::SetColors(0, 7, 7, 0);
  // Past the end there is no current record for the browse to start on, so the last one is taken.
  if (table::dEOF()) {
    table::GoBottom();
    EngineFailed();
  }
  browse::BROWSE("Fields [DATUM MOTIV ORT NR FORMAT FARBE ] PLAIN");
  forms::PopColors();
  screen::PopWindow();
}

}  // namespace app
