#include "app/sort_order.h"

#include <cstdint>

#include "app/catalogue_keys.h"
#include "app/engine_errors.h"
#include "app/record_screen.h"
#include "table/navigation.h"

namespace app {

bool ChooseSortOrder(int choice) {
  if (choice < 1 || choice > kSortOrders) return false;
  const std::int32_t current = table::RecNo();
  SortOrder = choice;
  ShowSortOrder(choice);
  // The new order keeps the record the user looked at, not whichever
  // record its index cursor was on.
  if (current >= 1 && current <= table::RecCount() && table::RecNo() != current) {
    table::GO(current);
    EngineFailed();
  }
  return true;
}

}  // namespace app
