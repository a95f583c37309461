#include "index/node_records.h"

#include <algorithm>
#include <cstring>

namespace ndx {

void NodeRecords::Store(std::int32_t n, const std::uint8_t* bytes, std::size_t size) {
  if (n < 1) return;
  if (size != size_) {
    size_ = size;
    tags_.assign(kEntries, 0);
    bytes_.assign(kEntries * size, 0);
  }
  const std::size_t entry = Entry(n);
  tags_[entry] = n;
  std::memcpy(bytes_.data() + entry * size_, bytes, size_);
}

void NodeRecords::Drop(std::int32_t n) {
  if (tags_.empty() || n < 1) return;
  if (tags_[Entry(n)] == n) tags_[Entry(n)] = 0;
}

}  // namespace ndx
