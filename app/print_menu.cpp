#include "app/print_menu.h"

#include "app/labels.h"
#include "screen/library.h"
#include "screen/menu.h"
#include "screen/menu_state.h"

namespace app {

void PrintMenu() {
  screen::PushMenu();
  screen::PopLib(1, "SCR3");
  switch (screen::ChoiceNumber) {
    case 6:
      PrintLabel("KAMBRI.msk");
      break;
    default:
      break;
  }
  screen::PopMenu();
}

}  // namespace app
