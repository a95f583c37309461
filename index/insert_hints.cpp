/*
 * Keeps the key range of newly attached nodes so that a later descent can start there. Begin picks
 * the start, the caller narrows its range at each step, and Attached stores the result. Both maps
 * describe the same hints and change together.
 */
#include "index/insert_hints.h"

#include <algorithm>

#include "index/index_format.h"

namespace ndx {

void KeyRange::Narrow(std::string_view node_key, bool right) {
  if (right) {
    Low.assign(node_key);
  } else {
    High.assign(node_key);
    HasHigh = true;
  }
}

InsertHints::Start& InsertHints::Begin(std::string_view key) {
  started_at_ = hints_.end();
  descent_.Node = 1;
  descent_.Depth = 0;
  descent_.Range.Low.clear();
  descent_.Range.HasHigh = false;
  // The range with the greatest lower bound not above the key is the only
  // one that can hold it.
  auto at = hints_.upper_bound(key);
  if (at == hints_.begin()) return descent_;
  --at;
  const Hint& hint = at->second;
  // High itself lies outside the range: with Low "b" and High "d", key "c" starts at the node but
  // "d" at the root.
  if (hint.HasHigh && CompareKeys(key, hint.High) >= 0) return descent_;
  started_at_ = at;
  descent_.Node = hint.Node;
  descent_.Depth = hint.Depth;
  descent_.Range.Low = at->first;
  descent_.Range.High = hint.High;
  descent_.Range.HasHigh = hint.HasHigh;
  return descent_;
}

std::int32_t InsertHints::Attached(std::int32_t node) {
  if (started_at_ != hints_.end()) {
    // The node number is read through the iterator, so this must come before the hint is erased.
    by_node_.erase(started_at_->second.Node);
    hints_.erase(started_at_);
    started_at_ = hints_.end();
  } else if (hints_.size() >= kHints) {
    Clear();
  }
  const KeyRange& range = descent_.Range;
  const std::int32_t depth = descent_.Depth + 1;
  const auto [at, added] = hints_.try_emplace(range.Low);
  // A hint with the same lower bound is overwritten below, so its old node must no longer lead to
  // it.
  if (!added) by_node_.erase(at->second.Node);
  at->second = Hint{node, depth, range.High, range.HasHigh};
  by_node_[node] = at;
  return depth;
}

void InsertHints::Forget(const std::vector<std::int32_t>& nodes) {
  // The fewer of the two is looked up in the other.
  if (nodes.size() < by_node_.size()) {
    for (const std::int32_t node : nodes) {
      const auto at = by_node_.find(node);
      if (at == by_node_.end()) continue;
      hints_.erase(at->second);
      by_node_.erase(at);
    }
  } else {
    for (auto at = by_node_.begin(); at != by_node_.end();) {
      if (std::binary_search(nodes.begin(), nodes.end(), at->first)) {
        hints_.erase(at->second);
        at = by_node_.erase(at);
      } else {
        ++at;
      }
    }
  }
  // The hint the last descent started at may be among those erased.
  started_at_ = hints_.end();
}

void InsertHints::Clear() {
  hints_.clear();
  by_node_.clear();
  started_at_ = hints_.end();
}

}  // namespace ndx
