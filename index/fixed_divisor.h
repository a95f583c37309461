// Division by a divisor fixed for a long run of divisions, done as a
// multiplication and a shift: the index build finds the sort store page of
// every record it looks at, and a division instruction takes many times as
// long as a multiplication.
#pragma once

#include <bit>
#include <cstdint>

namespace ndx {

class FixedDivisor {
 public:
  FixedDivisor() = default;
  // 1 <= divisor < 2^31.
  explicit FixedDivisor(std::uint32_t divisor)
      : divisor_(divisor),
        shift_(32 + std::bit_width(divisor - 1)),
        multiplier_(((std::uint64_t{1} << shift_) + divisor - 1) / divisor) {}

  // n / divisor for every n < 2^31. The multiplier is 2^shift / divisor
  // rounded up; the rounding adds less than n / 2^shift < 1 / (2 divisor)
  // to the exact quotient, too little to reach the next whole number, and
  // the product stays below 2^64.
  std::uint32_t Quotient(std::uint32_t n) const {
    return static_cast<std::uint32_t>((n * multiplier_) >> shift_);
  }
  std::uint32_t Remainder(std::uint32_t n) const { return n - Quotient(n) * divisor_; }

 private:
  std::uint32_t divisor_ = 1;
  int shift_ = 32;
  std::uint64_t multiplier_ = std::uint64_t{1} << 32;
};

}  // namespace ndx
