// Where the descent of a new key may start instead of the root. Insertions
// only add leaves: the path from the root to a node, and with it the range
// of keys whose descent from the root passes that node, stays as it is
// until a node is deleted or rewritten. A key inside a remembered node's
// range therefore reaches from that node the same leaf it would reach from
// the root, and the nodes above are neither read nor compared.
//
// Each insertion remembers its new node with that node's range and depth.
// A run of appends whose keys ascend within one key prefix (the
// record-number suffix of the catalogue's keys makes every append such a
// run for each distinct field text) attaches each key below the one before;
// each key of the run starts there instead of at the root. A subtree laid
// out anew to keep the tree low (rebalance.h) gives the nodes below its top
// other keys and places: their hints are forgotten then. The top keeps its
// place and the keys below it, and every node outside keeps its path, so
// their hints still hold.
//
// The remembered ranges never overlap: the ranges of two nodes are nested
// when one lies below the other and disjoint otherwise, a new node lies
// below no other, and a descent that started at a remembered node replaces
// it by the new node below it. So at most one range holds a key, found by
// its lower bound.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ndx {

// The keys k with Low <= k and, when HasHigh, k < High, as keys compare
// (CompareKeys, under which the empty Low is below every key).
struct KeyRange {
  std::string Low;
  std::string High;
  bool HasHigh = false;

  // One step of a descent at a node with node_key: to the right, the keys
  // >= node_key, or to the left, the keys < node_key.
  void Narrow(std::string_view node_key, bool right);
};

class InsertHints {
 public:
  // Not copied: the hints are found by node through iterators of their own.
  InsertHints() = default;
  InsertHints(const InsertHints&) = delete;
  InsertHints& operator=(const InsertHints&) = delete;

  // Remembered nodes at most; when a new one would exceed it, all are
  // forgotten (each run of appends then walks its chain once more).
  static constexpr std::size_t kHints = 1024;

  struct Start {
    std::int32_t Node = 1;
    // Links from the root down to Node; the descent counts its steps.
    std::int32_t Depth = 0;
    // The keys whose descent from the root passes Node.
    KeyRange Range;
  };

  // Begins the descent of a new key at the remembered node whose range
  // holds it, or at the root. The descent narrows the returned start's
  // range at every step.
  Start& Begin(std::string_view key);
  // The descent begun last ended by attaching the new node `node`, which
  // is remembered with the range the descent narrowed down to, in place of
  // the node the descent started at. Returns the new node's depth.
  std::int32_t Attached(std::int32_t node);
  // The nodes (in ascending order) took other places in the tree: their
  // remembered ranges no longer hold.
  void Forget(const std::vector<std::int32_t>& nodes);
  // The tree changed otherwise than by a new leaf: no remembered range
  // holds any more.
  void Clear();

 private:
  struct Hint {
    std::int32_t Node = 0;
    std::int32_t Depth = 0;
    std::string High;
    bool HasHigh = false;
  };
  // By the lower bound of the range (std::string orders as keys do, its
  // characters compared as unsigned bytes).
  std::map<std::string, Hint, std::less<>> hints_;
  // The same by node.
  std::unordered_map<std::int32_t, std::map<std::string, Hint, std::less<>>::iterator> by_node_;
  // The descent in progress and the hint it started at (end() for the root).
  Start descent_;
  std::map<std::string, Hint, std::less<>>::iterator started_at_ = hints_.end();
};

}  // namespace ndx
