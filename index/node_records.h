// The node records of one open index file as last read or written, so that
// the walks through the tree take their nodes from memory instead of the
// file. Only node_io reads and writes index files, and it keeps this copy
// in step with every write (a failed write drops the record), so it never
// holds bytes the file does not. The index files are open exclusively:
// nothing else writes them.
//
// The copies are charged to the heap budget, and they take memory only
// while a quarter of the budget (at least kReserve) stays free for
// everything else: with little memory there are none, and the program
// decides what it decides by free memory as it would without them. A
// store starts small; when the nodes it missed outnumber half its entries
// it grows, to the whole file where the budget has room for it, else
// fourfold as far as the budget goes. So the memory goes to the indexes
// in use, first come first served.
//
// Node n has entry n modulo the number of entries: holding the whole file,
// no two nodes share one. When they do, a node read or written takes the
// entry only from a node that was not found there since it came (a second
// chance), so the nodes near the root, which every descent passes, stay.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "index/fixed_divisor.h"
#include "platform/heap.h"

namespace ndx {

class NodeRecords {
 public:
  static constexpr std::size_t kReserve = std::size_t{1} << 20;

  // Node n's bytes (the record size of the last Missed), or nullptr.
  const std::uint8_t* Find(std::int32_t n) {
    if (entries_ == 0 || n < 1) return nullptr;
    std::uint32_t& tag = tags_[Entry(n)];
    if ((tag & kNodeBits) != static_cast<std::uint32_t>(n)) return nullptr;
    tag |= kFound;
    return bytes_.get() + Entry(n) * size_;
  }
  // Node n's bytes, or nullptr, without counting as found.
  const std::uint8_t* Held(std::int32_t n) const {
    if (entries_ == 0 || n < 1) return nullptr;
    if ((tags_[Entry(n)] & kNodeBits) != static_cast<std::uint32_t>(n)) return nullptr;
    return bytes_.get() + Entry(n) * size_;
  }
  // Brings the memory of node n's entry towards the processor; a hint only.
  void Prefetch(std::int32_t n) const {
    if (entries_ == 0 || n < 1) return;
    const std::size_t entry = Entry(n);
    __builtin_prefetch(&tags_[entry]);
    __builtin_prefetch(bytes_.get() + entry * size_);
  }
  // Node n as the file now holds it, after a read or a write.
  void Put(std::int32_t n, const std::uint8_t* bytes);
  void Drop(std::int32_t n);

  // The records a read should bring in: Count records from From on, read
  // straight into Into when that is not nullptr (then Placed tells how many
  // came), else each given to Put.
  struct Reading {
    std::int32_t From = 0;
    std::int32_t Count = 0;
    std::uint8_t* Into = nullptr;
  };
  // A read of node n missed, in a file of `records` records of
  // `record_size` bytes. The store may grow. A store that has just come to
  // hold the whole file reads all of it, in a few long reads instead of
  // one short read for each node still missing; otherwise the read brings
  // in node n and, when the reads that missed move forward through the
  // file as an ordered walk does, the records after it.
  Reading Missed(std::int32_t n, std::int32_t records, std::size_t record_size);
  // The first `count` records of a Reading with Into came from the file.
  void Placed(std::int32_t from, std::int32_t count);
  // The file grew to `records` records: a store that held all of it grows
  // with it, as far as the budget allows.
  void FileGrew(std::int32_t records);
  // Gives the memory back; the store starts small again.
  void Release();

  std::size_t Entries() const { return entries_; }

 private:
  static constexpr std::uint32_t kFound = 0x80000000u;
  static constexpr std::uint32_t kNodeBits = 0x7FFFFFFFu;

  // Every node read or written looks up its entry: a multiplication, not
  // a division.
  std::size_t Entry(std::int32_t n) const {
    return entry_of_.Remainder(static_cast<std::uint32_t>(n));
  }
  // Grows towards `wanted` entries, no further than the budget and the
  // file of `records` records need.
  void Grow(std::size_t wanted, std::int32_t records);

  std::size_t entries_ = 0;
  FixedDivisor entry_of_;  // by entries_, while there are any
  std::size_t size_ = 0;
  // Per entry: the node held (0 for none), with kFound once it was found.
  std::vector<std::uint32_t> tags_;
  std::unique_ptr<std::uint8_t[]> bytes_;
  platform::HeapBlock charge_;
  // Reads that missed since the store last grew or tried to.
  std::size_t misses_ = 0;
  // Holding the whole file, the store has read all of it.
  bool filled_ = false;
  // The records the last read that missed brought in: [from, to).
  std::int32_t read_from_ = 0;
  std::int32_t read_to_ = 0;
};

}  // namespace ndx
