/*
 * Checks the conversions between the text of fields and numbers in both directions, and the clock
 * in seconds derived from the BIOS ticks. The parsing tests walk through tables and set
 * support::DecimalPoint for each row, because the parsers take the separator from that global and
 * not from an argument. The output test switches to country style 5 halfway, so its lines depend
 * on their order.
 */
#include <string>
#include <vector>

#include "forms_fixture.h"

namespace forms_test {
namespace {

using NumbersTest = FormsTest;

struct IntCase {
  char decimal_point;
  std::string text;
  int value;
};

// The separator that is not the decimal point is skipped as grouping, so "1.234" gives 1234 under
// a decimal comma. Results are held to 16 bits: 40000 becomes 32767.
TEST_F(NumbersTest, TextToInt) {
  const std::vector<IntCase> cases = {
      {',', "  + 1.234", 1234},
      {'.', "  +1,234", 1234},
      {'.', "40000", 32767},
      {'.', "-40000", -32768},
      {'.', "12 34", 12},
      {'.', "", 0},
      {'.', "$42", 42},
      {'.', "-17", -17},
      {'.', "12abc", 12},
      {'.', "abc", 0},
      {'.', "99999999999999999999", 32767},
      {'.', "1.5", 1},
      {',', "1,5", 1},
      {'.', "1-2", 0},
  };
  for (const IntCase& c : cases) {
    support::DecimalPoint = c.decimal_point;
    EXPECT_EQ(forms::TextToInt(c.text), c.value) << "'" << c.text << "'";
  }
}

struct RealCase {
  char decimal_point;
  std::string text;
  double value;
};

// A second decimal point spoils the whole text ("1.2.3" gives 0), while a blank or a trailing sign
// only ends the number.
TEST_F(NumbersTest, TextToReal) {
  const std::vector<RealCase> cases = {
      {'.', "3.25", 3.25},      {',', "3,25", 3.25},     {',', "1.234,5", 1234.5},
      {'.', "1,234.5", 1234.5}, {'.', "  $ 12.5", 12.5}, {'.', "-.5", -0.5},
      {'.', "- -2.5", -2.5},    {'.', "-", 0},           {'.', ".75", 0.75},
      {'.', "7.", 7},           {'.', "12 34", 12},      {'.', "", 0},
      {'.', "1.2.3", 0},        {',', "-,5", -0.5},      {'.', "+4", 4},
      {'.', "5-", 5},
  };
  for (const RealCase& c : cases) {
    support::DecimalPoint = c.decimal_point;
    EXPECT_DOUBLE_EQ(forms::TextToReal(c.text), c.value) << "'" << c.text << "'";
  }
}

TEST_F(NumbersTest, TextToLongIsLimitedAndTruncated) {
  EXPECT_EQ(forms::TextToLong("123456.9"), 123456);
  EXPECT_EQ(forms::TextToLong("-2.9"), -2);
  EXPECT_EQ(forms::TextToLong("99999999999"), 2147483647);
  EXPECT_EQ(forms::TextToLong("-99999999999"), -2147483647 - 1);
}

TEST_F(NumbersTest, NumbersToText) {
  EXPECT_EQ(forms::IntToText(42, 5), "   42");
  EXPECT_EQ(forms::IntToText(-123456, 3), "-123456");
  EXPECT_EQ(forms::RealToText(3.14159, 8, 2), "    3.14");
  forms::SetCountry(5);
  EXPECT_EQ(forms::RealToText(-2.5, 0, 1), "-2,5");
  EXPECT_EQ(forms::RealToText(7, 3, 0), "  7");
}

TEST_F(NumbersTest, SecondsSinceMidnightFromTheTickCount) {
  platform_.timer().SetBiosTicks(1821);
  EXPECT_EQ(forms::SecondsSinceMidnight(), 100);
  platform_.timer().SetBiosTicks(1820);
  EXPECT_EQ(forms::SecondsSinceMidnight(), 99);
}

}  // namespace
}  // namespace forms_test
