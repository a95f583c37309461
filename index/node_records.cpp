#include "index/node_records.h"

#include <algorithm>
#include <cstring>

#include "platform/platform.h"

namespace ndx {
namespace {

constexpr std::size_t kFirstEntries = 4096;
constexpr std::size_t kGrowthFactor = 4;
// Room for the appends to come once a store holds the whole file: a
// quarter more entries, at least kHeadroomMin and at most kHeadroomMax.
constexpr std::size_t kHeadroomDivisor = 4;
constexpr std::size_t kHeadroomMin = 16;
constexpr std::size_t kHeadroomMax = 65536;
// A read that missed at most this many records after the records the one
// before it brought in continues a walk forward through the file.
constexpr std::int32_t kNear = 64;
// The most one read brings in.
constexpr std::size_t kReadAheadBytes = 32u << 10;

}  // namespace

void NodeRecords::Put(std::int32_t n, const std::uint8_t* bytes) {
  if (entries_ == 0 || n < 1) return;
  const std::size_t entry = Entry(n);
  std::uint32_t& tag = tags_[entry];
  if ((tag & kNodeBits) != static_cast<std::uint32_t>(n)) {
    if ((tag & kFound) != 0) {
      tag &= ~kFound;
      return;
    }
    tag = static_cast<std::uint32_t>(n);
  }
  std::memcpy(bytes_.get() + entry * size_, bytes, size_);
}

void NodeRecords::Drop(std::int32_t n) {
  if (entries_ == 0 || n < 1) return;
  std::uint32_t& tag = tags_[Entry(n)];
  if ((tag & kNodeBits) == static_cast<std::uint32_t>(n)) tag = 0;
}

NodeRecords::Reading NodeRecords::Missed(std::int32_t n, std::int32_t records,
                                         std::size_t record_size) {
  if (record_size != size_) {
    Release();
    size_ = record_size;
  }
  const auto file_records = static_cast<std::size_t>(records);
  if (entries_ < file_records && ++misses_ > entries_ / 2) {
    misses_ = 0;
    Grow(entries_ == 0 ? kFirstEntries : entries_ * kGrowthFactor, records);
  }
  // Holding the whole file, node n has entry n: records go straight there.
  const bool whole = entries_ >= file_records;
  std::uint8_t* into = whole ? bytes_.get() : nullptr;
  if (whole && !filled_) {
    filled_ = true;
    return {1, records - 1, into + size_};
  }
  if (!whole) filled_ = false;
  std::int32_t count = 1;
  if (entries_ != 0 && n >= read_from_ && n <= read_to_ + kNear) {
    // Each read of a walk forward brings in twice the records of the one
    // before, so a walk that soon turns back has read little in vain.
    const std::size_t most =
        std::min({std::max<std::size_t>(kReadAheadBytes / size_, 1),
                  std::max<std::size_t>(entries_ / 4, 1), static_cast<std::size_t>(records - n)});
    const auto twice = static_cast<std::size_t>(read_to_ - read_from_) * 2;
    count = static_cast<std::int32_t>(std::max<std::size_t>(std::min(twice, most), 1));
  }
  read_from_ = n;
  read_to_ = n + count;
  return {n, count, into == nullptr ? nullptr : into + static_cast<std::size_t>(n) * size_};
}

void NodeRecords::Placed(std::int32_t from, std::int32_t count) {
  for (std::int32_t n = from; n < from + count; ++n)
    tags_[Entry(n)] = static_cast<std::uint32_t>(n);
}

void NodeRecords::FileGrew(std::int32_t records) {
  if (entries_ != 0 && entries_ + 1 == static_cast<std::size_t>(records)) {
    Grow(static_cast<std::size_t>(records) * 2, records);
  }
}

void NodeRecords::Release() {
  charge_.Release();
  tags_ = {};
  bytes_.reset();
  entries_ = 0;
  misses_ = 0;
  filled_ = false;
  read_from_ = 0;
  read_to_ = 0;
}

void NodeRecords::Grow(std::size_t wanted, std::int32_t records) {
  const auto file_records = static_cast<std::size_t>(records);
  const std::size_t whole =
      file_records + std::clamp(file_records / kHeadroomDivisor, kHeadroomMin, kHeadroomMax);
  const std::size_t entry_bytes = size_ + sizeof(std::uint32_t);
  const platform::HeapBudget& heap = platform::Current().heap();
  // What would be free if this store gave back what it holds.
  const std::size_t free = heap.MaxAvail() + charge_.size();
  const std::size_t reserve = std::max(heap.Limit() / 4, kReserve);
  if (free <= reserve) return;
  const std::size_t most = (free - reserve) / entry_bytes;
  // Once it has outgrown its first entries, a store takes the whole file
  // where the budget has room for it: the long reads that fill it cost
  // less than the short ones it would miss on the way there.
  if (entries_ != 0 && whole <= most) wanted = whole;
  wanted = std::min({wanted, whole, most});
  if (wanted <= entries_) return;

  std::vector<std::uint32_t> tags(wanted, 0);
  auto bytes = std::make_unique_for_overwrite<std::uint8_t[]>(wanted * size_);
  for (std::size_t entry = 0; entry < entries_; ++entry) {
    const std::uint32_t tag = tags_[entry];
    if (tag == 0) continue;
    const std::size_t to = (tag & kNodeBits) % wanted;
    if (tags[to] != 0) continue;
    tags[to] = tag;
    std::memcpy(bytes.get() + to * size_, bytes_.get() + entry * size_, size_);
  }
  charge_.Release();
  charge_ = platform::HeapBlock(wanted * entry_bytes);
  if (!charge_) {
    Release();
    return;
  }
  tags_ = std::move(tags);
  bytes_ = std::move(bytes);
  entries_ = wanted;
  entry_of_ = FixedDivisor(static_cast<std::uint32_t>(wanted));
}

}  // namespace ndx
