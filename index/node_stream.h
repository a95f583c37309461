// Reading an index file for a check without holding it in memory: its
// size and header, one node at a time where a finding needs it, and every
// node in file order through one buffer of a fixed size. Reads only; the
// file stays open from Open to the destructor.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "index/index_format.h"
#include "platform/files.h"

namespace ndx {

class NodeStream {
 public:
  NodeStream() = default;
  ~NodeStream();
  NodeStream(const NodeStream&) = delete;
  NodeStream& operator=(const NodeStream&) = delete;

  // Opens the file for reading and takes its size; false when it cannot be
  // opened or sized.
  bool Open(const std::string& path);
  std::int64_t Size() const { return size_; }
  // The first count bytes of the file; false when they cannot be read.
  bool ReadStart(std::uint8_t* out, std::size_t count);
  // From here on, records of node_size bytes: nodes 1 to nodes - 1.
  void SetNodes(std::size_t node_size, std::int32_t nodes) {
    node_size_ = node_size;
    nodes_ = nodes;
  }
  // The record of node n (1 <= n < nodes); false when it cannot be read.
  bool ReadNode(std::int32_t n, std::uint8_t* out);
  // visit(n, record) for every node n in file order, the records read in
  // pieces of about kPieceBytes; false when a read fails (the nodes before
  // it have been visited).
  template <typename Visit>
  bool ForEachNode(Visit&& visit) {
    for (std::int32_t first = 1; first < nodes_;) {
      const std::int32_t count = ReadPiece(first);
      if (count == 0) return false;
      for (std::int32_t k = 0; k < count; ++k) {
        visit(first + k, piece_.data() + static_cast<std::size_t>(k) * node_size_);
      }
      first += count;
    }
    return true;
  }

  static constexpr std::size_t kPieceBytes = 1u << 20;

 private:
  // Reads the nodes from first on into piece_; their number, 0 on failure.
  std::int32_t ReadPiece(std::int32_t first);
  bool ReadAt(std::int64_t offset, std::uint8_t* out, std::size_t count);

  platform::FileHandle file_ = platform::kNoHandle;
  std::int64_t size_ = 0;
  std::size_t node_size_ = 0;
  std::int32_t nodes_ = 0;
  std::vector<std::uint8_t> piece_;
};

}  // namespace ndx
