// The file and list picker: PickList chooses one of a caller's entries in
// a framed, scrolling window; PickFile lists a directory in it.
#pragma once

#include "picker/pick_file.h"
#include "picker/pick_list.h"
#include "picker/pick_window.h"
