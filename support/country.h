// Country-dependent settings: date style and number separators.
#pragma once

#include <cstdint>

namespace support {

inline std::uint8_t CountryDateStyle = 0;
inline std::uint8_t DateStyle = 0;
inline char DecimalPoint = '.';
inline char ThousandsSeparator = ',';

// Country code from DOS (the platform) or the COUNTRY variable, mapped to
// the date style and separators.
void DetectCountry();

}  // namespace support
