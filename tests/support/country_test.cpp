/*
 * Checks how DetectCountry picks the date style and number separators. Each case sets the COUNTRY
 * variable and the DOS country code, runs the detection and reads the settings from the support
 * module.
 */
#include <optional>

#include "support_fixture.h"

namespace support_test {
namespace {

using CountryTest = SupportTest;

// A number in the variable wins over DOS: "049" gives style 5 though DOS says 1. Blanks are
// skipped and text after the comma is ignored. "abc" gives style 0 and does not fall back to DOS
// code 49.
TEST_F(CountryTest, CountryVariableOrDosCodeChoosesStyleAndSeparators) {
  const struct {
    std::optional<const char*> variable;
    int dos_country;
    int style;
    char decimal_point;
  } cases[] = {
      {"049", 1, 5, ','},         {"1", 49, 0, '.'},
      {std::nullopt, 49, 5, ','}, {std::nullopt, 1, 0, '.'},
      {std::nullopt, 33, 4, ','}, {std::nullopt, 34, 6, ','},
      {std::nullopt, 39, 3, ','}, {std::nullopt, 44, 2, '.'},
      {std::nullopt, -1, 0, '.'}, {"abc", 49, 0, '.'},
      {"0 4 9", 1, 5, ','},       {"049,437,C:\\DOS\\COUNTRY.SYS", 1, 5, ','},
      {"  44", 49, 2, '.'},       {"4900", 1, 0, '.'},
      {"000", 49, 0, '.'},        {"", 33, 4, ','},
  };
  for (const auto& c : cases) {
    // Removes the value of the case before, which an unset case would otherwise still see.
    platform_.memory_environment().variables.clear();
    if (c.variable) platform_.memory_environment().variables["COUNTRY"] = *c.variable;
    platform_.memory_environment().country = c.dos_country;
    support::DetectCountry();
    const char* shown = c.variable.value_or("(unset)");
    EXPECT_EQ(support::CountryDateStyle, c.style) << shown << " / " << c.dos_country;
    EXPECT_EQ(support::DateStyle, c.style) << shown;
    EXPECT_EQ(support::DecimalPoint, c.decimal_point) << shown;
    EXPECT_EQ(support::ThousandsSeparator, c.decimal_point == ',' ? '.' : ',') << shown;
  }
}

}  // namespace
}  // namespace support_test
