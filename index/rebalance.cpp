#include "index/rebalance.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "index/node_io.h"

namespace ndx {
namespace {

[[noreturn]] void FailCycle(const IndexFile& file) {
  FailCorrupt(file, " (Zyklus im Baum).");
}

// The nodes of a subtree in key order, as the file holds them.
class Subtree {
 public:
  explicit Subtree(std::size_t key_length) : key_length_(key_length) {}

  void Add(const NodeImage& node) {
    Add(node.Own, node.RecNo, node.Left, node.Right, node.Parent);
    keys_.append(node.Key());
  }
  // Nodes from..to - 1 of `other`.
  void Add(const Subtree& other, std::size_t from, std::size_t to) {
    const auto take = [&](std::vector<std::int32_t>& to_vector,
                          const std::vector<std::int32_t>& from_vector) {
      to_vector.insert(to_vector.end(), from_vector.begin() + static_cast<std::ptrdiff_t>(from),
                       from_vector.begin() + static_cast<std::ptrdiff_t>(to));
    };
    take(own_, other.own_);
    take(recno_, other.recno_);
    take(left_, other.left_);
    take(right_, other.right_);
    take(parent_, other.parent_);
    keys_.append(other.keys_, from * key_length_, (to - from) * key_length_);
  }
  // The nodes of the subtree under `top` (0: none), in key order.
  void AddAll(IndexFile& file, std::int32_t top);
  std::size_t Size() const { return own_.size(); }
  std::string_view Key(std::size_t k) const {
    return std::string_view(keys_).substr(k * key_length_, key_length_);
  }
  std::int32_t Own(std::size_t k) const { return own_[k]; }
  std::int32_t RecNo(std::size_t k) const { return recno_[k]; }
  std::int32_t Left(std::size_t k) const { return left_[k]; }
  std::int32_t Right(std::size_t k) const { return right_[k]; }
  std::int32_t Parent(std::size_t k) const { return parent_[k]; }

 private:
  void Add(std::int32_t own, std::int32_t recno, std::int32_t left, std::int32_t right,
           std::int32_t parent) {
    own_.push_back(own);
    recno_.push_back(recno);
    left_.push_back(left);
    right_.push_back(right);
    parent_.push_back(parent);
  }

  std::size_t key_length_;
  std::vector<std::int32_t> own_;
  std::vector<std::int32_t> recno_;
  std::vector<std::int32_t> left_;
  std::vector<std::int32_t> right_;
  std::vector<std::int32_t> parent_;
  std::string keys_;
};

void Subtree::AddAll(IndexFile& file, std::int32_t top) {
  // The nodes whose left subtree is being gathered, taken from their
  // records as they are read: their keys in `path_keys`.
  struct Step {
    std::int32_t Own;
    std::int32_t RecNo;
    std::int32_t Left;
    std::int32_t Right;
    std::int32_t Parent;
  };
  std::vector<Step> path;
  std::string path_keys;
  std::int32_t next = top;
  std::int64_t reads = 0;
  while (next != 0 || !path.empty()) {
    while (next != 0) {
      if (++reads > file.Records) FailCycle(file);
      const std::uint8_t* record = NodeRecord(file, next);
      const NodeLinks links = DecodeLinks(record);
      // The right subtree comes after the whole left one.
      PrefetchNode(file, links.Right);
      path.push_back({links.Own, links.RecNo, links.Left, links.Right, links.Parent});
      path_keys.append(reinterpret_cast<const char*>(record) + kNodeFixedBytes, key_length_);
      next = links.Left;
    }
    const Step step = path.back();
    path.pop_back();
    Add(step.Own, step.RecNo, step.Left, step.Right, step.Parent);
    keys_.append(path_keys, path_keys.size() - key_length_, key_length_);
    path_keys.resize(path_keys.size() - key_length_);
    next = step.Right;
  }
}

// The subtrees above a node, each node read once on the way up: every step
// to a parent adds the parent and its other subtree, left of the nodes
// gathered so far or right of them.
class Climb {
 public:
  Climb(IndexFile& file, const NodeImage& from)
      : file_(file), at_(from), left_(file.KeyLength), right_(file.KeyLength) {
    right_.Add(from);
  }

