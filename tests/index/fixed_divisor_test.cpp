/*
 * Checks ndx::FixedDivisor against plain / and % for numbers from 0 to 2^31 - 1, with divisors
 * that include 1, powers of two and their neighbours.
 */
#include "index/fixed_divisor.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

namespace {

TEST(FixedDivisorTest, QuotientAndRemainderAsDivisionForEveryDivisorShape) {
  std::mt19937 random(31);
  const std::uint32_t largest = (std::uint32_t{1} << 31) - 1;
  for (std::uint32_t divisor : {1u, 2u, 3u, 7u, 8u, 9u, 454u, 910u, 1023u, 1024u, 1025u, 8190u,
                                65520u, 65535u, 65536u, 1000003u, largest}) {
    const ndx::FixedDivisor fixed(divisor);
    auto check = [&](std::uint32_t n) {
      ASSERT_EQ(fixed.Quotient(n), n / divisor) << n << " / " << divisor;
      ASSERT_EQ(fixed.Remainder(n), n % divisor) << n << " % " << divisor;
    };
    for (std::uint32_t n : {0u, 1u, divisor - 1, divisor, divisor + 1, largest - 1, largest}) {
      check(n);
    }
    // Around multiples of the divisor, where a quotient rounded wrongly
    // would show.
    for (int i = 0; i < 2000; ++i) {
      // Rounds down to a multiple: for divisor 454, 1000 becomes 908.
      const std::uint32_t multiple = (random() & largest) / divisor * divisor;
      check(multiple);
      // Skipped for 0, where the unsigned subtraction would wrap out of range.
      if (multiple > 0) check(multiple - 1);
      check(random() & largest);
    }
  }
}

}  // namespace
