#include "app/print_menu.h"

#include "app/engine_errors.h"
#include "app/labels.h"
#include "app/print_list.h"
#include "app/select_records.h"
#include "app/sort_order.h"
#include "screen/library.h"
#include "screen/menu.h"
#include "screen/menu_state.h"
#include "table/navigation.h"

namespace app {
namespace {

constexpr const char* kListForms[] = {"KAMBRI.LST", "KAMBRI2.LST", "KAMBRI3.LST", "KAMBRI4.LST",
                                      "KAMBRI5.LST"};

// The sort order from "SCR4", then the records; false when the user left
// either prompt or no record was chosen, so that nothing is printed.
bool ChooseRecords() {
  screen::PopLib(1, "SCR4");
  if (!ChooseSortOrder(screen::ChoiceNumber)) return false;
  return SelectRecords() != RecordSelection::kNone;
}

}  // namespace

void PrintMenu() {
  screen::PushMenu();
  screen::PopLib(1, "SCR3");
  const int choice = screen::ChoiceNumber;
  if (choice >= 1 && choice <= 5) {
    screen::PushMenu();
    if (ChooseRecords()) PrintList(kListForms[choice - 1]);
    table::Set_Filter_To(nullptr);
    screen::PopMenu();
  } else if (choice == 6) {
    PrintLabel("KAMBRI.msk");
  } else if (choice == 7) {
    screen::PushMenu();
    if (ChooseRecords()) {
      table::GoTop();
      if (!EngineFailed()) PrintLabelsToEnd(kLabelMask);
    }
    screen::PopMenu();
    table::Set_Filter_To(nullptr);
  }
  screen::PopMenu();
}

}  // namespace app
