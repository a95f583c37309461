// What the area table keeps for each of the 30 work areas: the open
// table's descriptor and the memory charged for it. Private to the work
// area module and USE.
#pragma once

#include <memory>
#include <vector>

#include "platform/heap.h"
#include "table/work_area.h"

namespace table {

struct AreaSlot {
  std::unique_ptr<WorkArea> area;  // none: the area is free
  platform::HeapBlock descriptor_charge;
  // The typed record when the engine owns it (USE without a record).
  std::vector<std::uint8_t> owned_record;
  platform::HeapBlock owned_record_charge;
};

// Area n, 1-30.
AreaSlot& Slot(int n);
// Frees every slot without closing its table (start-up).
void ResetAreaTable();

}  // namespace table
