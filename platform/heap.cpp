/*
 * Nothing is allocated here; bytes are only counted. A HeapBlock charges its size to the current
 * platform's budget on construction and refunds it once, on Release, destruction or being assigned
 * over.
 */
#include "platform/heap.h"

#include <cassert>
#include <utility>

#include "platform/platform.h"

namespace platform {

bool HeapBudget::Take(std::size_t size) {
  // Comparing with the remainder avoids the overflow that used_ + size could hit.
  if (size > MaxAvail()) return false;
  used_ += size;
  if (used_ > peak_) peak_ = used_;
  return true;
}

void HeapBudget::Give(std::size_t size) {
  // Giving back more than was taken is a caller's fault; the budget stays
  // sane in a release build.
  assert(size <= used_);
  used_ -= size <= used_ ? size : used_;
}

void HeapBudget::SetLimit(std::size_t limit) {
  limit_ = limit;
}

HeapBlock::HeapBlock(std::size_t size) : budget_(&Current().heap()) {
  // Size 0 succeeds even on a full budget, so test the bool, not size().
  taken_ = budget_->Take(size);
  size_ = taken_ ? size : 0;
}

HeapBlock::~HeapBlock() {
  Release();
}

HeapBlock::HeapBlock(HeapBlock&& other) noexcept
    : budget_(std::exchange(other.budget_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      taken_(std::exchange(other.taken_, false)) {}

HeapBlock& HeapBlock::operator=(HeapBlock&& other) noexcept {
  if (this != &other) {
    Release();
    budget_ = std::exchange(other.budget_, nullptr);
    size_ = std::exchange(other.size_, 0);
    taken_ = std::exchange(other.taken_, false);
  }
  return *this;
}

void HeapBlock::Release() {
  // taken_ also guards the null budget_ of default-constructed and moved-from blocks.
  if (taken_) budget_->Give(size_);
  taken_ = false;
  size_ = 0;
}

}  // namespace platform
