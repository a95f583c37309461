// A model of an index file's node records for the maintenance tests, kept
// apart from the engine: the insertion the tree format defines (the descent
// from the root, a key equal to or greater than a node's going right, the
// new node appended at the end), with the subtree above a new key that
// lands deeper than 1.5 * log2(n) links laid out as the build lays out a
// tree, in the subtree's own node numbers; and a check of a file's tree
// that gives its depth.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "index_fixture.h"

namespace index_test {

class TreeModel {
 public:
  explicit TreeModel(const std::string& file, std::size_t node_size)
      : node_size_(node_size), bytes_(file.substr(0, file.size() - file.size() % node_size)) {}

  void Insert(const std::string& key, std::int32_t record) {
    const auto number = static_cast<std::int32_t>(bytes_.size() / node_size_);
    std::int32_t node = 1;
    int depth = 1;
    for (;; ++depth) {
      const std::size_t link = key >= Key(node) ? kRight : kLeft;
      const std::int32_t child = Get(node, link);
      if (child == 0) {
        Put(At(node) + link, number);
        break;
      }
      node = child;
    }
    std::string added(node_size_, '\0');
    added[20] = static_cast<char>(key.size());
    added.replace(21, key.size(), key);
    bytes_ += added;
    Put(At(number), record);
    Put(At(number) + 4, number);
    Put(At(number) + 16, node);
    KeepLow(number, depth);
  }
  // The records after the header.
  std::string Nodes() const { return bytes_.substr(node_size_); }
  std::int32_t Extreme(std::size_t link) const {
    std::int32_t node = 1;
    while (Get(node, link) != 0) node = Get(node, link);
    return Long(bytes_, At(node));
  }
  static constexpr std::size_t kRight = 8;
  static constexpr std::size_t kLeft = 12;
  static constexpr std::size_t kParent = 16;

 private:
  struct Entry {
    std::int32_t record;
    std::string key;
  };

  void KeepLow(std::int32_t inserted, int depth) {
    if (depth <= 1.5 * std::log2(static_cast<double>(Count(1)))) return;
    std::int32_t node = inserted;
    for (int height = 1;; ++height) {
      node = Get(node, kParent);
      if (height > 1.5 * std::log2(static_cast<double>(Count(node)))) break;
    }
    std::vector<Entry> entries;
    std::vector<std::int32_t> numbers;
    InOrder(node, entries, numbers);
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::find(numbers.begin(), numbers.end(), node));
    numbers.insert(numbers.begin(), node);
    std::size_t next = 0;
    Build(entries, numbers, next, 0, static_cast<int>(entries.size()) - 1, numbers[0],
          Get(node, kParent));
  }
  // The build's layout of positions lo..hi under node number `own`.
  void Build(const std::vector<Entry>& entries, const std::vector<std::int32_t>& numbers,
             std::size_t& next, int lo, int hi, std::int32_t own, std::int32_t parent) {
    int m = (lo + hi) / 2;
    while (m > lo && entries[m - 1].key == entries[m].key) --m;
    const std::int32_t left = m - 1 < lo ? 0 : numbers[++next];
    const std::int32_t right = m + 1 > hi ? 0 : numbers[++next];
    std::string node(node_size_, '\0');
    node[20] = static_cast<char>(entries[m].key.size());
    node.replace(21, entries[m].key.size(), entries[m].key);
    bytes_.replace(At(own), node_size_, node);
    Put(At(own), entries[m].record);
    Put(At(own) + 4, own);
    Put(At(own) + kRight, right);
    Put(At(own) + kLeft, left);
    Put(At(own) + kParent, parent);
    if (left != 0) Build(entries, numbers, next, lo, m - 1, left, own);
    if (right != 0) Build(entries, numbers, next, m + 1, hi, right, own);
  }
  void InOrder(std::int32_t node, std::vector<Entry>& entries, std::vector<std::int32_t>& numbers) {
    if (node == 0) return;
    InOrder(Get(node, kLeft), entries, numbers);
    entries.push_back({Long(bytes_, At(node)), Key(node)});
    numbers.push_back(node);
    InOrder(Get(node, kRight), entries, numbers);
  }
  int Count(std::int32_t node) const {
    return node == 0 ? 0 : 1 + Count(Get(node, kLeft)) + Count(Get(node, kRight));
  }
  std::size_t At(std::int32_t node) const { return static_cast<std::size_t>(node) * node_size_; }
  std::int32_t Get(std::int32_t node, std::size_t field) const {
    return Long(bytes_, At(node) + field);
  }
  std::string Key(std::int32_t node) const { return bytes_.substr(At(node) + 21, node_size_ - 21); }
  void Put(std::size_t at, std::int32_t value) {
    for (int i = 0; i < 4; ++i) bytes_[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
  }

  std::size_t node_size_;
  std::string bytes_;
};

// The levels of the tree in an index file (1 for a root alone), or -1 when
// a node is reached twice, links outside the file, names a wrong parent or
// stands out of key order (a left subtree strictly smaller, equal keys on
// the right).
inline int TreeLevels(const std::string& file) {
  const std::size_t node_size = static_cast<std::uint8_t>(file.at(10)) + 21;
  const auto nodes = static_cast<std::int32_t>(file.size() / node_size);
  const auto get = [&](std::int32_t n, std::size_t field) {
    return Long(file, static_cast<std::size_t>(n) * node_size + field);
  };
  const auto key = [&](std::int32_t n) {
    return file.substr(static_cast<std::size_t>(n) * node_size + 21, node_size - 21);
  };
  struct Visit {
    std::int32_t node;
    int level;
    std::string low;  // keys here are >= low (empty: none)
    std::string high;
    bool has_high;
  };
  std::vector<bool> seen(static_cast<std::size_t>(nodes), false);
  std::vector<Visit> pending{{1, 1, "", "", false}};
  int levels = 0;
  while (!pending.empty()) {
    const Visit v = pending.back();
    pending.pop_back();
    if (v.node < 1 || v.node >= nodes || seen[static_cast<std::size_t>(v.node)]) return -1;
    seen[static_cast<std::size_t>(v.node)] = true;
    const std::string k = key(v.node);
    if (k < v.low || (v.has_high && !(k < v.high))) return -1;
    levels = std::max(levels, v.level);
    for (const std::size_t side : {TreeModel::kLeft, TreeModel::kRight}) {
      const std::int32_t child = get(v.node, side);
      if (child == 0) continue;
      if (child < 1 || child >= nodes || get(child, TreeModel::kParent) != v.node) return -1;
      if (side == TreeModel::kLeft) {
        pending.push_back({child, v.level + 1, v.low, k, true});
      } else {
        pending.push_back({child, v.level + 1, k, v.high, v.has_high});
      }
    }
  }
  return levels;
}

}  // namespace index_test
