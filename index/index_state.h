// The index engine's module state: the descriptor of one open index file,
// the slot tables of the 30 work areas and the per-area node caches.
// Internal to the index module.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "index/index_format.h"
#include "index/insert_hints.h"
#include "index/node_records.h"
#include "index/pending_nodes.h"
#include "platform/files.h"
#include "platform/heap.h"
#include "support/made_on_first_use.h"
#include "table/engine_hooks.h"
#include "table/work_areas.h"

namespace ndx {

inline constexpr int kAreaCount = 30;
inline constexpr int kSlotCount = 16;
inline constexpr int kCacheEntries = 256;
// Heap charges, as the engine's blocks would take them.
inline constexpr std::size_t kNodeImageBytes = 121;
inline constexpr std::size_t kCacheBytes = kCacheEntries * kNodeImageBytes;  // 30,976
inline constexpr std::size_t kIndexFileBytes = 2 * kNodeImageBytes + 64;

struct IndexFile {
  platform::FileHandle File = platform::kNoHandle;
  std::string Name;  // full path, upper-cased
  std::uint8_t KeyLength = 0;
  bool Descending = false;
  table::KeyFunction KeyFunc;
  std::size_t NodeSize = 0;
  IndexHeader Header;
  NodeImage NodeBuffer;
  // Key of the table's current record as RefreshCurrentKeys last stored it.
  std::string CurrentKey;
  // The node the index is positioned on: NodeBuffer, a NodeCache entry or
  // the area's ScratchNode.
  NodeImage* Cursor = nullptr;
  bool AtBeginning = false;
  bool AtEnd = false;
  bool Modified = false;  // the header copy differs from the file
  bool Soundex = false;
  // Records in the file (header included); new nodes are appended here.
  std::int32_t Records = 0;
  // The header on disk carries kUnfinishedMark until the file is closed.
  bool MarkedUnfinished = false;
  // The tree on disk is not known to be right: a write to the file failed,
  // or an operation was abandoned after it had written nodes and could not
  // take them back. The file is never marked finished again (closing
  // leaves the unfinished mark), so its next opening refuses it and it is
  // rebuilt.
  bool Damaged = false;
  // Node writes attempted so far, to tell whether an abandoned operation
  // changed the tree.
  std::uint32_t NodeWrites = 0;
  // Subtrees laid out anew so far (rebalance.h), to tell whether a position
  // taken before a change still names the node it named.
  std::uint32_t Reshapes = 0;
  // Node records as last read or written.
  NodeRecords NodeCopies;
  // Node records a change in progress has written (NodeWriteBatch); while
  // it holds them, Records counts the nodes it added too.
  PendingNodes Pending;
  // Where the descents of new keys may start (cleared by every change of
  // the tree other than a new leaf).
  InsertHints Hints;

  platform::HeapBlock Charge;
  platform::HeapBlock CurrentKeyCharge;
};

struct AreaIndexes {
  std::vector<std::unique_ptr<IndexFile>> Owned;  // every open file of the area
  std::array<IndexFile*, kSlotCount + 1> Slot{};  // slot 1 controls
  std::array<IndexFile*, kSlotCount + 1> OpeningOrder{};
  std::vector<NodeImage> Cache;  // empty, or kCacheEntries images
  std::unique_ptr<NodeImage> Scratch;
  platform::HeapBlock CacheCharge;
  platform::HeapBlock ScratchCharge;
  std::uint8_t CurrentOrderTable = 1;
};

struct IndexModule {
  std::array<AreaIndexes, kAreaCount + 1> Areas;  // 1-30
  int NavigationOrder = 1;
  bool SoftSeek = false;
  bool InternalSeek = false;
  bool AtLastFlag = false;
  bool AtFirstFlag = false;
  bool AttachedLeft = false;
  std::int32_t FreedNode = 0;
  int SoundexLength = 4;
};

// Inline: every step of a walk and every key of a record changed or made
// current goes through these.
inline IndexModule& Module() {
  return support::MadeOnFirstUse<IndexModule>();
}
inline int CurrentAreaNumber() {
  const int area = table::CurrentArea;
  return area >= 1 && area <= kAreaCount ? area : 1;
}
// Areas of the current work area (table::CurrentArea).
inline AreaIndexes& CurrentAreaIndexes() {
  return Module().Areas[static_cast<std::size_t>(CurrentAreaNumber())];
}
// The file in a slot of the current area (nullptr when empty or no slot).
inline IndexFile* SlotFile(int slot) {
  if (slot < 1 || slot > kSlotCount) return nullptr;
  return CurrentAreaIndexes().Slot[static_cast<std::size_t>(slot)];
}
// The file the navigation primitives work on (slot NavigationOrder).
inline IndexFile* NavFile() {
  return SlotFile(Module().NavigationOrder);
}

}  // namespace ndx
