#include "index/key_changes.h"

#include <utility>
#include <vector>

#include "index/node_io.h"
#include "index/rebalance.h"
#include "index/recovery.h"
#include "support/errors.h"

namespace ndx {
namespace {

bool InCache(const IndexFile& file, const NodeImage* image) {
  const std::vector<NodeImage>& cache = CurrentAreaIndexes().Cache;
  return UsesCache(file) && image >= cache.data() && image < cache.data() + cache.size();
}

}  // namespace

FileBefore::FileBefore(const IndexFile& file)
    : header_(file.Header),
      at_beginning_(file.AtBeginning),
      at_end_(file.AtEnd),
      cursor_(file.Cursor),
      image_(file.Cursor != nullptr ? *file.Cursor : NodeImage{}),
      writes_(file.NodeWrites),
      reshapes_(file.Reshapes) {}

void FileBefore::Abandoned(IndexFile& file) const {
  if (file.NodeWrites != writes_) file.Damaged = true;
  Restore(file, true);
}

void FileBefore::Restore(IndexFile& file, bool position) const {
  file.Header = header_;
  file.AtBeginning = at_beginning_;
  file.AtEnd = at_end_;
  if (!position || cursor_ == nullptr) return;
  if (file.Reshapes != reshapes_ && !file.Damaged) {
    Reseat(file, cursor_, image_);
    return;
  }
  // A NodeCache entry holds what the file holds; the node buffer and the
  // ScratchNode get the position back, and so does an entry that an
  // abandoned batch left to be read again (the file kept that node).
  file.Cursor = cursor_;
  if (!InCache(file, cursor_) || cursor_->Own == 0) *cursor_ = image_;
}

void KeyChanges::Add(IndexFile& file, std::string stored, std::string previous,
                     const FileBefore& before) {
  entries_[count_++] = {&file, std::move(stored), std::move(previous), before};
}

void KeyChanges::TakeBack(Undo undo) {
  const std::int16_t error = support::ErrorResult;
  const std::string context = support::ErrorContext;
  const bool halting = support::HaltOnError;
  support::HaltOnError = false;
  // A node the abandoned file freed is not taken by another file.
  Module().FreedNode = 0;
  for (std::size_t k = count_; k-- > 0;) {
    Entry& entry = entries_[k];
    try {
      undo(*entry.file, entry.stored, entry.previous);
      entry.before->Restore(*entry.file, same_shape_);
    } catch (const IndexAbort&) {
      entry.file->Damaged = true;
      entry.before->Restore(*entry.file, true);
      ResetAfterAbort();
    }
  }
  support::HaltOnError = halting;
  support::ErrorResult = error;
  support::ErrorContext = context;
}

}  // namespace ndx
