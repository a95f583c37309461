/*
 * Holds fixed-size sort records in pages, in memory as long as they fit and then partly in a
 * temporary file. PlanSort divides the free heap into page buffers, Allocate reserves them, and
 * Add fills them in order; once all are full, later pages pass through the last buffer. Load
 * brings a page back into a buffer, writing out the page it displaces if dirty. Buffers and
 * buffer_of_page_ must name each other correctly throughout. File errors leave through Fail.
 */
#include "index/sort_store.h"

#include <cstring>

#include "index/recovery.h"
#include "platform/platform.h"

namespace ndx {
namespace {

constexpr std::size_t kUnitBytes = 128;
constexpr std::size_t kMaxPageBytes = 65520;
constexpr std::size_t kKeptFree = 2000;
constexpr int kSortReadShort = 213;

}  // namespace

// With 202048 bytes available and records of 24, 2048 are kept back and 200000 remain: 4 pages of
// 390 units, rounded down to 388, which is 49664 bytes or 2069 records each. Records never
// straddle pages; the rest of a page stays unused.
SortPlan PlanSort(std::size_t max_avail, std::size_t record_size) {
  SortPlan plan;
  plan.RecordSize = record_size;
  const std::size_t kept = 2 * record_size + kKeptFree;
  const std::size_t free = max_avail > kept ? max_avail - kept : 0;
  // At least three, so that Load finds a buffer to reuse while two others keep their pages.
  plan.PageCount = std::max<std::size_t>(free / 65536 + 1, 3);
  plan.PageUnits = (free / kUnitBytes) / plan.PageCount;
  if (plan.PageUnits > 20) plan.PageUnits -= plan.PageUnits % 4;
  plan.PageBytes = plan.PageUnits * kUnitBytes;
  while (plan.PageBytes > kMaxPageBytes) {
    plan.PageUnits -= 4;
    plan.PageBytes = plan.PageUnits * kUnitBytes;
  }
  plan.RecordsPerPage = plan.PageBytes / record_size;
  return plan;
}

bool SortStore::Allocate(const SortPlan& plan) {
  plan_ = plan;
  per_page_ = FixedDivisor(static_cast<std::uint32_t>(plan.RecordsPerPage));
  buffers_.resize(plan.PageCount);
  for (std::size_t k = 0; k < plan.PageCount; ++k) {
    // Only the heap charge is taken here; a buffer gets its bytes at first use.
    if (platform::Current().heap().MaxAvail() <= plan.PageBytes) return false;
    charges_.emplace_back(plan.PageBytes);
    buffers_[k].page = k;
    buffer_of_page_.push_back(k);
  }
  return true;
}

SortStore::~SortStore() {
  Discard();
}

void SortStore::Discard() {
  // Without a file there is nothing to do, so the destructor may follow an earlier call.
  if (file_ == platform::kNoHandle) return;
  auto& fs = platform::Current().files();
  fs.Close(file_);
  fs.Delete(kSortFileName);
  file_ = platform::kNoHandle;
}

std::uint8_t* SortStore::Slot(Buffer& buffer, std::size_t i) {
  if (buffer.bytes.empty()) buffer.bytes.assign(plan_.PageBytes, 0);
  return buffer.bytes.data() +
         per_page_.Remainder(static_cast<std::uint32_t>(i)) * plan_.RecordSize;
}

void SortStore::Add(const std::uint8_t* record) {
  const auto n = static_cast<std::uint32_t>(count_);
  const std::size_t q = per_page_.Remainder(n);
  const std::size_t c = per_page_.Quotient(n);
  Buffer& last = buffers_.back();
  if (q == 0 && c >= plan_.PageCount) {
    if (c == plan_.PageCount) {
      auto& fs = platform::Current().files();
      if (const int rc = fs.Create(kSortFileName, platform::Share::kExclusive, file_); rc != 0) {
        // Keeps Discard from closing and deleting a file that was not created.
        file_ = platform::kNoHandle;
        Fail(rc, "Schlüssel-Sortierfehler. [Index_On]"_cp437);
      }
      // The other buffers' pages reach the file when their buffers are
      // first reused: until then no one reads them there.
      for (std::size_t k = 0; k + 1 < plan_.PageCount; ++k) buffers_[k].dirty = true;
    }
    // With 4 buffers of 100 records, record 400 sends page 3 to the file and the last buffer
    // becomes page 4; pages 0 to 2 stay in memory.
    WritePage(last);
    buffer_of_page_[last.page] = kNone;
    last.page = c;
    buffer_of_page_.push_back(plan_.PageCount - 1);
  }
  Buffer& target = c < plan_.PageCount ? buffers_[c] : last;
  std::memcpy(Slot(target, count_), record, plan_.RecordSize);
  ++count_;
}

// Add leaves the newest page unmarked although it exists only in the last buffer; without this
// mark Load could overwrite it unsaved.
void SortStore::MarkAllDirty() {
  for (Buffer& buffer : buffers_) buffer.dirty = true;
}

void SortStore::ReleaseUnusedBuffers() {
  if (file_ != platform::kNoHandle) return;
  for (std::size_t k = 0; k < buffers_.size(); ++k) {
    // A buffer without bytes never held a record, so its reservation goes back to the heap.
    if (buffers_[k].bytes.empty()) charges_[k].Release();
  }
}

// Does not check whether the page is already in a buffer; loading it again would leave two copies.
std::uint8_t* SortStore::Load(std::size_t i, std::size_t keep1, std::size_t keep2) {
  // Here, on the way to the disk, the plain division: a record to keep may
  // lie outside the store (then no buffer holds its page).
  const std::size_t page = i / plan_.RecordsPerPage;
  const std::size_t page1 = keep1 / plan_.RecordsPerPage;
  const std::size_t page2 = keep2 / plan_.RecordsPerPage;
  std::size_t k = 0;
  while (k < buffers_.size() && (buffers_[k].page == page1 || buffers_[k].page == page2)) ++k;
  Buffer& buffer = buffers_[k];
  // Must precede ReadPage, which overwrites both the bytes and the page number that says where
  // they belong.
  if (buffer.dirty) WritePage(buffer);
  buffer_of_page_[buffer.page] = kNone;
  ReadPage(buffer, page);
  buffer_of_page_[page] = k;
  return Slot(buffer, i);
}

void SortStore::WritePage(Buffer& buffer) {
  auto& fs = platform::Current().files();
  if (buffer.bytes.empty()) buffer.bytes.assign(plan_.PageBytes, 0);
  if (const int rc = fs.Seek(file_, static_cast<std::int64_t>(buffer.page * plan_.PageBytes));
      rc != 0) {
    Fail(rc, "Fehler beim Lesen der Sortier-Seite.  [Index_On]");
  }
  std::size_t written = 0;
  const int rc = fs.Write(file_, buffer.bytes.data(), plan_.PageBytes, written);
  // A short write without an error code counts as a full disk; the page then stays dirty.
  if (rc != 0 || written != plan_.PageBytes) {
    Fail(rc != 0 ? rc : platform::dos::kDiskFull,
         "Schreibfehler - Speichermedium voll. [Index_On]");
  }
  buffer.dirty = false;
}

void SortStore::ReadPage(Buffer& buffer, std::size_t page) {
  auto& fs = platform::Current().files();
  if (buffer.bytes.empty()) buffer.bytes.assign(plan_.PageBytes, 0);
  const char* text = "Fehler beim Lesen der Sortier-Seite. [Index_On]";
  if (const int rc = fs.Seek(file_, static_cast<std::int64_t>(page * plan_.PageBytes)); rc != 0) {
    Fail(rc, text);
  }
  std::size_t got = 0;
  if (const int rc = fs.Read(file_, buffer.bytes.data(), plan_.PageBytes, got); rc != 0) {
    Fail(rc, text);
  }
  // Pages are written whole, so a short read is an error, and the buffer takes the new page number
  // only after a full one.
  if (got != plan_.PageBytes) Fail(kSortReadShort, text);
  buffer.page = page;
  buffer.dirty = false;
}

}  // namespace ndx
