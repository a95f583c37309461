// The table engine: dBASE III tables (dBASE II read and updated), their
// in-memory descriptors and the file-level operations.
#pragma once

#include "table/dbf.h"
#include "table/field_desc.h"
#include "table/file_names.h"
#include "table/table_state.h"
#include "table/work_area.h"
