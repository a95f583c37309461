// The node records of one open index file as last read or written, so
// that the nodes near the root, which every lookup and every insertion
// passes, are not read from the file again and again. Direct-mapped by
// node number; only node_io reads and writes index files, and it keeps
// this copy in step with every write (a failed write drops the record),
// so it never holds bytes the file does not. The index files are open
// exclusively: nothing else writes them.
//
// The records live outside the heap budget, like the operating system's
// file cache: whatever the program decides by free memory stays the same.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ndx {

class NodeRecords {
 public:
  static constexpr std::size_t kEntries = 8192;

  // Node n's bytes (the record size given to Store), or nullptr.
  const std::uint8_t* Find(std::int32_t n) const {
    if (tags_.empty() || n < 1) return nullptr;
    const std::size_t entry = Entry(n);
    return tags_[entry] == n ? bytes_.data() + entry * size_ : nullptr;
  }
  void Store(std::int32_t n, const std::uint8_t* bytes, std::size_t size);
  void Drop(std::int32_t n);

 private:
  static std::size_t Entry(std::int32_t n) { return static_cast<std::size_t>(n) % kEntries; }

  std::vector<std::int32_t> tags_;  // the node held by each entry, 0 for none
  std::vector<std::uint8_t> bytes_;
  std::size_t size_ = 0;
};

}  // namespace ndx
