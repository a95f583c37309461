// Read-ahead for walks through a table in record order. Reading record
// n - 1 or n + 1 right after record n reads a whole block of records in
// that direction with one seek and one read; the walk then takes its
// records from the block. Every other read goes to the file, so a record
// read again (SKIP(0), GO) or at random always comes from the disk.
//
// The block never holds stale bytes: the table is open exclusively, so
// only the engine writes it, and every write of the engine keeps the block
// in step (Written) or drops it (Forget). It holds only records up to the
// record count of the moment it was read; appends land behind it. A record
// of a walk is shown to the area's image in the block (RecordImage); the
// image copies it out before the block's bytes change.
//
// The block lives outside the heap budget, like the operating system's own
// file cache: whatever the program decides by free memory stays the same.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "table/record_image.h"

namespace table {

struct WorkArea;

// A record the file ends inside of.
inline constexpr int kShortRecord = 213;

class ReadAhead {
 public:
  // Bytes read at once (whole records, at least one).
  static constexpr std::size_t kBlockBytes = 64 * 1024;

  // Reads record n's image (area.RecordLength bytes) into image: from the
  // block when the walk continues there, shown in place, else from the
  // file (reading a new block when n continues a walk). Returns the DOS
  // result; a record cut short by the end of the file is 213. A failed
  // seek sets AtEOF. A failed read leaves image as it was.
  int Read(WorkArea& area, std::int32_t n, RecordImage& image) {
    // Inline, the step of a walk within the block: every record of a scan
    // takes it.
    if (last_ != 0 && (n == last_ + 1 || n == last_ - 1) && Holds(n)) {
      image.Show(block_.data() + std::size_t(n - first_) * record_length_, record_length_);
      last_ = n;
      return 0;
    }
    return ReadOther(area, n, image);
  }
  // count bytes at offset within record n reached the file. image, the
  // area's current image, keeps its bytes whatever the block takes.
  void Written(std::int32_t n, std::size_t offset, const void* bytes, std::size_t count,
               RecordImage& image);
  // The file changed in a way the block does not follow.
  void Forget();

 private:
  // Read of a record the block does not hold.
  int ReadOther(WorkArea& area, std::int32_t n, RecordImage& image);
  bool Holds(std::int32_t n) const { return n >= first_ && n < first_ + count_; }
  // Reads the block that starts (forward) or ends at record n.
  int Fill(WorkArea& area, std::int32_t n, bool forward);

  std::string block_;
  // A record read from the file lands here first.
  std::string aside_;
  std::int32_t first_ = 0;
  std::int32_t count_ = 0;
  std::size_t record_length_ = 0;
  // The record read last (0: none), to tell a walk from a jump.
  std::int32_t last_ = 0;
};

}  // namespace table
