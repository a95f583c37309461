// The node records one change of an index file has written and not yet
// sent to the file. A change of keys (an insertion with the relayout that
// may follow it, a deletion, a key moved) writes its nodes here; when it is
// complete they go to the file in as few writes as the node numbers allow,
// the records between two of them filled in from the node copies where
// those hold them (their bytes are then written unchanged). Reads during
// the change take a node from here first. A change abandoned before its
// nodes went out leaves the file as it was. Internal to the index module.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ndx {

class PendingNodes {
 public:
  // Held from now on, records of `record_size` bytes, in a file of
  // `records` records.
  void Begin(std::size_t record_size, std::int32_t records);
  bool Holding() const { return holding_; }
  bool Empty() const { return nodes_.empty(); }
  // The records of the file before the change.
  std::int32_t RecordsBefore() const { return records_before_; }

  // Node n's bytes as the change wrote them last, or nullptr.
  const std::uint8_t* Find(std::int32_t n) const {
    if (nodes_.empty()) return nullptr;
    const std::uint32_t entry = table_[SlotOf(n)];
    return entry == 0 ? nullptr : bytes_.data() + (entry - 1) * size_;
  }
  // Room for node n's bytes, its earlier ones when the change wrote it
  // before.
  std::uint8_t* Put(std::int32_t n);

  // The nodes held, in ascending order.
  const std::vector<std::int32_t>& Sorted();
  // Holds nothing and no longer takes writes. Costs the nodes it held, not
  // the room the largest change took.
  void End();

 private:
  // The slot of table_ that holds node n's entry, or the empty one where
  // it would go (open addressing, probing forward).
  std::size_t SlotOf(std::int32_t n) const {
    const std::size_t mask = table_.size() - 1;
    std::size_t slot = (static_cast<std::uint32_t>(n) * 2654435761u) & mask;
    while (table_[slot] != 0 && nodes_[table_[slot] - 1] != n) slot = (slot + 1) & mask;
    return slot;
  }
  void Rehash(std::size_t slots);

  bool holding_ = false;
  std::size_t size_ = 0;
  std::int32_t records_before_ = 0;
  std::vector<std::int32_t> nodes_;  // in the order first written
  std::vector<std::uint8_t> bytes_;  // each node's record, in that order
  // Per slot (a power of two, at least twice the nodes): 1 + the node's
  // place in nodes_, 0 for none.
  std::vector<std::uint32_t> table_ = std::vector<std::uint32_t>(kFirstSlots, 0);
  std::vector<std::size_t> slot_of_;  // per node in nodes_, its slot
  std::vector<std::int32_t> sorted_;
  std::vector<std::int32_t> front_;  // Sorted's room for the unordered first nodes

  static constexpr std::size_t kFirstSlots = 64;
};

}  // namespace ndx
