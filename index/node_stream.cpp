/*
 * Reads an index file by byte offset through one read-only handle; a read that returns fewer bytes
 * than asked counts as a failure, just like an error. Open comes first, and SetNodes must give a
 * record size above zero before nodes are read, because ReadPiece divides by it.
 */
#include "index/node_stream.h"

#include <algorithm>

#include "platform/platform.h"

namespace ndx {

NodeStream::~NodeStream() {
  if (file_ != platform::kNoHandle) platform::Current().files().Close(file_);
}

bool NodeStream::Open(const std::string& path) {
  auto& fs = platform::Current().files();
  if (fs.Open(path, platform::Access::kRead, platform::Share::kDenyNone, file_) != 0) {
    file_ = platform::kNoHandle;
    return false;
  }
  return fs.Size(file_, size_) == 0;
}

bool NodeStream::ReadAt(std::int64_t offset, std::uint8_t* out, std::size_t count) {
  auto& fs = platform::Current().files();
  std::size_t got = 0;
  return fs.Seek(file_, offset) == 0 && fs.Read(file_, out, count, got) == 0 && got == count;
}

bool NodeStream::ReadStart(std::uint8_t* out, std::size_t count) {
  return ReadAt(0, out, count);
}

bool NodeStream::ReadNode(std::int32_t n, std::uint8_t* out) {
  return ReadAt(static_cast<std::int64_t>(n) * static_cast<std::int64_t>(node_size_), out,
                node_size_);
}

std::int32_t NodeStream::ReadPiece(std::int32_t first) {
  // At least one record, even when a record is larger than kPieceBytes. With 512-byte records a
  // piece holds 2048: for nodes_ = 3000 the pieces from node 1 hold 2048 and then 951.
  const auto per_piece =
      static_cast<std::int32_t>(std::max<std::size_t>(kPieceBytes / node_size_, 1));
  const std::int32_t count = std::min(per_piece, nodes_ - first);
  piece_.resize(static_cast<std::size_t>(count) * node_size_);
  if (!ReadAt(static_cast<std::int64_t>(first) * static_cast<std::int64_t>(node_size_),
              piece_.data(), piece_.size())) {
    return 0;
  }
  return count;
}

}  // namespace ndx
