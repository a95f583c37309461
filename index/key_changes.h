// Taking back a change of keys that failed part way. A change goes
// through the open indexes of an area one file after the other; when it is
// abandoned in one of them, the files it already went through are brought
// back to the keys they held before, the last first. A file is damaged
// (never marked finished again, rebuilt before the next change) when the
// change was abandoned in it after it had written nodes, or when taking the
// change back fails. Internal to the index module.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "index/index_state.h"

namespace ndx {

// What a file was before a change of its keys.
class FileBefore {
 public:
  explicit FileBefore(const IndexFile& file);

  // The change was abandoned in this file: its header copy and position
  // are put back; a file whose nodes were written is damaged.
  void Abandoned(IndexFile& file) const;
  // The change was taken back: the file holds the keys it held before,
  // so its header copy is that of before. `position`: the keys are in the
  // nodes that held them before (a key taken out again leaves every other
  // node as it was), so the position is put back too; when the change laid
  // out a subtree anew, the cursor goes to the node that now holds the
  // key it was on.
  void Restore(IndexFile& file, bool position) const;

 private:
  IndexHeader header_;
  bool at_beginning_;
  bool at_end_;
  NodeImage* cursor_;
  NodeImage image_;
  std::uint32_t writes_;
  std::uint32_t reshapes_;
};

// The files a change of keys has gone through so far.
class KeyChanges {
 public:
  // Undoes the change in one file: `stored` is the key the change stored,
  // `previous` the key it replaced (empty for a new record).
  using Undo = void (*)(IndexFile& file, const std::string& stored, const std::string& previous);

  // `same_shape`: taking a change back leaves each tree as it was.
  explicit KeyChanges(bool same_shape) : same_shape_(same_shape) {}

  void Add(IndexFile& file, std::string stored, std::string previous, const FileBefore& before);
  // Undoes each change, the last first, keeping the error that abandoned
  // the change (and showing no error screen for a failure on the way).
  void TakeBack(Undo undo);

 private:
  struct Entry {
    IndexFile* file = nullptr;
    std::string stored;
    std::string previous;
    std::optional<FileBefore> before;
  };
  std::array<Entry, kSlotCount> entries_;
  std::size_t count_ = 0;
  bool same_shape_;
};

}  // namespace ndx
