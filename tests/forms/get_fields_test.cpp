/*
 * Checks how SayGet turns a variable's address, type and width into a field, and how PICTURE and
 * SetRange then change the field added last. Fields collect in a list for the current level until
 * ClearGets empties it, so the tables clear it before each case. Further cases cover the heap
 * charged for fields and level tables, the limits on fields and nesting, and the hooks shared with
 * the table engine. Refusals are read from ErrorResult and ErrorContext or from the screen.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "gets_fixture.h"
#include "platform/cp437.h"
#include "table/engine_hooks.h"
#include "table/real48.h"

namespace forms_test {
namespace {

using forms::GetType;

class GetFieldsTest : public GetsTest {};

// What SayGet gives each type and width: the field's width, template and
// range.
struct LayoutCase {
  // The first five members are the input, the rest what the field must hold; width 0 asks for the
  // type's own width.
  GetType type;
  int width;
  int decimals;
  int style;
  // Decides between 8 and 10 columns for a date of width 0.
  bool four_digit_years;
  int expected_width;
  std::string templ;
  // When false, low and high stay empty.
  bool range_on;
  std::string low, high;
};

// A range is the span the width can show, cut to the type's limits. An integer of width 5 has one
// place for the sign, so low is -9999, while 99999 is cut to 32767. At width 4 every value that
// fits is a valid integer, and no range is set. Bytes of width 2 and words of width 3 still get
// one, starting at 0.
TEST_F(GetFieldsTest, TypesAndWidthCodesGetTheirTemplatesAndRanges) {
  const std::vector<LayoutCase> cases = {
      {forms::kGetLogical, 1, 0, 0, false, 1, "", false, "", ""},
      {forms::kGetByte, 1, 0, 0, false, 1, "", false, "", ""},
      {forms::kGetByte, 2, 0, 0, false, 2, "", true, "0", "99"},
      {forms::kGetByte, 0, 0, 0, false, 3, "", true, "0", "255"},
      {forms::kGetChar, 1, 0, 0, false, 1, "", false, "", ""},
      {forms::kGetDate, 0, 0, 0, false, 8, "99/99/99", false, "", ""},
      {forms::kGetDate, 0, 0, 1, true, 10, "9999.99.99", false, "", ""},
      {forms::kGetDate, 0, 0, 3, false, 8, "99-99-99", false, "", ""},
      {forms::kGetDate, 10, 0, 5, true, 10, "99.99.9999", false, "", ""},
      {forms::kGetTime, 5, 0, 0, false, 5, "99:99", false, "", ""},
      {forms::kGetTime, 0, 0, 0, false, 8, "99:99:99", false, "", ""},
      {forms::kGetReal, 8, 2, 5, false, 8, "#####,##", false, "", ""},
      {forms::kGetReal, 4, 0, 0, false, 4, "####", false, "", ""},
      {forms::kGetWord, 0, 0, 0, false, 5, "", true, "0", "65535"},
      {forms::kGetWord, 3, 0, 0, false, 3, "", true, "0", "999"},
      {forms::kGetInteger, 0, 0, 0, false, 6, "", true, "-32768", "32767"},
      {forms::kGetInteger, 5, 0, 0, false, 5, "", true, "-9999", "32767"},
      {forms::kGetInteger, 4, 0, 0, false, 4, "", false, "", ""},
      {forms::kGetShortInt, 0, 0, 0, false, 3, "", true, "-99", "127"},
      {forms::kGetShortInt, 4, 0, 0, false, 4, "", true, "-128", "127"},
      {forms::kGetShortInt, 2, 0, 0, false, 2, "", false, "", ""},
      {forms::kGetLongInt, 0, 0, 0, false, 11, "", true, "-2147483648", "2147483647"},
      {forms::kGetLongInt, 10, 0, 0, false, 10, "", true, "-999999999", "2147483647"},
      {forms::kGetLongInt, 9, 0, 0, false, 9, "", false, "", ""},
  };
  // SayGet takes a bare address and reads it by type, so one zeroed buffer serves every row.
  std::array<std::uint8_t, 16> variable{};
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << int{c.type} << " width " << c.width);
    // Country and year style must be set before SayGet, which builds the date template and the
    // decimal point from them.
    forms::SetCountry(c.style);
    support::FourDigitYears = c.four_digit_years;
    forms::ClearGets();
    forms::SayGet(1, 1, "", variable.data(), c.type, c.width, c.decimals);
    const forms::GetRecord* get = forms::LastGet();
    // LastGet gives null while the level has no field, so stop before reading through it.
    ASSERT_NE(get, nullptr);
    EXPECT_EQ(get->width, c.expected_width);
    EXPECT_EQ(get->picture, c.templ);
    EXPECT_EQ(get->range_on, c.range_on);
    EXPECT_EQ(get->low, c.low);
    EXPECT_EQ(get->high, c.high);
  }
}

// The length counted is that of the text now in the variable, 4 for "abcd".
TEST_F(GetFieldsTest, TextOfWidthZeroTakesTheVariablesLength) {
  TextVar text("abcd");
  forms::SayGet(1, 1, "", text.ptr(), forms::kGetText, 0, 0);
  EXPECT_EQ(forms::LastGet()->width, 4);
}

TEST_F(GetFieldsTest, SayGetWritesPromptAndFieldAndPlacesTheCursor) {
  TextVar text("abc");
  forms::SayColor = 0x07;
  forms::GetColor = 0x70;
  // The prompt's 6 characters fill columns 10 to 15, so the field of width 5 covers 16 to 20.
  forms::SayGet(10, 3, "Name: ", text.ptr(), forms::kGetText, 5, 0);
  EXPECT_EQ(Text(3, 10, 20), "Name: abc  ");
  EXPECT_EQ(Attrs(3, 10, 10), "07");
  EXPECT_EQ(Attrs(3, 16, 20), "7070707070");
  EXPECT_EQ(Cursor(), (std::pair<int, int>{22, 3}));  // last column + 2
  EXPECT_EQ(forms::LastGet()->field_column, 16);
  EXPECT_EQ(forms::LastGet()->last_column, 20);
}

TEST_F(GetFieldsTest, CoordModeAndDelimitersPlaceTheField) {
  TextVar text("ab");
  // In this mode the first two arguments are row and column from 0, not column and row from 1.
  forms::SetCoordMode(1);
  forms::SetGetDelimiters("[", "]");
  forms::SayGet(2, 4, "X", text.ptr(), forms::kGetText, 3, 0);
  // (row 2, column 4) 0-based is row 3, column 5; the field starts behind
  // the prompt and the left delimiter.
  EXPECT_EQ(Text(3, 5, 10), "X[ab ]");
  EXPECT_EQ(forms::LastGet()->field_column, 7);
  forms::SetCoordMode(0);
}

TEST_F(GetFieldsTest, NumbersShowRightAlignedWithTheCountrysDecimalPoint) {
  forms::SetCountry(5);
  std::int16_t integer = -42;
  std::int32_t wide = 123456;
  table::Real48 zero = table::DoubleToReal48(0);
  table::Real48 shown = table::DoubleToReal48(3.5);
  std::uint8_t flag = 1;
  forms::SayGet(1, 1, "", &integer, forms::kGetInteger, 6, 0);
  forms::SayGet(1, 2, "", &wide, forms::kGetLongInt, 3, 0);
  forms::SayGet(1, 3, "", shown.data(), forms::kGetReal, 6, 2);
  forms::SayGet(1, 4, "", zero.data(), forms::kGetReal, 4, 0);
  // The field is already on the screen when @Z arrives, so PICTURE has to write it again for the
  // zero to become blank.
  forms::PICTURE("@Z");
  forms::SayGet(1, 5, "", &flag, forms::kGetLogical, 1, 0);
  EXPECT_EQ(Text(1, 1, 6), "   -42");
  EXPECT_EQ(Text(2, 1, 3), "***");  // does not fit
  EXPECT_EQ(Text(3, 1, 6), "  3,50");
  EXPECT_EQ(Text(4, 1, 4), "    ");
  EXPECT_EQ(Text(5, 1, 1), "J");
}

// A picture is an optional @ with a function letter, then a space and a template. @! and @A alone
// fill the template to the field's width, here 12, while @K leaves it empty. Without @ the whole
// string is the template and the function is kNoFunction.
TEST_F(GetFieldsTest, PictureSettingsOfTheLastField) {
  TextVar text("");
  std::uint8_t time[9] = {};
  const std::vector<std::pair<std::string, std::string>> pictures = {
      {"@!", "!!!!!!!!!!!!"},  // every position upper case
      {"@A", "AAAAAAAAAAAA"}, {"@K", ""}, {"@! XX-X", "XX-X"}, {"999-99", "999-99"},
  };
  for (const auto& [picture, templ] : pictures) {
    SCOPED_TRACE(picture);
    forms::ClearGets();
    forms::SayGet(1, 1, "", text.ptr(), forms::kGetText, 12, 0);
    forms::PICTURE(picture);
    EXPECT_EQ(forms::LastGet()->picture, templ);
    EXPECT_EQ(forms::LastGet()->function, picture[0] == '@' ? picture[1] : forms::kNoFunction);
  }
  forms::SayGet(1, 2, "", text.ptr(), forms::kGetText, 6, 0);
  // R is kept in a flag of its own.
  forms::PICTURE("@R 99/99");
  EXPECT_TRUE(forms::LastGet()->r_function);
  forms::SayGet(1, 3, "", time, forms::kGetTime, 5, 0);
  // On a time field H only switches to twelve hours; it does not replace the template.
  forms::PICTURE("H");
  EXPECT_TRUE(forms::LastGet()->twelve_hour);
  EXPECT_EQ(forms::LastGet()->picture, "99:99");  // kept
}

// Both calls work on the last field; with none they return without an error.
TEST_F(GetFieldsTest, PictureBeforeAnyFieldDoesNothing) {
  forms::PICTURE("@!");
  forms::SetRange("1", "2");
  EXPECT_EQ(forms::LastGet(), nullptr);
  EXPECT_EQ(support::ErrorResult, 0);
}

// Bounds are kept as text. Whole-number types are clamped, so a byte's 300 becomes 255; the long
// integer bounds show that values beyond 32 bits must be compared correctly. A real is not
// clamped, but its bound is cut to 14 characters: the 16 digits lose their last two.
TEST_F(GetFieldsTest, SetRangeClampsToTheTypesLimitsWithoutSeparators) {
  struct Case {
    GetType type;
    std::string low, high, expected_low, expected_high;
  };
  const std::vector<Case> cases = {
      {forms::kGetByte, "-5", "300", "0", "255"},
      {forms::kGetWord, "-1", "70000", "0", "65535"},
      {forms::kGetInteger, "-40000", "40000", "-32768", "32767"},
      {forms::kGetShortInt, "-200", "200", "-128", "127"},
      {forms::kGetLongInt, "-9999999999", "9999999999", "-2147483648", "2147483647"},
      {forms::kGetReal, "-9999999999", "9999999999", "-9999999999", "9999999999"},
      {forms::kGetReal, "1", "0123456789012345", "1", "01234567890123"},
  };
  forms::SetCountry(5);  // decimal comma: separators would cut the bounds
  std::array<std::uint8_t, 8> variable{};
  for (const Case& c : cases) {
    forms::ClearGets();
    forms::SayGet(1, 1, "", variable.data(), c.type, 0, 0);
    forms::SetRange(c.low, c.high);
    EXPECT_TRUE(forms::LastGet()->range_on);
    EXPECT_EQ(forms::LastGet()->low, c.expected_low);
    EXPECT_EQ(forms::LastGet()->high, c.expected_high);
  }
  TextVar text("x");
  forms::SayGet(1, 2, "", text.ptr(), forms::kGetText, 3, 0);
  forms::SetRange("a", "b");
  EXPECT_FALSE(forms::LastGet()->range_on);  // texts take no range
}

TEST_F(GetFieldsTest, TheHundredTwentyEighthFieldIsRefused) {
  TextVar text("x");
  for (int i = 0; i < forms::kMaxGetsPerLevel; ++i) {
    forms::SayGet(1, 1, "", text.ptr(), forms::kGetText, 1, 0);
  }
  EXPECT_EQ(forms::CurrentGets().size(), 127u);
  // The refused field's own position, column 5 of row 10, receives the message in its place.
  forms::SayGet(5, 10, "", text.ptr(), forms::kGetText, 1, 0);
  EXPECT_EQ(forms::CurrentGets().size(), 127u);
  EXPECT_EQ(Text(10, 5, 17), "Zu viele GETs");
}

// 200 passes of two fields make 400, far above the 127 a level holds, so a list that was not
// emptied would refuse fields long before the end.
TEST_F(GetFieldsTest, ClearGetsLeavesNoFieldsBehind) {
  TextVar text("x");
  const std::size_t used = platform_.heap().Used();
  for (int pass = 0; pass < 200; ++pass) {
    forms::SayGet(1, 1, "", text.ptr(), forms::kGetText, 1, 0);
    forms::SayGet(1, 2, "", text.ptr(), forms::kGetText, 1, 0);
    forms::ClearGets();
  }
  EXPECT_TRUE(forms::CurrentGets().empty());
  EXPECT_EQ(platform_.heap().Used(), used);
  EXPECT_EQ(support::ErrorResult, 0);
}

// A field costs 71 bytes plus its prompt and one byte more: 71 + 4 for "abc". The template "999"
// adds 3 + 1, and ClearGets gives back all 79.
TEST_F(GetFieldsTest, FieldsAreChargedToTheHeapBudget) {
  TextVar text("x");
  const std::size_t used = platform_.heap().Used();
  forms::SayGet(1, 1, "abc", text.ptr(), forms::kGetText, 3, 0);
  EXPECT_EQ(platform_.heap().Used(), used + 71 + 4);
  forms::PICTURE("999");
  EXPECT_EQ(platform_.heap().Used(), used + 71 + 4 + 4);
  forms::ClearGets();
  EXPECT_EQ(platform_.heap().Used(), used);
}

TEST_F(GetFieldsTest, ShortHeapRefusesTheFieldWithError217) {
  TextVar text("x");
  // Room for the record but not for the one byte an empty prompt takes; no half-made field may
  // stay in the list.
  platform_.heap().SetLimit(platform_.heap().Used() + 71);
  forms::SayGet(1, 1, "", text.ptr(), forms::kGetText, 3, 0);
  EXPECT_EQ(support::ErrorResult, 217);
  EXPECT_EQ(support::ErrorContext, "[SayGet]");
  EXPECT_TRUE(forms::CurrentGets().empty());
  // Record and empty prompt now fit with one byte to spare, too few for the 5 that "9999" needs,
  // so the field stays but keeps its empty template.
  platform_.heap().SetLimit(platform_.heap().Used() + 71 + 1 + 1);
  // The error stays set until it is cleared, and the next check needs a fresh result.
  support::ErrorResult = 0;
  forms::SayGet(1, 1, "", text.ptr(), forms::kGetText, 3, 0);
  ASSERT_EQ(support::ErrorResult, 0);
  forms::PICTURE("9999");
  EXPECT_EQ(support::ErrorResult, 217);
  EXPECT_EQ(support::ErrorContext, "[PICTURE]");
  EXPECT_EQ(forms::LastGet()->picture, "");
  platform_.heap().SetLimit(platform::HeapBudget::kDefaultLimit);
}

TEST_F(GetFieldsTest, MemoFieldNeedsTheMemoModule) {
  std::int32_t block = 0;
  // An empty hook is how the forms notice that no memo editor is linked in.
  table::EngineHooks.MemoEdit = nullptr;
  forms::SayGet(1, 1, "", &block, forms::kGetMemo, 0, 0);
  EXPECT_EQ(support::ErrorResult, 220);
  EXPECT_EQ(support::ErrorContext, "Memo Unit nicht ins Program eingebunden. [SayGet]");
  EXPECT_TRUE(forms::CurrentGets().empty());
}

// Level 1 exists from start-up, so five calls reach level 6 and the sixth must fail without
// changing the level.
TEST_F(GetFieldsTest, NestingStopsAtSixLevels) {
  EXPECT_EQ(forms::GetsLevel(), 1);
  for (int level = 2; level <= 6; ++level) {
    forms::PrepareNestedGets();
    EXPECT_EQ(forms::GetsLevel(), level);
  }
  forms::PrepareNestedGets();
  EXPECT_EQ(forms::GetsLevel(), 6);
  EXPECT_EQ(support::ErrorResult, 220);
  EXPECT_EQ(support::ErrorContext, "GETS-Verschachtelversuch mehr als 6 Stufen [ReadGets]");
  for (int level = 6; level > 1; --level) forms::ReadGets();  // each closes its level
  EXPECT_EQ(forms::GetsLevel(), 1);
}

// Each level has a GET table of 512 bytes; with 511 free the level must not rise.
TEST_F(GetFieldsTest, NestedLevelNeedsHeapForItsTable) {
  platform_.heap().SetLimit(platform_.heap().Used() + 511);
  forms::PrepareNestedGets();
  EXPECT_EQ(forms::GetsLevel(), 1);
  EXPECT_EQ(support::ErrorResult, 217);
  EXPECT_EQ(support::ErrorContext, "Vorbereitung auf Stufe 2 verschachtelter GETS [ReadGets]");
  platform_.heap().SetLimit(platform::HeapBudget::kDefaultLimit);
}

TEST_F(GetFieldsTest, StartUpAndEndOfProgramTakeAndGiveTheGetTables) {
  EXPECT_EQ(forms::GetsLevel(), 1);
  EXPECT_TRUE(forms::DisplayAfterRead);
  // The exit handlers give back the table of level 1 as well, leaving level 0 and an empty heap,
  // and StartForms can then begin anew.
  support::RunExitHandlers();
  EXPECT_EQ(forms::GetsLevel(), 0);
  EXPECT_EQ(platform_.heap().Used(), 0u);
  forms::StartForms();
  EXPECT_EQ(platform_.heap().Used(), 512u);
}

TEST_F(GetFieldsTest, EscOptionFillsTheEnginesSlot) {
  // The slot holds a function, so test that it is filled before calling it. It reads the option at
  // each call, which is why both changes show without another start.
  ASSERT_TRUE(table::EngineHooks.GetsEscapeOn);
  forms::GetsEscapeOn = true;
  EXPECT_TRUE(table::EngineHooks.GetsEscapeOn());
  forms::GetsEscapeOn = false;
  EXPECT_FALSE(table::EngineHooks.GetsEscapeOn());
}

}  // namespace
}  // namespace forms_test
