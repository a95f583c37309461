/*
 * Each function tests its slot when called and forwards only if it is filled, so a hook set later
 * takes effect at once.
 */
#include "index/table_link.h"

#include "table/engine_hooks.h"

namespace ndx::db {

using table::EngineHooks;

std::int32_t RecCount() {
  return EngineHooks.DbRecCount ? EngineHooks.DbRecCount() : 0;
}

std::int32_t RecNo() {
  return EngineHooks.DbRecNo ? EngineHooks.DbRecNo() : 0;
}

void GoRecord(std::int32_t n) {
  if (EngineHooks.DbGoRecord) EngineHooks.DbGoRecord(n);
}

std::string TableName() {
  return EngineHooks.DbTableName ? EngineHooks.DbTableName() : "";
}

// An empty slot hides no record: the answer is then true.
bool RecordVisible() {
  return !EngineHooks.DbRecordVisible || EngineHooks.DbRecordVisible();
}

void Tick() {
  if (EngineHooks.DbTick) EngineHooks.DbTick();
}

}  // namespace ndx::db
