/*
 * Derives the date style and the number separators from a country number. A COUNTRY variable that
 * is not empty overrides the platform's code, even when its value is no number and yields 0.
 */
#include "support/country.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace support {

namespace {

// The number the COUNTRY variable names: blanks removed, at most three
// characters, leading zeros dropped ("049" is 49). Not a number: 0.
int CountryFromVariable(const std::string& value) {
  constexpr std::string_view kPrefix = "COUNTRY=";
  std::string text = std::string(kPrefix) + value;
  std::erase(text, ' ');
  // "049,850" is cut to "049", loses its leading zero below and gives 49.
  std::string_view code = std::string_view(text).substr(kPrefix.size(), 3);
  // For a code of zeros alone the search finds nothing; the minimum then removes the whole text,
  // and the result is 0.
  code.remove_prefix(std::min(code.find_first_not_of("0 "), code.size()));
  if (code.empty()) return 0;
  int number = 0;
  for (const char c : code) {
    if (c < '0' || c > '9') return 0;
    number = number * 10 + (c - '0');
  }
  return number;
}

std::uint8_t StyleForCountry(int country) {
  switch (country) {
    case 33:  // France
      return 4;
    case 34:  // Spain
      return 6;
    case 39:  // Italy
      return 3;
    case 44:  // United Kingdom
      return 2;
    case 49:  // Germany
      return 5;
    default:
      return 0;
  }
}

}  // namespace

void DetectCountry() {
  platform::Environment& environment = platform::Current().environment();
  int country = std::max(environment.CountryCode(), 0);
  const std::string variable = environment.Get("COUNTRY");
  if (!variable.empty()) country = CountryFromVariable(variable);

  CountryDateStyle = StyleForCountry(country);
  DateStyle = CountryDateStyle;
  // Styles 3 to 6 belong to Italy, France, Germany and Spain, which get the decimal comma; style 2
  // keeps the point.
  const bool comma = DateStyle >= 3;
  DecimalPoint = comma ? ',' : '.';
  ThousandsSeparator = comma ? '.' : ',';
}

}  // namespace support
