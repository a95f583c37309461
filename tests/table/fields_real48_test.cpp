#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "table/real48.h"

namespace {

using table::DoubleToReal48;
using table::Real48;
using table::Real48ToDouble;

TEST(Real48Test, KnownBytes) {
  struct Case {
    double value;
    Real48 bytes;
  };
  const Case cases[] = {
      {0.0, {0, 0, 0, 0, 0, 0}},         {1.0, {0x81, 0, 0, 0, 0, 0}},
      {-1.0, {0x81, 0, 0, 0, 0, 0x80}},  {2.0, {0x82, 0, 0, 0, 0, 0}},
      {0.5, {0x80, 0, 0, 0, 0, 0}},      {3.0, {0x82, 0, 0, 0, 0, 0x40}},
      {-12.5, {0x84, 0, 0, 0, 0, 0xC8}}, {10.0, {0x84, 0, 0, 0, 0, 0x20}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DoubleToReal48(c.value), c.bytes) << c.value;
    EXPECT_EQ(Real48ToDouble(c.bytes), c.value) << c.value;
  }
}

TEST(Real48Test, RoundTripsKeepTwelveDigits) {
  const double values[] = {0.1,  -0.1,        123.45, -98765.4321, 1e-30,   1e30,
                           1e38, -3.14159265, 0.01,   99999999.99, 1.5e-38, 42.0};
  for (double v : values) {
    const double back = Real48ToDouble(DoubleToReal48(v));
    EXPECT_NEAR(back, v, std::fabs(v) * 2e-12) << v;
  }
}

// The decimal of a 6-byte value is the shortest that gives it back: the
// digits that were typed, not the binary neighbour the value holds.
TEST(Real48Test, DecimalIsTheShortestThatGivesTheValueBack) {
  const double values[] = {2.675, 1.005, 3.35, -0.1,  123.45, 99999999.99,
                           1e-30, 1e38,  42.0, 0.125, 0.0,    -98765.4321};
  for (double v : values) EXPECT_EQ(table::Real48ToDecimal(DoubleToReal48(v)), v) << v;
  const Real48 largest = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F};
  const double decimal = table::Real48ToDecimal(largest);
  EXPECT_EQ(DoubleToReal48(decimal), largest);
  EXPECT_LE(decimal, Real48ToDouble(largest));
  EXPECT_NEAR(decimal, Real48ToDouble(largest), Real48ToDouble(largest) * 1e-12);
}

TEST(Real48Test, EverySixByteValueSurvivesTheDouble) {
  // The fraction has 39 bits, a double 52: the way back is exact.
  const Real48 samples[] = {{0x81, 0x01, 0, 0, 0, 0},
                            {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F},
                            {0x01, 0x00, 0, 0, 0, 0x80},
                            {0x90, 0x12, 0x34, 0x56, 0x78, 0x1A}};
  for (const Real48& r : samples) EXPECT_EQ(DoubleToReal48(Real48ToDouble(r)), r);
}

TEST(Real48Test, RoundsToNearest) {
  // 1 + 2^-40 lies halfway between two 6-byte values: ties go to even.
  EXPECT_EQ(DoubleToReal48(1.0 + std::ldexp(1.0, -40)), DoubleToReal48(1.0));
  // 1 + 3 * 2^-41 rounds up to 1 + 2^-39.
  EXPECT_EQ(DoubleToReal48(1.0 + 3 * std::ldexp(1.0, -41)), (Real48{0x81, 0x01, 0, 0, 0, 0}));
  // All fraction bits set and rounding up carries into the exponent.
  EXPECT_EQ(DoubleToReal48(2.0 - std::ldexp(1.0, -45)), DoubleToReal48(2.0));
}

TEST(Real48Test, OutOfRangeValues) {
  const Real48 largest = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F};
  EXPECT_EQ(DoubleToReal48(1e300), largest);
  EXPECT_EQ(DoubleToReal48(std::numeric_limits<double>::infinity()), largest);
  EXPECT_EQ(DoubleToReal48(-1e300)[5], 0xFF);
  EXPECT_EQ(DoubleToReal48(1e-300), Real48{});
  EXPECT_EQ(DoubleToReal48(std::nan("")), Real48{});
  EXPECT_EQ(DoubleToReal48(-0.0), Real48{});
  EXPECT_EQ(Real48ToDouble(DoubleToReal48(std::ldexp(1.0, -128))), std::ldexp(1.0, -128));
}

TEST(Real48Test, ZeroExponentIsZeroWhateverTheFraction) {
  EXPECT_EQ(Real48ToDouble({0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}), 0.0);
}

}  // namespace
