/*
 * Tests the small text helpers: default file extensions, trimming, searching for a character,
 * grouping digits and the century. They are plain functions checked by tables of input and result,
 * apart from CurrentCentury, which reads the platform's clock and so needs the fixture.
 */
#include <cstdint>
#include <string>

#include "support_fixture.h"

namespace support_test {
namespace {

using TextTest = SupportTest;

// A dot in a directory name does not count, so "FOTOS.98\KAMBRI" still gets its extension. A bare
// dot at the end does count, which keeps "KAMBRI." as it is. Added extensions are cut to three
// characters, "MEMO" to "MEM".
TEST(DefaultExtensionTest, OnlyTheLastPathComponentCounts) {
  const struct {
    const char* name;
    const char* extension;
    const char* result;
  } cases[] = {
      {"KAMBRI", "DBF", "KAMBRI.DBF"},
      {"KAMBRI.DBF", "NDX", "KAMBRI.DBF"},
      {"Kambri.dbf", "DBF", "Kambri.dbf"},
      {"KAMBRI.", "DBF", "KAMBRI."},
      {"FOTOS.98\\KAMBRI", "DBF", "FOTOS.98\\KAMBRI.DBF"},
      {"fotos.98/kambri", "DBF", "fotos.98/kambri.DBF"},
      {"C:\\FOTOS.98\\KAMBRI.DBF", "NDX", "C:\\FOTOS.98\\KAMBRI.DBF"},
      {"archiv/1998\\KAMBRI", "dbf", "archiv/1998\\KAMBRI.dbf"},
      {"archiv.alt/dias", "MEMO", "archiv.alt/dias.MEM"},
      {"NOTIZEN", "TEXT", "NOTIZEN.TEX"},
      {"Sehr_langer_Dateiname", "DBF", "Sehr_langer_Dateiname.DBF"},
      {"", "DBF", ".DBF"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(support::DefaultExtension(c.name, c.extension), c.result) << c.name;
  }
}

TEST(TrimRightTest, RemovesTrailingBlanksOnly) {
  EXPECT_EQ(support::TrimRight("  KAMBRI  "), "  KAMBRI");
  EXPECT_EQ(support::TrimRight("    "), "");
  EXPECT_EQ(support::TrimRight(""), "");
  // A tab is not a blank and stays.
  EXPECT_EQ(support::TrimRight("Dia\t"), "Dia\t");
}

TEST(LastPosTest, OneBasedPositionOfTheLastOccurrence) {
  // Counted from 1, the backslashes stand at 3 and 9; 0 is free to mean "not found".
  EXPECT_EQ(support::LastPos('\\', "C:\\FOTOS\\KAMBRI.DBF"), 9);
  EXPECT_EQ(support::LastPos('.', "KAMBRI"), 0);
  EXPECT_EQ(support::LastPos('K', "K"), 1);
  EXPECT_EQ(support::LastPos('x', ""), 0);
}

// The sign is not counted as a digit: -123 gets no dot, and -123456 is split as 123 and 456 behind
// the minus.
TEST(GroupedNumberTest, DotsBetweenGroupsOfThreeDigits) {
  const struct {
    std::int64_t n;
    const char* text;
  } cases[] = {
      {0, "0"},
      {999, "999"},
      {1000, "1.000"},
      {63121, "63.121"},
      {999'999, "999.999"},
      {1'000'000, "1.000.000"},
      {2'000'000'000, "2.000.000.000"},
      {-123, "-123"},
      {-123456, "-123.456"},
  };
  for (const auto& c : cases) EXPECT_EQ(support::GroupedNumber(c.n), c.text) << c.n;
}

TEST_F(TextTest, CurrentCenturyFollowsTheClock) {
  // The last minute of 1998 against the first of 2024: the result has to come from the year of the
  // fake clock.
  platform_.fake_clock().Set({1998, 12, 31, 23, 59, 0, 0, 4});
  EXPECT_EQ(support::CurrentCentury(), "19");
  platform_.fake_clock().Set({2024, 1, 1, 0, 0, 0, 0, 1});
  EXPECT_EQ(support::CurrentCentury(), "20");
}

}  // namespace
}  // namespace support_test
