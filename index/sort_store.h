// The paged store the index build sorts its keys in. Records of one size
// are cut into pages; the pages live in a fixed set of memory buffers and,
// when there are more pages than buffers, in the temporary file
// "843~~567.$$$" of the current directory (records of 128 bytes, page p at
// record p x PageUnits). The whole budget for the buffers is charged at
// once; a buffer's memory is only taken when it is first used, and the
// charges of buffers no record needed can be given back once all are in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "index/fixed_divisor.h"
#include "platform/files.h"
#include "platform/heap.h"

namespace ndx {

inline constexpr const char* kSortFileName = "843~~567.$$$";

struct SortPlan {
  std::size_t RecordSize = 0;
  std::size_t PageCount = 0;
  std::size_t PageUnits = 0;
  std::size_t PageBytes = 0;
  std::size_t RecordsPerPage = 0;
};

// The plan for the memory that is free: nearly all of it (2000 bytes and
// two record buffers kept back), at least three pages of at most 65,520
// bytes. RecordsPerPage 0 means too little memory.
SortPlan PlanSort(std::size_t max_avail, std::size_t record_size);

class SortStore {
 public:
  // Charges the buffers; false when the budget refuses them.
  bool Allocate(const SortPlan& plan);
  ~SortStore();

  // Appends a record (RecordSize bytes).
  void Add(const std::uint8_t* record);
  // After the last Add: every buffer is to be written before reuse.
  void MarkAllDirty();
  // After the last Add, when every record is in memory: gives back the
  // charges of the buffers that never held a record (no page needs them).
  void ReleaseUnusedBuffers();
  std::size_t Count() const { return count_; }
  std::size_t RecordsPerPage() const { return plan_.RecordsPerPage; }
  // The page of record i (the store holds fewer than 2^31 records).
  std::size_t PageOf(std::size_t i) const {
    return per_page_.Quotient(static_cast<std::uint32_t>(i));
  }
  // Record i in memory, keeping the pages of records keep1 and keep2.
  std::uint8_t* At(std::size_t i, std::size_t keep1, std::size_t keep2) {
    const std::size_t page = PageOf(i);
    const std::size_t k = buffer_of_page_[page];
    if (k == kNone) return Load(i, keep1, keep2);
    return buffers_[k].bytes.data() + (i - page * plan_.RecordsPerPage) * plan_.RecordSize;
  }
  std::uint8_t* At(std::size_t i) { return At(i, i, i); }
  // A page in memory is to be written before its buffer is reused.
  void MarkPageDirty(std::size_t page) {
    // Without the temporary file no page is ever written.
    if (file_ != platform::kNoHandle) buffers_[buffer_of_page_[page]].dirty = true;
  }
  // Closes and deletes the temporary file when there is one.
  void Discard();
  bool UsedTemporaryFile() const { return file_ != platform::kNoHandle; }

 private:
  struct Buffer {
    std::vector<std::uint8_t> bytes;
    std::size_t page = 0;
    bool dirty = false;
  };
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  // At for a record whose page is on disk only.
  std::uint8_t* Load(std::size_t i, std::size_t keep1, std::size_t keep2);
  void WritePage(Buffer& buffer);
  void ReadPage(Buffer& buffer, std::size_t page);
  std::uint8_t* Slot(Buffer& buffer, std::size_t i);

  SortPlan plan_;
  FixedDivisor per_page_;
  std::vector<Buffer> buffers_;
  std::vector<std::size_t> buffer_of_page_;  // kNone when on disk only
  std::vector<platform::HeapBlock> charges_;
  std::size_t count_ = 0;
  platform::FileHandle file_ = platform::kNoHandle;
};

}  // namespace ndx
