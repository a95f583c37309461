/*
 * Serves the reads that the inline step in Read cannot take from the block. A neighbour of the
 * record read last makes Fill load a block in the walk's direction and is shown in place; any
 * other record goes through aside_ into the image. Written and Forget keep the block in line with
 * later writes.
 */
#include "table/read_ahead.h"

#include <algorithm>
#include <cstring>

#include "platform/platform.h"
#include "table/record_write.h"
#include "table/work_area.h"

namespace table {

int ReadAhead::ReadOther(WorkArea& area, std::int32_t n, RecordImage& image) {
  const bool forward = last_ != 0 && n == last_ + 1;
  const bool backward = last_ != 0 && n == last_ - 1;
  // Stays 0 until the read succeeds, so after a failure the next read counts as a jump and fetches
  // just its own record.
  last_ = 0;
  const std::size_t length = area.RecordLength;
  if ((forward || backward) && length > 0) {
    // The image may show a record of the block about to be read over.
    image.Own();
    if (const int rc = Fill(area, n, forward); rc != 0) return rc;
    image.Show(block_.data() + std::size_t(n - first_) * length, length);
    last_ = n;
    return 0;
  }
  aside_.resize(length);
  auto& files = platform::Current().files();
  int rc = files.Seek(area.File, RecordOffset(area, n));
  if (rc != 0) area.AtEOF = true;
  std::size_t got = 0;
  if (rc == 0) rc = files.Read(area.File, aside_.data(), length, got);
  if (rc == 0 && got != length) rc = kShortRecord;
  if (rc != 0) return rc;
  image.Take(aside_);
  last_ = n;
  return 0;
}

int ReadAhead::Fill(WorkArea& area, std::int32_t n, bool forward) {
  Forget();
  const std::size_t length = area.RecordLength;
  const auto per_block = static_cast<std::int32_t>(std::max<std::size_t>(kBlockBytes / length, 1));
  // A backward block ends at n: with 100-byte records per_block is 655, so n = 1000 loads 346 to
  // 1000, while n = 500 starts at record 1.
  const std::int32_t first = forward ? n : std::max(1, n - per_block + 1);
  const std::int32_t last = forward ? std::min(area.RecordCount, n + per_block - 1) : n;
  block_.resize(std::size_t(last - first + 1) * length);
  auto& files = platform::Current().files();
  int rc = files.Seek(area.File, RecordOffset(area, first));
  if (rc != 0) area.AtEOF = true;
  std::size_t got = 0;
  if (rc == 0) rc = files.Read(area.File, block_.data(), block_.size(), got);
  if (rc != 0) return rc;
  // A file cut short holds only the whole records it has.
  first_ = first;
  count_ = static_cast<std::int32_t>(got / length);
  record_length_ = length;
  if (!Holds(n)) {
    Forget();
    return kShortRecord;
  }
  return 0;
}

void ReadAhead::Written(std::int32_t n, std::size_t offset, const void* bytes, std::size_t count,
                        RecordImage& image) {
  if (!Holds(n)) return;
  if (offset + count > record_length_) {
    Forget();
    return;
  }
  image.Own();
  // bytes may be the record's own place in the block.
  std::memmove(block_.data() + std::size_t(n - first_) * record_length_ + offset, bytes, count);
}

// last_ stays, so reading a neighbour next still continues the walk with a new block; block_ keeps
// its bytes, so an image shown there remains readable.
void ReadAhead::Forget() {
  first_ = 0;
  count_ = 0;
}

}  // namespace table
