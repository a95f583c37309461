// The 6-byte floating-point form of the typed record ("real"): byte 0 the
// exponent biased by 129 (0 means the value 0), bytes 1-5 a 39-bit
// fraction with an implied leading 1, least significant byte first, and
// the sign in bit 7 of byte 5.
//   value = (-1)^sign * 2^(exponent - 129) * (1 + fraction / 2^39)
#pragma once

#include <array>
#include <cstdint>

namespace table {

using Real48 = std::array<std::uint8_t, 6>;

// Every 6-byte value is exactly representable as a double.
double Real48ToDouble(const Real48& real);
// The number the 6-byte value stands for: the double of the shortest
// decimal that rounds to the same 6-byte value (2.675, not its binary
// neighbour 2.67500000000018...). Numbers are written to fields from this,
// so that rounding them sees the digits the user typed.
double Real48ToDecimal(const Real48& real);
// Rounds to the nearest 6-byte value (ties to even). Magnitudes below the
// smallest 6-byte value (2^-128) become 0, larger ones than the largest
// are held at the largest; a NaN becomes 0.
Real48 DoubleToReal48(double value);

}  // namespace table
