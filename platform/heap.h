// The heap budget. The system decides many things by "the largest free
// block"; here that is an explicit budget from which modules take sized
// blocks and give them back with the same size. Default 64 MiB, or
// KAMBRI_HEAP (KiB) so that tests reach every low-memory path.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

class HeapBudget {
 public:
  explicit HeapBudget(std::size_t limit = kDefaultLimit) : limit_(limit) {}

  static constexpr std::size_t kDefaultLimit = 64u * 1024 * 1024;

  // Largest block that can still be taken.
  std::size_t MaxAvail() const { return used_ < limit_ ? limit_ - used_ : 0; }
  // Takes size bytes; false (and nothing taken) when they are not there.
  bool Take(std::size_t size);
  void Give(std::size_t size);

  std::size_t Used() const { return used_; }
  // The most that was in use since the budget began or since ResetPeak
  // (the benchmarks report it for the index build).
  std::size_t Peak() const { return peak_; }
  void ResetPeak() { peak_ = used_; }
  std::size_t Limit() const { return limit_; }
  // Used is kept; a limit below it leaves MaxAvail at 0.
  void SetLimit(std::size_t limit);

 private:
  std::size_t limit_;
  std::size_t used_ = 0;
  std::size_t peak_ = 0;
};

// A block taken from the current platform's budget, given back on
// destruction. Empty when the budget was short.
class HeapBlock {
 public:
  HeapBlock() = default;
  explicit HeapBlock(std::size_t size);
  ~HeapBlock();
  HeapBlock(HeapBlock&& other) noexcept;
  HeapBlock& operator=(HeapBlock&& other) noexcept;
  HeapBlock(const HeapBlock&) = delete;
  HeapBlock& operator=(const HeapBlock&) = delete;

  explicit operator bool() const { return taken_; }
  std::size_t size() const { return size_; }
  void Release();

 private:
  // The budget it was taken from, so a block outliving a platform switch
  // is given back where it came from.
  HeapBudget* budget_ = nullptr;
  std::size_t size_ = 0;
  bool taken_ = false;
};

}  // namespace platform
