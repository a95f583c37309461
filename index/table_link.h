// The table engine as the index engine sees it: the Db* slots of
// EngineHooks, read for the current work area. An empty slot reads as an
// empty table.
#pragma once

#include <cstdint>
#include <string>

namespace ndx::db {

std::int32_t RecCount();
std::int32_t RecNo();
// Physical go; a number above the record count gives the phantom record.
void GoRecord(std::int32_t n);
// File name of the current area's table, empty when none is open.
std::string TableName();
bool RecordVisible();
void Tick();

}  // namespace ndx::db