  const NodeImage& At() const { return at_; }
  std::int64_t Size() const { return static_cast<std::int64_t>(left_.Size() + right_.Size()); }
  // To the parent of the node reached; false at the root.
  bool Up() {
    if (at_.Parent == 0) return false;
    const std::int32_t below = at_.Own;
    ReadNode(file_, at_.Parent, at_);
    if (at_.Left == below) {
      right_.Add(at_);
      right_.AddAll(file_, at_.Right);
    } else {
      left_pieces_.push_back(left_.Size());
      left_.AddAll(file_, at_.Left);
      left_.Add(at_);
    }
    return true;
  }
  // The subtree under the node reached, in key order.
  Subtree Gathered() const {
    Subtree tree(file_.KeyLength);
    std::size_t end = left_.Size();
    for (auto piece = left_pieces_.rbegin(); piece != left_pieces_.rend(); ++piece) {
      tree.Add(left_, *piece, end);
      end = *piece;
    }
    tree.Add(right_, 0, right_.Size());
    return tree;
  }

 private:
  IndexFile& file_;
  NodeImage at_;
  // Left of the start, one piece for each step up from a right child; the
  // pieces lie in key order from the last one on.
  Subtree left_;
  std::vector<std::size_t> left_pieces_;  // where each piece begins
  // The start and, in key order, what lies right of it.
  Subtree right_;
};

// The build's shape for the keys of a subtree: per key (in key order) its
// place in the build's numbering (0 for the top) and the keys it links to.
struct Shape {
  static constexpr std::int64_t kNone = -1;
  std::vector<std::size_t> Numbering;
  std::vector<std::int64_t> Left;
  std::vector<std::int64_t> Right;
  std::vector<std::int64_t> Parent;
  std::size_t Top = 0;
  std::int32_t Levels = 0;
};

Shape LayOut(const Subtree& tree) {
  const std::size_t size = tree.Size();
  Shape shape;
  shape.Numbering.assign(size, 0);
  shape.Left.assign(size, Shape::kNone);
  shape.Right.assign(size, Shape::kNone);
  shape.Parent.assign(size, Shape::kNone);
  struct Range {
    std::int64_t Lo;
    std::int64_t Hi;
    std::size_t Numbered;
    std::int64_t Parent;
    bool RightOfParent;
    std::int32_t Level;
  };
  // Left ranges before right ones, as the build writes them: its children
  // are numbered when a node is written, the left one first.
  std::vector<Range> pending{{0, static_cast<std::int64_t>(size) - 1, 0, Shape::kNone, false, 1}};
  std::size_t numbered = 0;
  while (!pending.empty()) {
    const Range r = pending.back();
    pending.pop_back();
    std::int64_t m = (r.Lo + r.Hi) / 2;
    while (m > r.Lo &&
           tree.Key(static_cast<std::size_t>(m - 1)) == tree.Key(static_cast<std::size_t>(m))) {
      --m;
    }
    const auto at = static_cast<std::size_t>(m);
    shape.Numbering[at] = r.Numbered;
    shape.Levels = std::max(shape.Levels, r.Level);
    shape.Parent[at] = r.Parent;
    if (r.Parent == Shape::kNone) {
      shape.Top = at;
    } else {
      (r.RightOfParent ? shape.Right : shape.Left)[static_cast<std::size_t>(r.Parent)] = m;
    }
    const std::size_t left = m - 1 >= r.Lo ? ++numbered : 0;
    const std::size_t right = m + 1 <= r.Hi ? ++numbered : 0;
    if (m + 1 <= r.Hi) pending.push_back({m + 1, r.Hi, right, m, true, r.Level + 1});
    if (m - 1 >= r.Lo) pending.push_back({r.Lo, m - 1, left, m, false, r.Level + 1});
  }
  return shape;
}

struct Rewritten {
  std::int32_t Node = 0;    // now holding the key of the inserted node, 0: nothing changed
  std::int32_t Levels = 0;  // of the subtree
};

// Writes `tree`, the subtree under node `top`, in the build's shape.
Rewritten Rewrite(IndexFile& file, const Subtree& tree, std::int32_t top, std::int32_t inserted) {
  const Shape shape = LayOut(tree);
  const std::size_t size = tree.Size();

  // The top keeps its number; the others go out smallest first. The
  // positions in ascending order, each with the key it holds now.
  std::vector<std::pair<std::int32_t, std::size_t>> positions;
  positions.reserve(size);
  for (std::size_t k = 0; k < size; ++k) positions.emplace_back(tree.Own(k), k);
  std::sort(positions.begin(), positions.end());
  std::vector<std::int32_t> others;
  others.reserve(size);
  for (std::size_t p = 0; p < size; ++p) {
    // A node met twice is a cycle: the gathered keys are not a subtree.
    if (p > 0 && positions[p].first == positions[p - 1].first) FailCycle(file);
    if (positions[p].first != top) others.push_back(positions[p].first);
  }
  std::vector<std::size_t> key_at(size);  // per place in the numbering
  for (std::size_t k = 0; k < size; ++k) key_at[shape.Numbering[k]] = k;
  const auto number = [&](std::int64_t k) -> std::int32_t {
    if (k == Shape::kNone) return 0;
    const std::size_t place = shape.Numbering[static_cast<std::size_t>(k)];
    return place == 0 ? top : others[place - 1];
  };

  // The nodes go to the file with the rest of the change, in runs of
  // neighbours; they are written in ascending order, as the batch sends
  // them. A position keeps its record where the record it gets is the one
  // gathered from it: the gathered records are those the file holds now.
  NodeWriteBatch batch(file);
  bool changed = false;
  std::int32_t moved_to = 0;
  NodeImage image;
  image.KeyLen = file.KeyLength;
  std::uint8_t record[NodeSize(kMaxKeyLength)];
  std::size_t place = 1;
  for (const auto& [own, held] : positions) {
    const std::size_t k = key_at[own == top ? 0 : place++];
    image.RecNo = tree.RecNo(k);
    image.Own = own;
    image.Left = number(shape.Left[k]);
    image.Right = number(shape.Right[k]);
    image.Parent = k == shape.Top ? tree.Parent(held) : number(shape.Parent[k]);
    if (tree.Own(k) == inserted) moved_to = own;
    if (image.RecNo == tree.RecNo(held) && image.Left == tree.Left(held) &&
        image.Right == tree.Right(held) && image.Parent == tree.Parent(held) &&
        (k == held || tree.Key(k) == tree.Key(held))) {
      continue;
    }
    if (!changed) {
      // From the first write on, positions taken earlier may name other keys.
      changed = true;
      ++file.Reshapes;
      file.Hints.Forget(others);
    }
    image.SetKey(tree.Key(k));
    EncodeNode(image, file.KeyLength, record);
    WriteNode(file, own, image, record);
  }
  batch.Complete();
  if (!changed) return {};
  return {moved_to, shape.Levels};
}

std::int32_t Rightmost(IndexFile& file) {
  NodeImage node;
  std::int32_t n = 1;
  for (std::int64_t steps = 0;; ++steps) {
    if (steps > file.Records) FailCycle(file);
    ReadNode(file, n, node);
    if (node.Right == 0) return n;
    n = node.Right;
  }
}

// The node after `node` in key order, 0 after the last.
std::int32_t Successor(IndexFile& file, NodeImage& node) {
  std::int64_t steps = 0;
  if (node.Right != 0) {
    ReadNode(file, node.Right, node);
    while (node.Left != 0) {
      if (++steps > file.Records) FailCycle(file);
      ReadNode(file, node.Left, node);
    }
    return node.Own;
  }
  for (std::int32_t child = node.Own; node.Parent != 0; child = node.Own) {
    if (++steps > file.Records) FailCycle(file);
    ReadNode(file, node.Parent, node);
    if (node.Left == child) return node.Own;
  }
  return 0;
}

// The node holding `key` for record `recno`, 0 when there is none. The
// first node with the key that a descent meets is the first of them in
// key order: equal keys lie in right subtrees only.
std::int32_t NodeOf(IndexFile& file, std::string_view key, std::int32_t recno) {
  NodeImage node;
  std::int32_t n = 1;
  for (std::int64_t steps = 0;; ++steps) {
    if (steps > file.Records) FailCycle(file);
    ReadNode(file, n, node);
    const int c = CompareKeys(key, node.Key());
    if (c == 0) break;
    n = c > 0 ? node.Right : node.Left;
    if (n == 0) return 0;
  }
  for (std::int64_t steps = 0; node.RecNo != recno; ++steps) {
    if (steps > file.Records) FailCycle(file);
    n = Successor(file, node);
    if (n == 0 || node.Key() != key) return 0;
  }
  return n;
}

}  // namespace

bool DepthAllowed(std::int64_t depth, std::int64_t keys) {
  if (depth <= 0) return true;
  if (keys <= 1) return false;
  return static_cast<double>(depth) <= kDepthFactor * std::log2(static_cast<double>(keys));
}

std::int32_t KeepBalanced(IndexFile& file, std::int32_t node, std::int32_t depth) {
  if (DepthAllowed(depth, file.Header.KeyCount)) return depth;
  NodeImage start;
  ReadNode(file, node, start);
  Climb climb(file, start);
  for (std::int64_t height = 1; climb.Up(); ++height) {
    if (height > file.Records) FailCycle(file);
    if (DepthAllowed(height, climb.Size())) continue;
    const std::int32_t top = climb.At().Own;
    const Rewritten rewritten = Rewrite(file, climb.Gathered(), top, node);
    if (rewritten.Node == 0) return depth;
    LoadNode(file, rewritten.Node);
    // The whole tree laid out anew: its levels are known again.
    if (top == 1) file.Header.Levels = rewritten.Levels;
    return depth - static_cast<std::int32_t>(height) + rewritten.Levels - 1;
  }
  return depth;
}

std::int32_t MeasureLevels(IndexFile& file) {
  std::int32_t levels = 1;
  std::vector<std::pair<std::int32_t, std::int32_t>> pending{{1, 1}};  // node, its level
  std::int64_t reads = 0;
  NodeImage node;
  while (!pending.empty()) {
    const auto [n, level] = pending.back();
    pending.pop_back();
    if (++reads > file.Records) FailCycle(file);
    ReadNode(file, n, node);
    levels = std::max(levels, level);
    if (node.Left != 0) pending.emplace_back(node.Left, level + 1);
    if (node.Right != 0) pending.emplace_back(node.Right, level + 1);
  }
  return levels;
}

bool LevelsAllowed(std::int64_t levels, std::int64_t keys) {
  // 2^(levels - 2) <= keys^2, in integers.
  const std::int64_t depth = levels - 2;
  if (depth <= 0) return true;
  if (keys <= 1 || depth >= 63) return false;
  return (std::uint64_t{1} << depth) <=
         static_cast<std::uint64_t>(keys) * static_cast<std::uint64_t>(keys);
}

void Reseat(IndexFile& file, NodeImage* cursor, const NodeImage& position) {
  if (position.Own <= 0) {
    *cursor = position;
    if (position.Parent != 0) cursor->Parent = Rightmost(file);
    file.Cursor = cursor;
    return;
  }
  const std::int32_t n = NodeOf(file, position.Key(), position.RecNo);
  LoadNode(file, n != 0 ? n : 1);
}

}  // namespace ndx
