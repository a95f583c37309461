// The index engine's start-up, its hook routines and the public entries,
// each with its recovery point.
#include "index/index.h"
#include "index/operations.h"
#include "index/recovery.h"
#include "support/program_end.h"

namespace ndx {
namespace {

// Yields a pointer to one field inside the file of the given slot, null when the slot is empty. It
// points into the file itself, so it must not be kept beyond that file's stay in the slot.
template <typename Field>
Field* Flag(int order, Field IndexFile::*field) {
  IndexFile* file = SlotFile(order);
  return file != nullptr ? &(file->*field) : nullptr;
}

// Hook routines: each is a public entry of its own.
std::int32_t Navigate(std::int32_t (*step)()) {
  // One wrapper serves the moves next, previous, first and last; 0 is the result handed to Guarded
  // for a step that does not finish.
  return Guarded<std::int32_t>(0, [step] { return step(); });
}

}  // namespace

void FIND(std::string_view key) {
  Guarded([&] { Find(key); });
}

void Set_Index_To(const KeyFunction& key_function, std::string_view name, int order) {
  Guarded([&] { SetIndexTo(key_function, name, order); });
}

void SET_ORDER_TO(int order) {
  Guarded([&] { SetOrderTo(order); });
}

std::uint8_t CurrentOrder() {
  return Guarded<std::uint8_t>(0, [] { return ndx::CurrentOrderOf(); });
}

void REINDEX() {
  Guarded([] { Reindex(); });
}

void MakeIndex(const KeyFunction& key_function, std::string_view name) {
  Guarded([&] { BuildIndex(key_function, name); });
}

void StartIndexEngine() {
  IndexModule& m = Module();
  // The indexes are closed while the module state still describes them; the assignment below
  // overwrites that state in place.
  for (int area = 1; area <= kAreaCount; ++area) CloseAreaIndexes(area);
  m = IndexModule{};
  FoundFlag = false;
  FlushIndexWrites = false;

  table::EngineHookTable& hooks = table::EngineHooks;
  hooks.IxActive = [] { return SlotFile(1) != nullptr; };
  hooks.IxSync = [] { Guarded([] { SyncIndexToRecord(); }); };
  hooks.IxNext = [] { return Navigate(&NextKey); };
  hooks.IxPrev = [] { return Navigate(&PrevKey); };
  hooks.IxFirst = [] { return Navigate(&FindFirstRec); };
  hooks.IxLast = [] { return Navigate(&FindLastRec); };
  hooks.IxEof = [] {
    const IndexFile* file = SlotFile(1);
    return file != nullptr && file->AtEnd;
  };
  hooks.IxBof = [] {
    const IndexFile* file = SlotFile(1);
    return file != nullptr && file->AtBeginning;
  };
  // With no file in slot 1 there is no flag to set, and the call does nothing.
  hooks.IxSetBof = [] {
    if (bool* flag = Flag(1, &IndexFile::AtBeginning)) *flag = true;
  };
  hooks.IxSetEof = [] {
    if (bool* flag = Flag(1, &IndexFile::AtEnd)) *flag = true;
  };
  hooks.IxAppendKeys = [] { Guarded([] { AppendKeys(); }); };
  hooks.IxReplaceKeys = [] { Guarded([] { ReplaceKeys(); }); };
  hooks.IxMarkChanging = [] { Guarded([] { MarkIndexesChanging(); }); };
  hooks.IxMarkDamaged = [] { MarkIndexesDamaged(); };
  hooks.IxRefreshKeys = [] { Guarded([] { RefreshCurrentKeys(); }); };
  hooks.IxFileName = [](std::uint8_t order) { return IndexFileName(order); };
  hooks.IxKeyFunction = [](std::uint8_t order) {
    const IndexFile* file = SlotFile(order);
    return file != nullptr ? file->KeyFunc : KeyFunction();
  };
  // An order without a file reads as ascending, while IxSoundex answers false for it.
  hooks.IxAscending = [](std::uint8_t order) {
    const IndexFile* file = SlotFile(order);
    return file == nullptr || !file->Descending;
  };
  hooks.IxSoundex = [](std::uint8_t order) {
    const IndexFile* file = SlotFile(order);
    return file != nullptr && file->Soundex;
  };
  // REINDEX brings its own Guarded, so none is added here.
  hooks.IxReindex = [] { REINDEX(); };
  hooks.IxCloseAll = [] { CloseAreaIndexes(CurrentAreaNumber()); };
  // The address is handed over, not a copy, so later changes of FoundFlag show through the hook at
  // once.
  hooks.IxFoundFlag = &FoundFlag;
  // Set after the hooks above are filled, so that code finding it true also finds them in place.
  table::IndexModulePresent = true;

  // At program end the indexes of every area are closed, not just those of the current one.
  support::PushExitHandler([] {
    for (int area = 1; area <= kAreaCount; ++area) CloseAreaIndexes(area);
  });
}

}  // namespace ndx
