/*
 * Resets the global state of the memo store, then enters its functions in table::EngineHooks, so
 * that calls made through those hooks arrive here.
 */
#include "memo/memo_startup.h"

#include "memo/edit_memo.h"
#include "memo/memo_copy.h"
#include "memo/memo_files.h"
#include "memo/memo_lines.h"
#include "memo/memo_window.h"
#include "memo/pack_memo.h"
#include "memo/read_memo.h"
#include "memo/write_memo.h"
#include "table/engine_hooks.h"

namespace memo {

void StartMemoStore() {
  ForgetMemoFiles();
  MemoLines.Free();
  MemoMaxLines = 1024;
  MemoEditing = false;
  MemoView = false;
  SoftBreakMarks = false;
  MemoLowMemory = false;
  MemoViewLines = 0;
  MemoEditResult = kStoreText;
  LastMemoBlocks = 0;
  MemoTooLong = false;
  // The arguments are column before row, so they give an 80 by 25 window only while CoordMode is
  // off.
  SetMemoWindow(1, 1, 80, 25, 1, "");

  table::EngineHookTable& hooks = table::EngineHooks;
  hooks.MemoOpen = MemoOpen;
  hooks.MemoClose = MemoClose;
  hooks.MemoPack = PackMemoFile;
  hooks.MemoCreate = CreateMemoFile;
  hooks.MemoCopy = MemoCopy;
  hooks.MemoWriteText = MemoWriteText;
  hooks.MemoEdit = EditMemo;
}

}  // namespace memo
