#include "app/reorganise.h"

#include <string>

#include "app/engine_errors.h"
#include "app/reorganise_files.h"
#include "app/startup.h"
#include "app/table_view.h"
#include "platform/cp437.h"
#include "screen/message_box.h"
#include "support/errors.h"
#include "table/navigation.h"
#include "table/work_areas.h"

namespace app {

void Reorganise() {
  if (table::RecCount() == 0) {
    TableEmptyMessage();
    return;
  }
  const std::uint8_t answer = screen::MessageBox(
      "Alle als gelöscht markierten Datensätze entfernen ? [j/N]"_cp437, "JN\x1B\r");
  if (answer != 'J') return;
  screen::MessageBox("Löschen der markierten Datensätze ..."_cp437,
                     std::string(1, screen::NoWaitKey1));
  // Closing writes every header, so the copies start from the files as
  // the user left them; the indexes close with the table.
  table::CloseDatabases();
  const bool switched = support::ErrorResult == 0 && BuildPackedCopies() && SwitchToPackedCopies();
  screen::CloseMessageBox();
  if (!switched) EngineFailed();
  // Reopens the catalogue (the packed one, or the original after a
  // failure) and builds the indexes that are missing.
  StartCatalogue();
}

}  // namespace app
