// Keeping an index tree low while keys are inserted, in the file format the
// build writes. An insertion that lands deeper than 1.5 * log2(n) links below
// the root (n keys in the tree) looks for the lowest node above the new key
// whose subtree is too deep for its size by the same measure, a node
// always found on the way up (the root qualifies when no lower one does),
// and lays that subtree out anew as the build lays out a tree: the keys in
// their order, the middle one of each range at the top, the first of a run
// of equal keys where the middle falls inside a run. The subtree keeps its
// own node numbers: its top keeps its number (node 1 stays the root, the
// link from above stays), the others are given out in the order the build
// numbers nodes, smallest first, so a whole tree laid out anew is what a
// build writes. Nodes outside the subtree are not touched. Only the nodes
// whose records change are written, once every one has been read, in runs
// of neighbouring numbers (inside a NodeWriteBatch they reach the file with
// the rest of the change); a write that fails leaves the file damaged, as
// any failed node write does.
//
// Each such layout costs the size of its subtree and halves the depth of
// the path that caused it, so a key insertion costs O(log n) amortised and
// no node lies deeper than 1.5 * log2(n) links below the root, while the keys
// differ (equal keys all lie in right subtrees, so a run of them is a chain
// in any layout the format allows). Internal to the index module.
#pragma once

#include <cstdint>

#include "index/index_state.h"

namespace ndx {

// Whether a tree of `keys` keys may hold a node `depth` links below its
// root: depth <= kDepthFactor * log2(keys). Well inside the levels a file
// may have (LevelsAllowed), so that the trees stay near the build's depth
// (log2(keys)) for lookups.
inline constexpr double kDepthFactor = 1.5;
bool DepthAllowed(std::int64_t depth, std::int64_t keys);

// The key just inserted lies at node `node`, `depth` links below the root.
// When that is too deep, the subtree above it is laid out anew; the cursor
// is then on the node that now holds the new key. Returns the depth of the
// deepest node the insertion placed: the new node's, or the deepest of a
// subtree laid out anew.
std::int32_t KeepBalanced(IndexFile& file, std::int32_t node, std::int32_t depth);

// The levels of the file's tree, every node read (1 for a root alone).
std::int32_t MeasureLevels(IndexFile& file);
// Whether a tree of `keys` keys may have `levels` levels: at most
// 2 * log2(keys) + 2. Key maintenance keeps every tree within it (a key
// taken out again after a failed append leaves at most one level more than
// DepthAllowed); a file beyond it was grown by an earlier version.
bool LevelsAllowed(std::int64_t levels, std::int64_t keys);

// Puts the cursor on the node that now holds the key and record of
// `position` (an image of the cursor taken before the tree was laid out
// anew); a position after the last key gets the last key's node as parent.
void Reseat(IndexFile& file, NodeImage* cursor, const NodeImage& position);

}  // namespace ndx
