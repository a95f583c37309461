/*
 * Puts the shared hook table and the engine's switches into a known starting state, then publishes
 * the engine's own routines through that table. Clearing comes first, because replacing the whole
 * table would also wipe slots already filled. The published lambdas look up the current work area
 * at each call, so they follow every later change of area.
 */
#include "table/engine_startup.h"

#include <utility>

#include "support/errors.h"
#include "support/program_end.h"
#include "table/area_slots.h"
#include "table/busy_indicator.h"
#include "table/engine_hooks.h"
#include "table/navigation.h"
#include "table/record_changes.h"
#include "table/work_areas.h"

namespace table {
namespace {

// Kept between calls so that a repeated start-up removes the handler it pushed before, instead of
// adding another.
support::ExitHandlerId engine_exit_handler = 0;

void FillEngineSlots() {
  EngineHookTable& hooks = EngineHooks;
  hooks.DbReadNext = DbReadNext;
  hooks.DbEof = DbEof;
  hooks.DbReadFirst = DbReadFirst;
  hooks.DbRecNo = RecNo;
  hooks.DbGoRecord = DbGoRecord;
  hooks.DbTableName = [] {
    const WorkArea* area = CurrentWorkArea();
    return area != nullptr ? area->FileName : std::string();
  };
  hooks.DbRecordVisible = DbRecordVisible;
  hooks.DbRecCount = RecCount;
  hooks.DbTick = DbTick;
  hooks.DbGetRelation = [] {
    const WorkArea* area = CurrentWorkArea();
    return area != nullptr ? area->RelationProc : std::function<void()>();
  };
  // Without a current area the relation is dropped silently.
  hooks.DbSetRelation = [](std::function<void()> relation) {
    WorkArea* area = CurrentWorkArea();
    if (area != nullptr) area->RelationProc = std::move(relation);
  };
}

}  // namespace

void StartTableEngine() {
  // What the error services do for the hook table before any module starts.
  EngineHooks = EngineHookTable{};
  SearchMatchProc = nullptr;
  ProgressHook = nullptr;
  IndexModulePresent = false;
  EngineHooks.DbError = support::ShowErrorAndHalt;
  CurrentArea = 1;

  support::RemoveExitHandler(engine_exit_handler);
  engine_exit_handler = support::PushExitHandler(CloseDatabases);
  ResetAreaTable();
  BusyIndicatorOn = false;
  BusyColumn = 80;
  BusyRow = 1;
  BusyPhase = 0;
  FillEngineSlots();
  FlushTableWritesOn = false;
  DeletedRecordsHidden = false;
  TableEnginePresent = true;
}

}  // namespace table
