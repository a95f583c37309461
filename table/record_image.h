// The raw image of a work area's current record (RecordBuffer). A walk in
// record order leaves it a view of the record in the read-ahead block, so
// that a record read on the way is not copied a second time; the image
// takes its own copy of the bytes before anything changes them (a write
// through the image, a new block read over the viewed one, a record write
// that reaches the block). Read access never tells the two states apart.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace table {

class RecordImage {
 public:
  RecordImage() = default;
  // A copy, or an image moved elsewhere, holds its own bytes: a view
  // belongs to its area's block.
  RecordImage(const RecordImage& other) : own_(other.view()) {}
  RecordImage(RecordImage&& other) {
    other.Own();
    own_ = std::move(other.own_);
  }
  RecordImage& operator=(const RecordImage& other) {
    if (this != &other) *this = other.view();
    return *this;
  }
  RecordImage& operator=(RecordImage&& other) {
    if (this == &other) return *this;
    other.Own();
    view_ = nullptr;
    own_ = std::move(other.own_);
    return *this;
  }
  ~RecordImage() = default;

  const char* data() const { return view_ != nullptr ? view_ : own_.data(); }
  std::size_t size() const { return view_ != nullptr ? view_size_ : own_.size(); }
  bool empty() const { return size() == 0; }
  char front() const { return data()[0]; }
  char operator[](std::size_t i) const { return data()[i]; }
  std::string_view view() const { return {data(), size()}; }
  operator std::string_view() const { return view(); }
  std::string str() const { return std::string(view()); }

  RecordImage& operator=(std::string_view bytes) {
    view_ = nullptr;
    own_.assign(bytes);
    return *this;
  }
  friend bool operator==(const RecordImage& image, std::string_view bytes) {
    return image.view() == bytes;
  }

  // The bytes to change in place: the image's own from now on.
  char* writable() {
    Own();
    return own_.data();
  }
  void assign(std::size_t count, char c) {
    view_ = nullptr;
    own_.assign(count, c);
  }
  // Takes bytes as the image, leaving the image's former storage in
  // bytes for the next use.
  void Take(std::string& bytes) {
    view_ = nullptr;
    own_.swap(bytes);
  }
  // Empties the image and gives its memory back.
  void Release() {
    view_ = nullptr;
    own_.clear();
    own_.shrink_to_fit();
  }

  // Shows count bytes at bytes as the image; the caller keeps them as they
  // are until it calls Own (or shows others).
  void Show(const char* bytes, std::size_t count) {
    view_ = bytes;
    view_size_ = count;
  }
  // Copies shown bytes into the image's own storage (nothing when the
  // image holds its own).
  void Own() {
    if (view_ == nullptr) return;
    own_.assign(view_, view_size_);
    view_ = nullptr;
  }

 private:
  std::string own_;
  const char* view_ = nullptr;  // shown bytes, or nullptr: own_ holds the image
  std::size_t view_size_ = 0;
};

}  // namespace table
