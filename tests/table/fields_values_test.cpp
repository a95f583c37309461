/*
 * Pins how the raw bytes of table fields turn into dates, numbers and logicals, and how values are
 * written back. Date tests go from eight stored bytes to styled text and back, in a fixture
 * because the style is global state. Number tests read padded or damaged text as both real and
 * integer, then write values into a fixed width. Most cases are table rows of input beside
 * expected output.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/memory_platform.h"
#include "support/country.h"
#include "support/dates.h"
#include "table/field_values.h"

namespace {

// Date style and four-digit years are program-wide; each test sets them
// and puts them back.
class DateStyleTest : public ::testing::Test {
 protected:
  // gtest builds a new fixture object for each test, so this reset also runs after a test that
  // failed, and no style leaks into the next one.
  ~DateStyleTest() override {
    support::DateStyle = 0;
    support::FourDigitYears = false;
  }
  void Style(int style, bool four_digits) {
    support::DateStyle = static_cast<std::uint8_t>(style);
    support::FourDigitYears = four_digits;
  }
  platform::MemoryPlatform platform_;  // today is in 2024
  // Holds on to platform_, so it must stay declared after it: members are destroyed in reverse
  // order.
  platform::ScopedPlatform scoped_{platform_};
};

struct DateCase {
  int style;
  bool four_digits;
  const char* text;   // for the stored 19881224
  const char* empty;  // for stored blanks
};

// Styles 4, 5 and 6 share one form, and 9 falls back to that of style 0. The empty text is as wide
// as a full date, so in style 1 the four year blanks come first.
const DateCase kDateCases[] = {
    {0, false, "12/24/88", "  /  /  "}, {0, true, "12/24/1988", "  /  /    "},
    {1, false, "88.12.24", "  .  .  "}, {1, true, "1988.12.24", "    .  .  "},
    {2, false, "24/12/88", "  /  /  "}, {2, true, "24/12/1988", "  /  /    "},
    {3, false, "24-12-88", "  -  -  "}, {3, true, "24-12-1988", "  -  -    "},
    {4, false, "24.12.88", "  .  .  "}, {5, true, "24.12.1988", "  .  .    "},
    {6, false, "24.12.88", "  .  .  "}, {9, false, "12/24/88", "  /  /  "},
};

TEST_F(DateStyleTest, StoredDateToTextAndBack) {
  for (const DateCase& c : kDateCases) {
    Style(c.style, c.four_digits);
    SCOPED_TRACE(c.text);
    EXPECT_EQ(table::DateTextFromStored("19881224"), c.text);
    EXPECT_EQ(table::DateTextFromStored("        "), c.empty);
    EXPECT_EQ(table::EmptyDateText(), c.empty);
    // Two digits lose the century: 1988 goes out as 88 and comes back as 2088, with the platform's
    // date in 2024.
    EXPECT_EQ(table::StoredFromDateText(c.text), c.four_digits ? "19881224" : "20881224");
    EXPECT_EQ(table::StoredFromDateText(c.empty), "        ");
  }
}

// Emptiness must not depend on the current style: style 5 uses points and two digits here, yet
// slashes, dashes and the ten-character forms count too.
TEST_F(DateStyleTest, EveryEmptyFormIsTheEmptyDate) {
  Style(5, false);
  for (const char* text : {"", "        ", "          ", "  /  /  ", "  -  -  ", "  .  .  ",
                           "  /  /    ", "  -  -    ", "  .  .    "}) {
    EXPECT_EQ(table::StoredFromDateText(text), "        ") << '"' << text << '"';
  }
}

// Zeros, NULs, letters and wrong lengths must not leak into the text. "1988-1-2" has the right
// length, but dashes where digits belong.
TEST_F(DateStyleTest, ForeignDateBytesReadAsTheEmptyDate) {
  Style(5, true);
  for (const std::string& stored :
       {std::string("00000000"), std::string(8, '\0'), std::string("1988-1-2"),
        std::string("1988122"), std::string("ABCDEFGH"), std::string()}) {
    EXPECT_EQ(table::DateTextFromStored(stored), "  .  .    ");
  }
}

TEST_F(DateStyleTest, ShortOrGarbledTextNeverReadsPastIt) {
  Style(0, true);
  // The parts are cut by position: no year gives four blanks, then month "12", then day "2" padded
  // with a blank. Below, text after the tenth character is ignored.
  EXPECT_EQ(table::StoredFromDateText("12/2"), "    122 ");
  EXPECT_EQ(table::StoredFromDateText("12/24/1988 and more"), "19881224");
}

TEST(NumberFieldTest, ReadingForeignNumbers) {
  struct Case {
    std::string bytes;
    double real;
    std::int32_t integer;
  };
  // The integer reading takes whole numbers in 32-bit range only: "2147483648" is a valid real but
  // integer 0, and so is "5." because of its point. NULs pad like blanks at the ends but spoil the
  // number in the middle. Literals are split after \0 because "\012" would be one octal escape.
  const Case cases[] = {
      {"   12.50", 12.5, 0},
      {"     -42", -42, -42},
      {"  +7", 7, 7},
      {"12      ", 12, 12},
      {"********", 0, 0},
      {"        ", 0, 0},
      {std::string(6, '\0'), 0, 0},
      {std::string("\0\0"
                   "12",
                   4),
       12, 12},
      {"     .", 0, 0},
      {"  1.5E3", 1500, 0},
      {"  1.5", 1.5, 0},
      {"  2e-1", 0.2, 0},
      {" 1 2", 0, 0},
      {"1.2.3", 0, 0},
      {"  inf", 0, 0},
      {"  nan", 0, 0},
      {"0x10", 0, 0},
      {"1e999", 0, 0},
      {"99999999999", 99999999999.0, 0},
      {"-2147483648", -2147483648.0, INT32_MIN},
      {"     .5", 0.5, 0},
      {"  5.", 5, 0},
      {"1e", 0, 0},
      {"-0", 0, 0},
      {"-", 0, 0},
      {"+-5", 0, 0},
      {std::string("12\0"
                   "3",
                   4),
       0, 0},
      {std::string("\0 42 \0", 6), 42, 42},
      {"123456789", 123456789, 123456789},
      {"-1234567890", -1234567890, -1234567890},
      {"2147483648", 2147483648.0, 0},
      {"2147483647", 2147483647.0, INT32_MAX},
      {"-2147483649", -2147483649.0, 0},
      {"000000000000042", 42, 42},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_DOUBLE_EQ(table::RealFromField(c.bytes), c.real);
    EXPECT_EQ(table::IntegerFromField(c.bytes), c.integer);
  }
}

// A number is written with all its decimals or as asterisks, never with
// fewer decimals; it is rounded half away from zero on the digits of its
// shortest decimal form.
TEST(NumberFieldTest, WritingNumbers) {
  struct Case {
    double value;
    int length, decimals;
    const char* stored;
  };
  // The length covers sign, point and decimals: 99.999 rounds to 100.00, six characters, and so
  // fills a width of 5 with asterisks. 2.675 is slightly less in binary, yet must give 2.68. A
  // negative value that rounds to zero loses its sign.
  const Case cases[] = {
      {12.5, 8, 2, "   12.50"},
      {-0.004, 6, 2, "  0.00"},
      {-1.006, 6, 2, " -1.01"},
      {3.25, 5, 1, "  3.3"},
      {-3.25, 5, 1, " -3.3"},
      {3.35, 5, 1, "  3.4"},
      {2.675, 5, 2, " 2.68"},
      {1.005, 5, 2, " 1.01"},
      {0.5, 3, 0, "  1"},
      {2.5, 3, 0, "  3"},
      {-2.5, 3, 0, " -3"},
      {0.049, 4, 1, " 0.0"},
      {0.05, 4, 1, " 0.1"},
      {0.0005, 6, 3, " 0.001"},
      {0.0004, 6, 3, " 0.000"},
      {9.96, 4, 1, "10.0"},
      {1e-300, 4, 2, "0.00"},
      {123.45, 5, 2, "*****"},
      {99.999, 5, 2, "*****"},
      {1234.5, 5, 1, "*****"},
      {12345.6, 6, 2, "******"},
      {99999999, 8, 2, "********"},
      {1234.567, 6, 3, "******"},
      {1234567.0, 6, 2, "******"},
      {1e300, 10, 2, "**********"},
      {-0.4, 3, 2, "***"},
      {0, 3, 2, "***"},
      {0, 4, 2, "0.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(table::NumberFieldText(c.value, c.length, c.decimals), c.stored);
  }
  EXPECT_EQ(table::IntegerFieldText(123456, 5), "*****");
  EXPECT_EQ(table::IntegerFieldText(-1234, 5), "-1234");
  EXPECT_EQ(table::IntegerFieldText(7, 3), "  7");
}

TEST(NumberFieldTest, DecimalPointIsAlwaysAPoint) {
  // The separator is global, so it is saved and put back. The checks are EXPECTs, which carry on
  // after a failure and so reach the last line; an ASSERT would return before it.
  const char saved = support::DecimalPoint;
  support::DecimalPoint = ',';
  EXPECT_EQ(table::NumberFieldText(3.25, 5, 2), " 3.25");
  EXPECT_DOUBLE_EQ(table::RealFromField(" 3.25"), 3.25);
  EXPECT_DOUBLE_EQ(table::RealFromField(" 3,25"), 0.0);
  support::DecimalPoint = saved;
}

TEST(LogicalFieldTest, OnlyTheFourTrueLettersOfAllBytes) {
  // An int counter, because a char could not reach 256 and the loop would not end.
  for (int b = 0; b < 256; ++b) {
    const char c = static_cast<char>(b);
    const bool expected = c == 'T' || c == 't' || c == 'Y' || c == 'y';
    EXPECT_EQ(table::LogicalFromField(c), expected) << b;
  }
}

}  // namespace
