// The table engine: dBASE III tables (dBASE II read and updated), their
// in-memory descriptors and the file-level operations.
#pragma once

#include "table/dbf.h"
#include "table/field_access.h"
#include "table/field_desc.h"
#include "table/field_info.h"
#include "table/field_values.h"
#include "table/file_names.h"
#include "table/peek_poke.h"
#include "table/real48.h"
#include "table/search.h"
#include "table/table_state.h"
#include "table/user_slots.h"
#include "table/work_area.h"
