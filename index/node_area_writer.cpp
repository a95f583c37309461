/*
 * Collects encoded nodes in a window of slots and sends each gap-free run to the index file with
 * one seek and one write. Write picks the window or a direct write, Flush turns the marks into
 * runs, and both end in WriteRun, which keeps Records and Modified up to date.
 */
#include "index/node_area_writer.h"

#include <algorithm>

#include "index/index.h"
#include "index/node_io.h"
#include "index/recovery.h"
#include "platform/platform.h"

namespace ndx {

NodeAreaWriter::NodeAreaWriter(IndexFile& file, std::size_t nodes, std::size_t max_bytes)
    : file_(file) {
  // A slot is the node record and its mark.
  const std::size_t slot_bytes = file.NodeSize + 1;
  // With 99-byte nodes, 10000 bytes to spend and 500 nodes wanted, the window gets 10000 / 100 =
  // 100 slots.
  capacity_ =
      std::min(nodes, std::min(max_bytes, platform::Current().heap().MaxAvail()) / slot_bytes);
  if (capacity_ == 0) return;
  charge_ = platform::HeapBlock(capacity_ * slot_bytes);
  if (!charge_) {
    capacity_ = 0;
    return;
  }
  // Every slot is written before it is read.
  bytes_ = std::make_unique_for_overwrite<std::uint8_t[]>(capacity_ * file.NodeSize);
  gathered_.resize(capacity_, 0);
}

void NodeAreaWriter::Write(std::int32_t n, const NodeImage& image) {
  if (capacity_ == 0 || n < base_) {
    single_.resize(file_.NodeSize);
    EncodeNode(image, file_.KeyLength, single_.data());
    WriteRun(n, 1, single_.data());
    return;
  }
  auto slot = static_cast<std::size_t>(n - base_);
  if (slot >= capacity_) {
    // The old window must be out before base_ moves. With 100 slots from node 1, node 101 starts
    // the next window.
    Flush();
    base_ = n;
    slot = 0;
  }
  EncodeNode(image, file_.KeyLength, bytes_.get() + slot * file_.NodeSize);
  gathered_[slot] = 1;
  end_ = std::max(end_, slot + 1);
}

void NodeAreaWriter::Flush() {
  std::size_t slot = 0;
  while (slot < end_) {
    if (gathered_[slot] == 0) {
      ++slot;
      continue;
    }
    // Marks 1, 1, 0, 1 give runs of two and one; an unmarked slot holds no valid bytes and must
    // stay out.
    std::size_t after = slot;
    while (after < end_ && gathered_[after] != 0) ++after;
    WriteRun(base_ + static_cast<std::int32_t>(slot), after - slot,
             bytes_.get() + slot * file_.NodeSize);
    slot = after;
  }
  std::fill(gathered_.begin(), gathered_.begin() + static_cast<std::ptrdiff_t>(end_), 0);
  end_ = 0;
}

void NodeAreaWriter::WriteRun(std::int32_t first, std::size_t nodes, const std::uint8_t* bytes) {
  auto& fs = platform::Current().files();
  const std::size_t count = nodes * file_.NodeSize;
  std::size_t written = 0;
  int rc = fs.Seek(file_.File, static_cast<std::int64_t>(first) * file_.NodeSize);
  if (rc == 0) rc = fs.Write(file_.File, bytes, count, written);
  // A short write without an error code counts as a full disk.
  if (rc == 0 && written != count) rc = platform::dos::kDiskFull;
  if (rc != 0) Fail(rc, "Fehler beim Schreiben der Indexdatei: " + file_.Name);
  const std::int32_t after = first + static_cast<std::int32_t>(nodes);
  if (after > file_.Records) file_.Records = after;
  file_.Modified = true;
  if (FlushIndexWrites) FlushFile(file_);
}

}  // namespace ndx
