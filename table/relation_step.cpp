#include "table/relation_step.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "support/errors.h"
#include "table/engine_hooks.h"
#include "table/work_areas.h"

namespace table {
namespace {

constexpr int kRelationMovedOwnArea = 224;

// The areas whose relation procedure is running: a procedure that moves
// its own area must not start itself again (it would never end).
std::vector<const WorkArea*>& Running() {
  static std::vector<const WorkArea*> running;
  return running;
}

}  // namespace

void RelationStep(WorkArea& area) {
  if (!area.RelationProc) return;
  auto& running = Running();
  if (std::find(running.begin(), running.end(), &area) != running.end()) return;
  bool* found_flag = EngineHooks.IxFoundFlag;
  const bool found = found_flag != nullptr && *found_flag;
  const std::int32_t record = area.RecNo;
  const std::uint8_t current = CurrentArea;
  const std::function<void()> relation = area.RelationProc;
  running.push_back(&area);
  relation();
  running.pop_back();
  CurrentArea = current;
  // The procedure may have closed this very table; then there is nothing
  // left to check.
  if (CurrentWorkArea() != &area) return;
  if (area.RecNo != record) support::ErrorResult = kRelationMovedOwnArea;
  if (support::ErrorResult != 0) support::RaiseError(support::ErrorResult, area.FileName);
  if (found_flag != nullptr) *found_flag = found;
}

}  // namespace table
