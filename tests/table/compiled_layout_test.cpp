/*
 * Checks that a record conversion compiled from a fixed field list gives the same bytes as the
 * conversion without it, and that it is attached only to tables of exactly that layout.
 * LayoutFields spells out at run time the list that Layout states as template arguments, so the
 * two must change together. RandomImage makes raw records, and Converted runs one through
 * RecordToUser with or without the compiled conversion. The last test changes one property at a
 * time and expects nothing to be attached.
 */
#include "table/compiled_layout.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/memory_platform.h"
#include "support/country.h"
#include "support/dates.h"
#include "table/field_access.h"

namespace {

using table::FieldDesc;
namespace layout = table::layout;

// Every kind of field, texts of the lengths that take one, two and several
// moves among them.
using Layout = table::CompiledLayout<layout::Text<3>, layout::Date, layout::Logical,
                                     layout::Text<16>, layout::Number<6, 2>, layout::Number<5>,
                                     layout::Text<57>, layout::Memo<10>, layout::Text<10>>;

// Byte 0 is the deletion mark, so the first field starts at 1 and each further Offset adds the
// length before it: 1 + 3 = 4, 4 + 8 = 12, up to the last field at 107, which ends at 117.
std::vector<FieldDesc> LayoutFields() {
  return {{"A", 'C', 3, 0, 1},   {"V", 'D', 8, 0, 4},   {"L", 'L', 1, 0, 12},
          {"B", 'C', 16, 0, 13}, {"R", 'N', 6, 2, 29},  {"I", 'N', 5, 0, 35},
          {"C", 'C', 57, 0, 40}, {"M", 'M', 10, 0, 97}, {"D", 'C', 10, 0, 107}};
}

// What other writers leave in fields, and what the engine writes.
std::string RandomImage(std::mt19937& random) {
  // The NUL is added separately because a string made from a literal stops at the first one.
  static const std::string kAny = std::string("0123456789 .-+*eETFYNtfy?abcxyz\x81\xE1") + '\0';
  std::string image(Layout::kImageLength, ' ');
  for (char& c : image) c = kAny[random() % kAny.size()];
  image[0] = random() % 4 == 0 ? '*' : ' ';
  // 19000000 to 20299999 has eight digits throughout, so the image keeps its length. Months and
  // days may be impossible, as in 19001399.
  if (random() % 2 == 0) image.replace(4, 8, std::to_string(19000000 + random() % 1300000));
  // Blanks, right-aligned numbers, and a digit left-aligned as some
  // writers leave it.
  static const char* const kMemos[] = {"        42", "          ", "7         "};
  if (random() % 2 == 0) image.replace(97, 10, kMemos[random() % 3]);
  static const char* const kNumbers[] = {"  -17", "     ", "3    "};
  if (random() % 2 == 0) image.replace(35, 5, kNumbers[random() % 3]);
  return image;
}

class CompiledLayoutTest : public ::testing::Test {
 protected:
  // Both settings are globals that the rounds change. Resetting them here also works after an
  // ASSERT has left the test early.
  ~CompiledLayoutTest() override {
    support::DateStyle = 0;
    support::FourDigitYears = false;
  }

  // The typed record RecordToUser makes of image, from the bytes in user.
  std::vector<std::uint8_t> Converted(const std::string& image, std::vector<std::uint8_t> user,
                                      bool compiled) {
    table::WorkArea area;
    area.Fields = LayoutFields();
    area.RecordLength = static_cast<std::uint16_t>(image.size());
    area.RecordBuffer = image;
    area.UserRecord = user.data();
    area.UserRecordSize = table::UserRecordSizeFor(area);
    EXPECT_EQ(table::UseCompiledLayout<Layout>(area), true);
    // Attached first and then cleared, so the two runs differ only in the conversion used.
    if (!compiled) area.Fields.set_compiled({});
    table::RecordToUser(area);
    return user;
  }

  platform::MemoryPlatform platform_;
  // Declared after platform_, so it is built later and destroyed earlier than the object it refers
  // to.
  platform::ScopedPlatform scoped_{platform_};
};

TEST_F(CompiledLayoutTest, ConvertsAsTheSlotPlanDoes) {
  static_assert(Layout::kImageLength == 107 + 10);
  std::mt19937 random(2024);
  for (int round = 0; round < 2000; ++round) {
    SCOPED_TRACE(round);
    support::DateStyle = static_cast<std::uint8_t>(random() % 7);
    support::FourDigitYears = random() % 2 == 0;
    const std::string image = RandomImage(random);
    // Random contents and 16 bytes beyond the record make a byte that just one of the two ways
    // writes show up as a difference.
    std::vector<std::uint8_t> user(Layout::kRecordSize + 16);
    for (std::uint8_t& byte : user) byte = static_cast<std::uint8_t>(random());
    ASSERT_EQ(Converted(image, user, true), Converted(image, user, false));
  }
}

TEST_F(CompiledLayoutTest, OnlyTheSameFieldsAtTheSamePlacesMatch) {
  struct Case {
    const char* name;
    void (*change)(std::vector<FieldDesc>&);
    std::uint16_t record_length;
  };
  const Case cases[] = {
      {"the same", [](std::vector<FieldDesc>&) {}, Layout::kImageLength},
      {"another type", [](std::vector<FieldDesc>& f) { f[2].Type = 'C'; }, Layout::kImageLength},
      {"another length", [](std::vector<FieldDesc>& f) { f[3].Length = 15; }, Layout::kImageLength},
      {"other decimals", [](std::vector<FieldDesc>& f) { f[4].Decimals = 1; },
       Layout::kImageLength},
      {"another place", [](std::vector<FieldDesc>& f) { f[8].Offset = 108; }, Layout::kImageLength},
      {"a field more",
       [](std::vector<FieldDesc>& f) {
         f.push_back({"X", 'L', 1, 0, 117});
       },
       Layout::kImageLength + 1},
      {"records too short", [](std::vector<FieldDesc>&) {}, Layout::kImageLength - 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<FieldDesc> fields = LayoutFields();
    c.change(fields);
    table::WorkArea area;
    area.Fields = fields;
    area.RecordLength = c.record_length;
    // The expectation hangs on this exact text, so the first case cannot be renamed alone.
    const bool same = std::string(c.name) == "the same";
    EXPECT_EQ(table::UseCompiledLayout<Layout>(area), same);
    EXPECT_EQ(area.Fields.compiled().convert != nullptr, same);
    // Another table in the area drops the conversion.
    area.Fields = fields;
    // Assigning drops it even when the list is equal, so UseCompiledLayout has to come after
    // Fields is set.
    EXPECT_EQ(area.Fields.compiled().convert, nullptr);
  }
}

}  // namespace
