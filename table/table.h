// The table engine: dBASE III tables (dBASE II read and updated) in 30
// work areas, navigation, field access, record changes, search, and the
// hook table that connects the optional modules.
#pragma once

#include "table/busy_indicator.h"
#include "table/dbf.h"
#include "table/engine_hooks.h"
#include "table/engine_startup.h"
#include "table/field_access.h"
#include "table/field_desc.h"
#include "table/field_info.h"
#include "table/field_values.h"
#include "table/file_names.h"
#include "table/navigation.h"
#include "table/open_mode.h"
#include "table/peek_poke.h"
#include "table/real48.h"
#include "table/record_changes.h"
#include "table/search.h"
#include "table/table_state.h"
#include "table/use.h"
#include "table/user_slots.h"
#include "table/valid_file_name.h"
#include "table/work_area.h"
#include "table/work_areas.h"
