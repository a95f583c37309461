/*
 * Node records lie one after another in a byte buffer, in the order first written, and a hash
 * table leads from a node number to its place there. End empties the table through the slot list,
 * so Put and Rehash keep that list in step with it.
 */
#include "index/pending_nodes.h"

#include <algorithm>

namespace ndx {

void PendingNodes::Begin(std::size_t record_size, std::int32_t records) {
  End();
  holding_ = true;
  size_ = record_size;
  records_before_ = records;
}

// The pointer holds only until the next Put, which may move bytes_.
std::uint8_t* PendingNodes::Put(std::int32_t n) {
  std::size_t slot = SlotOf(n);
  if (table_[slot] == 0) {
    // At most half full, so a probe always meets an empty slot: of 64 slots the 33rd node makes
    // 128, and its slot must be looked up again.
    if (2 * (nodes_.size() + 1) > table_.size()) {
      Rehash(table_.size() * 2);
      slot = SlotOf(n);
    }
    nodes_.push_back(n);
    slot_of_.push_back(slot);
    bytes_.resize(bytes_.size() + size_);
    table_[slot] = static_cast<std::uint32_t>(nodes_.size());
  }
  return bytes_.data() + (table_[slot] - 1) * size_;
}

void PendingNodes::Rehash(std::size_t slots) {
  table_.assign(slots, 0);
  for (std::size_t k = 0; k < nodes_.size(); ++k) {
    const std::size_t slot = SlotOf(nodes_[k]);
    table_[slot] = static_cast<std::uint32_t>(k + 1);
    slot_of_[k] = slot;
  }
}

const std::vector<std::int32_t>& PendingNodes::Sorted() {
  // A subtree laid out anew comes in ascending order after the few nodes
  // written before it: only those are sorted, then merged with the rest.
  std::size_t from = nodes_.size();
  while (from > 0 && (from == nodes_.size() || nodes_[from - 1] < nodes_[from])) --from;
  const auto tail = nodes_.begin() + static_cast<std::ptrdiff_t>(from);
  front_.assign(nodes_.begin(), tail);
  std::sort(front_.begin(), front_.end());
  sorted_.resize(nodes_.size());
  // Written as 9, 4, 1, 2, 3, the nodes give front_ 4, 9 and the tail 1, 2, 3.
  std::merge(front_.begin(), front_.end(), tail, nodes_.end(), sorted_.begin());
  return sorted_;
}

void PendingNodes::End() {
  holding_ = false;
  for (const std::size_t slot : slot_of_) table_[slot] = 0;
  nodes_.clear();
  slot_of_.clear();
  bytes_.clear();
  sorted_.clear();
  front_.clear();
}

}  // namespace ndx
