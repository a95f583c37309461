#include "index/index_state.h"

#include "index/recovery.h"
#include "support/errors.h"
#include "table/work_areas.h"

namespace ndx {

IndexModule& Module() {
  static IndexModule module;
  return module;
}

int CurrentAreaNumber() {
  const int area = table::CurrentArea;
  return area >= 1 && area <= kAreaCount ? area : 1;
}

AreaIndexes& CurrentAreaIndexes() {
  return Module().Areas[static_cast<std::size_t>(CurrentAreaNumber())];
}

IndexFile* SlotFile(int slot) {
  if (slot < 1 || slot > kSlotCount) return nullptr;
  return CurrentAreaIndexes().Slot[static_cast<std::size_t>(slot)];
}

IndexFile* NavFile() {
  return SlotFile(Module().NavigationOrder);
}

void Fail(int code, std::string_view text) {
  support::RaiseError(code, text);
  throw IndexAbort{};
}

void ResetAfterAbort() {
  IndexModule& m = Module();
  m.SoftSeek = false;
  m.InternalSeek = false;
  m.NavigationOrder = 1;
  m.FreedNode = 0;
}

}  // namespace ndx
