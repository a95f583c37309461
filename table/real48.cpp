#include "table/real48.h"

#include <array>
#include <charconv>
#include <cmath>

namespace table {
namespace {

constexpr int kBias = 129;
constexpr int kFractionBits = 39;
constexpr std::uint64_t kFractionLimit = std::uint64_t{1} << kFractionBits;
constexpr std::uint8_t kSignBit = 0x80;

Real48 Compose(bool negative, int exponent, std::uint64_t fraction) {
  Real48 real{};
  real[0] = static_cast<std::uint8_t>(exponent);
  for (int i = 1; i <= 5; ++i) {
    real[i] = static_cast<std::uint8_t>(fraction & 0xFF);
    fraction >>= 8;
  }
  if (negative) real[5] |= kSignBit;
  return real;
}

}  // namespace

double Real48ToDouble(const Real48& real) {
  if (real[0] == 0) return 0.0;
  std::uint64_t fraction = real[5] & ~kSignBit;
  for (int i = 4; i >= 1; --i) fraction = (fraction << 8) | real[i];
  const double magnitude =
      std::ldexp(static_cast<double>(kFractionLimit + fraction), real[0] - kBias - kFractionBits);
  return (real[5] & kSignBit) != 0 ? -magnitude : magnitude;
}

double Real48ToDecimal(const Real48& real) {
  const double exact = Real48ToDouble(real);
  if (exact == 0.0) return exact;
  // Beyond the largest 6-byte value everything is held at it: a candidate
  // out there is no decimal of it.
  const Real48 largest = Compose(std::signbit(exact), 255, kFractionLimit - 1);
  // 40 significant bits need at most 13 decimal digits.
  constexpr int kMostDigits = 17;
  for (int digits = 1; digits < kMostDigits; ++digits) {
    std::array<char, 32> text;
    const auto written = std::to_chars(text.data(), text.data() + text.size(), exact,
                                       std::chars_format::scientific, digits - 1);
    double candidate = 0;
    std::from_chars(text.data(), written.ptr, candidate);
    const bool held = real == largest && std::fabs(candidate) > std::fabs(exact);
    if (!held && DoubleToReal48(candidate) == real) return candidate;
  }
  return exact;
}

Real48 DoubleToReal48(double value) {
  if (value == 0.0 || std::isnan(value)) return Real48{};
  const bool negative = std::signbit(value);
  if (std::isinf(value)) return Compose(negative, 255, kFractionLimit - 1);
  int binary_exponent = 0;
  // value = m * 2^binary_exponent with 0.5 <= m < 1, i.e. 2m * 2^(e - 1).
  const double m = std::frexp(std::fabs(value), &binary_exponent);
  int exponent = binary_exponent - 1 + kBias;
  // 2m - 1 scaled by 2^39 is exact in a double; only the rounding to an
  // integer loses bits (current rounding mode: to nearest, ties to even).
  auto fraction =
      static_cast<std::uint64_t>(std::nearbyint(std::ldexp(2.0 * m - 1.0, kFractionBits)));
  if (fraction == kFractionLimit) {
    fraction = 0;
    ++exponent;
  }
  if (exponent < 1) return Real48{};
  if (exponent > 255) return Compose(negative, 255, kFractionLimit - 1);
  return Compose(negative, exponent, fraction);
}

}  // namespace table
