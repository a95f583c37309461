// The memo store: the free-text (memo, type 'M') contents of table records
// in a .DBT file beside the table. A memo field holds the number of the
// 512-byte block where its memo starts (0 or blanks: none). The table
// engine reaches the store only through the memo slots of EngineHooks,
// which StartMemoStore fills; the store reaches the editor through the
// EditText slot.
#pragma once

#include "memo/active_memos.h"
#include "memo/edit_memo.h"
#include "memo/memo_copy.h"
#include "memo/memo_files.h"
#include "memo/memo_lines.h"
#include "memo/memo_references.h"
#include "memo/memo_startup.h"
#include "memo/memo_text.h"
#include "memo/memo_window.h"
#include "memo/pack_memo.h"
#include "memo/read_memo.h"
#include "memo/write_memo.h"
