// The nodes of an index build on their way into the file. The build writes
// every node exactly once, in the order of a preorder walk, and the numbers
// it writes mostly climb: a node's children are numbered when it is
// written and the left one is written next. The writer gathers nodes in a
// window of consecutive numbers and writes each run of neighbours in one
// go, so the file gets few large writes instead of a seek and a write per
// node. A node that comes after its window was written (a right child
// whose left subtree filled more than a window) is written on its own.
// With FlushIndexWrites every write is committed, as WriteNode does.
//
// The window is charged to the heap budget; with no room for it every node
// is written on its own. Whatever is still gathered when the writer ends
// is lost: callers Flush before anything reads the nodes, and a build that
// fails deletes the file anyway.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "index/index_format.h"
#include "index/index_state.h"
#include "platform/heap.h"

namespace ndx {

class NodeAreaWriter {
 public:
  // A window for at most `nodes` nodes and max_bytes, as far as the budget
  // has them.
  NodeAreaWriter(IndexFile& file, std::size_t nodes, std::size_t max_bytes);

  // Node n, which no earlier call wrote.
  void Write(std::int32_t n, const NodeImage& image);
  // Puts every gathered node into the file.
  void Flush();

 private:
  void WriteRun(std::int32_t first, std::size_t nodes, const std::uint8_t* bytes);

  IndexFile& file_;
  std::size_t capacity_ = 0;               // nodes the window holds
  std::int32_t base_ = 1;                  // number of the window's first node
  std::size_t end_ = 0;                    // slots up to the highest gathered one
  std::unique_ptr<std::uint8_t[]> bytes_;  // capacity_ node records
  std::vector<std::uint8_t> gathered_;     // per slot: 1 when it holds its node
  std::vector<std::uint8_t> single_;       // a node written on its own
  platform::HeapBlock charge_;
};

}  // namespace ndx
