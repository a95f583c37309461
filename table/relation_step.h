// The step after every move of the record pointer: the area's relation
// procedure runs (it typically moves another work area).
#pragma once

#include "table/work_area.h"

namespace table {

// Runs area.RelationProc, if any, with the current area and the index
// engine's FoundFlag kept. The procedure must not move its own area (224);
// an error it leaves is raised with the table's name.
void RelationStep(WorkArea& area);

}  // namespace table
