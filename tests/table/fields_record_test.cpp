/*
 * Tests the conversion between a stored record image and the typed record in both directions, on a
 * work area built without a file. Fields lays out the area; a test then fills either RecordBuffer
 * or the typed slots, calls RecordToUser or UserToRecord and looks at the other side. The
 * remaining tests cover slot sizes, ClearRecord and a typed record that is too small. Date texts
 * depend on the global DateStyle and FourDigitYears, which the fixture's destructor resets.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/memory_platform.h"
#include "support/country.h"
#include "support/dates.h"
#include "table/field_access.h"
#include "table/user_slots.h"

namespace {

using table::FieldDesc;
using table::WorkArea;

// An area with the given fields, a blank record image and a typed record
// of the size the fields need, built without a file.
class RecordConversionTest : public ::testing::Test {
 protected:
  ~RecordConversionTest() override {
    support::DateStyle = 0;
    support::FourDigitYears = false;
  }

  // Rebuilds the whole area, so it can be called again within a test, but it blanks RecordBuffer
  // and therefore has to come before the image is set.
  void Fields(std::vector<FieldDesc> fields) {
    std::uint16_t offset = 1;
    for (FieldDesc& f : fields) {
      f.Offset = offset;
      offset = static_cast<std::uint16_t>(offset + f.Length);
    }
    area_.Fields = std::move(fields);
    area_.FieldCount = static_cast<std::uint8_t>(area_.Fields.size());
    area_.RecordLength = offset;
    area_.RecordBuffer.assign(offset, ' ');
    // The size is computed from area_.Fields, which must be in place by now. The assign may move
    // the buffer, so UserRecord is taken afterwards. The 0xEE filling makes slots that nothing
    // wrote recognisable.
    user_.assign(table::UserRecordSizeFor(area_), 0xEE);
    area_.UserRecord = user_.data();
    area_.UserRecordSize = static_cast<std::uint16_t>(user_.size());
  }

  // Slot 0 is the deleted flag and fields count from 1, which is why Text looks up Fields[n - 1]
  // and must not be called with 0.
  std::uint8_t* Slot(std::size_t n) { return user_.data() + table::UserSlotOffset(area_, n); }
  std::string Text(std::size_t n) {
    return table::ReadTextSlot(Slot(n), table::UserSlotTextCapacity(area_.Fields[n - 1]));
  }

  platform::MemoryPlatform platform_;
  platform::ScopedPlatform scoped_{platform_};
  WorkArea area_;
  std::vector<std::uint8_t> user_;
};

const std::vector<FieldDesc> kEveryType = {{"NAME", 'C', 10, 0, 0},  {"VOM", 'D', 8, 0, 0},
                                           {"FARBE", 'L', 1, 0, 0},  {"PREIS", 'N', 8, 2, 0},
                                           {"ANZAHL", 'N', 5, 0, 0}, {"NOTIZ", 'M', 10, 0, 0}};

TEST_F(RecordConversionTest, UserRecordSizeFollowsTheSlotTable) {
  Fields(kEveryType);
  // In order: flag, text of 10 plus length byte, date of 10 plus length byte, logical, real,
  // integer, memo block. The first four add up to offset 24 for PREIS, and 24 + 6 + 4 = 34 for
  // NOTIZ.
  EXPECT_EQ(table::UserRecordSizeFor(area_), 1 + 11 + 11 + 1 + 6 + 4 + 4);
  EXPECT_EQ(table::UserSlotOffset(area_, 0), 0u);
  EXPECT_EQ(table::UserSlotOffset(area_, 1), 1u);
  EXPECT_EQ(table::UserSlotOffset(area_, 4), 24u);
  EXPECT_EQ(table::UserSlotOffset(area_, 6), 34u);
}

TEST_F(RecordConversionTest, CatalogueRecordIs318Bytes) {
  Fields({{"NR", 'C', 10, 0, 0},
          {"VOM", 'D', 8, 0, 0},
          {"DATUM", 'C', 10, 0, 0},
          {"MOTIV", 'C', 57, 0, 0},
          {"ORT", 'C', 57, 0, 0},
          {"FARBE", 'L', 1, 0, 0},
          {"FORMAT", 'C', 20, 0, 0},
          {"FILM", 'C', 18, 0, 0},
          {"BELICHT", 'C', 18, 0, 0},
          {"BLENDE", 'C', 18, 0, 0},
          {"FOTOMAG", 'C', 10, 0, 0},
          {"FOTOLAG", 'C', 10, 0, 0},
          {"NEGAMAG", 'C', 10, 0, 0},
          {"NEGALAG", 'C', 10, 0, 0},
          {"VERLIEHEN", 'C', 40, 0, 0},
          {"NOTIZ", 'M', 10, 0, 0}});
  // The 13 texts take 288 characters and 13 length bytes, 301 together. Flag 1, date 11, logical 1
  // and memo 4 bring it to 318.
  EXPECT_EQ(table::UserRecordSizeFor(area_), 318);
}

TEST_F(RecordConversionTest, EveryTypeReadsAndWritesBack) {
  Fields(kEveryType);
  support::DateStyle = 5;
  area_.RecordBuffer = "*abc       19881224T   12.50  -42       137";
  table::RecordToUser(area_);
  EXPECT_TRUE(table::ReadBoolSlot(Slot(0)));
  EXPECT_EQ(Text(1), "abc       ");
  EXPECT_EQ(Text(2), "24.12.88");
  EXPECT_TRUE(table::ReadBoolSlot(Slot(3)));
  EXPECT_DOUBLE_EQ(table::ReadRealSlot(Slot(4)), 12.5);
  EXPECT_EQ(table::ReadInt32Slot(Slot(5)), -42);
  EXPECT_EQ(table::ReadInt32Slot(Slot(6)), 137);

  support::FourDigitYears = true;
  // The slot held 24.12.88, without a century. Writing the full year first lets the image come
  // back byte for byte.
  table::WriteTextSlot(Slot(2), 10, "24.12.1988");
  table::UserToRecord(area_);
  EXPECT_EQ(area_.RecordBuffer, "*abc       19881224T   12.50  -42       137");
}

TEST_F(RecordConversionTest, WritingTypedValues) {
  Fields(kEveryType);
  table::WriteBoolSlot(Slot(0), false);
  table::WriteTextSlot(Slot(1), 10, "abc");
  // A date text with separators but no digits is stored as 8 blanks.
  table::WriteTextSlot(Slot(2), 10, "  /  /  ");
  table::WriteBoolSlot(Slot(3), false);
  // With two decimals this needs 12 characters and the field has 8; 123456 below needs 6 and has
  // 5. That gives the 13 asterisks in a row.
  table::WriteRealSlot(Slot(4), 123456789.0);
  table::WriteInt32Slot(Slot(5), 123456);
  table::WriteInt32Slot(Slot(6), 0);
  table::UserToRecord(area_);
  // Too large for their fields: asterisks. Memo block 0: blanks.
  EXPECT_EQ(area_.RecordBuffer, " abc               F*************          ");
  // The asterisks read as 0, so the original numbers are lost after such a write.
  table::RecordToUser(area_);
  EXPECT_EQ(Text(1), "abc       ");
  EXPECT_EQ(table::ReadInt32Slot(Slot(5)), 0);
  EXPECT_DOUBLE_EQ(table::ReadRealSlot(Slot(4)), 0.0);
}

// Foreign numbers through the typed record and back: rounded half away
// from zero on the digits the field held, asterisks for a number that does
// not fit with its decimals, and the second round trip keeps the bytes of
// the first (asterisks read as 0, which is then written as 0 where it fits).
TEST_F(RecordConversionTest, ForeignNumbersSettleInOneRoundTrip) {
  struct Case {
    FieldDesc field;
    const char* stored;
    const char* written;
    const char* again;
  };
  // Even 0.00 needs 4 characters, so a field of length 3 with 2 decimals gives asterisks both
  // times, blank or not. 99.96 rounds to 100.0, which just fits 5. In a field without decimals,
  // 1.5 reads as 0 and not as 1 or 2.
  const Case cases[] = {
      {{"PREIS", 'N', 8, 2, 0}, "99999999", "********", "    0.00"},
      {{"PREIS", 'N', 3, 2, 0}, "-.4", "***", "***"},
      {{"PREIS", 'N', 3, 2, 0}, "   ", "***", "***"},
      {{"PREIS", 'N', 5, 1, 0}, " 3.25", "  3.3", "  3.3"},
      {{"PREIS", 'N', 5, 1, 0}, " 3.35", "  3.4", "  3.4"},
      {{"PREIS", 'N', 6, 2, 0}, " 2.675", "  2.68", "  2.68"},
      {{"PREIS", 'N', 6, 2, 0}, "1.005 ", "  1.01", "  1.01"},
      {{"PREIS", 'N', 6, 2, 0}, "  1.25", "  1.25", "  1.25"},
      {{"PREIS", 'N', 5, 1, 0}, "99.96", "100.0", "100.0"},
      {{"ANZAHL", 'N', 5, 0, 0}, "  1.5", "    0", "    0"},
      {{"ANZAHL", 'N', 5, 0, 0}, "  -17", "  -17", "  -17"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    // The layout differs per case, and setting it clears the image, so the stored text follows.
    Fields({c.field});
    area_.RecordBuffer = std::string(" ") + c.stored;
    table::RecordToUser(area_);
    table::UserToRecord(area_);
    EXPECT_EQ(area_.RecordBuffer, std::string(" ") + c.written);
    table::RecordToUser(area_);
    table::UserToRecord(area_);
    EXPECT_EQ(area_.RecordBuffer, std::string(" ") + c.again);
  }
}

TEST_F(RecordConversionTest, ATextLongerThanItsFieldIsCut) {
  Fields({{"A", 'C', 3, 0, 0}, {"B", 'C', 2, 0, 0}});
  // A length byte beyond the slot (memory garbage) never runs into the
  // next slot or past the field.
  table::WriteBoolSlot(Slot(0), false);
  // Planted directly in the length byte. Taken at its word it would reach over the 3 characters of
  // this slot into the text of B; the capacity limits it to xyz.
  Slot(1)[0] = 200;
  std::copy_n("xyz", 3, Slot(1) + 1);
  table::WriteTextSlot(Slot(2), 2, "pq");
  table::UserToRecord(area_);
  EXPECT_EQ(area_.RecordBuffer, " xyzpq");
}

TEST_F(RecordConversionTest, ForeignGarbageReadsAsZeroEmptyAndFalse) {
  Fields(kEveryType);
  support::DateStyle = 3;
  // The explicit length 1 is needed, as a string built from "\0" alone would be empty and shift
  // every field by one. A NUL is not an asterisk, so the record counts as not deleted.
  area_.RecordBuffer = std::string("\0", 1) + std::string(10, '\xFF') + std::string(8, '\0') + "?" +
                       " 1..2   " + "*****" + "   garbage";
  table::RecordToUser(area_);
  EXPECT_FALSE(table::ReadBoolSlot(Slot(0)));
  // Text bytes pass through unchanged; only the other types are interpreted.
  EXPECT_EQ(Text(1), std::string(10, '\xFF'));
  EXPECT_EQ(Text(2), "  -  -  ");
  EXPECT_FALSE(table::ReadBoolSlot(Slot(3)));
  EXPECT_DOUBLE_EQ(table::ReadRealSlot(Slot(4)), 0.0);
  EXPECT_EQ(table::ReadInt32Slot(Slot(5)), 0);
  EXPECT_EQ(table::ReadInt32Slot(Slot(6)), 0);
}

// Reading accepts T and Y in either case, but true is written as T, so a foreign Y does not
// survive a round trip. Block 17 is right-aligned in its 10 characters.
TEST_F(RecordConversionTest, LogicalLettersAndMemoBlanks) {
  Fields({{"L", 'L', 1, 0, 0}, {"M", 'M', 10, 0, 0}});
  for (const char* image : {" y          ", " T          ", " t          ", " Y          "}) {
    area_.RecordBuffer = image;
    table::RecordToUser(area_);
    EXPECT_TRUE(table::ReadBoolSlot(Slot(1))) << image;
  }
  area_.RecordBuffer = " N          ";
  table::RecordToUser(area_);
  EXPECT_FALSE(table::ReadBoolSlot(Slot(1)));
  table::WriteBoolSlot(Slot(1), true);
  table::WriteInt32Slot(Slot(2), 17);
  table::UserToRecord(area_);
  EXPECT_EQ(area_.RecordBuffer, " T        17");
}

TEST_F(RecordConversionTest, ClearRecordBlanksEverySlotInTheCurrentStyle) {
  Fields(kEveryType);
  const std::string image = "*abc       19881224T   12.50  -42       137";
  area_.RecordBuffer = image;
  table::RecordToUser(area_);
  support::DateStyle = 3;
  support::FourDigitYears = true;
  table::ClearRecord(area_);
  EXPECT_FALSE(table::ReadBoolSlot(Slot(0)));
  EXPECT_EQ(Text(1), std::string(10, ' '));
  EXPECT_EQ(Text(2), "  -  -    ");
  EXPECT_FALSE(table::ReadBoolSlot(Slot(3)));
  EXPECT_EQ(table::ReadRealSlot(Slot(4)), 0.0);
  EXPECT_EQ(table::ReadInt32Slot(Slot(5)), 0);
  EXPECT_EQ(table::ReadInt32Slot(Slot(6)), 0);
  // ClearRecord changes the typed record alone. The stored image follows only with UserToRecord,
  // where the numbers become zeros while date and memo become blanks.
  EXPECT_EQ(area_.RecordBuffer, image);
  table::UserToRecord(area_);
  EXPECT_EQ(area_.RecordBuffer, "                   F    0.00    0          ");
}

TEST_F(RecordConversionTest, TooSmallTypedRecordIsLeftAlone) {
  Fields(kEveryType);
  // The fields need 38 bytes. With fewer, both directions do nothing: the first slot keeps its
  // 0xEE and the image its deleted mark.
  area_.UserRecordSize = 10;
  area_.RecordBuffer = "*abc       19881224T   12.50  -42       137";
  table::RecordToUser(area_);
  EXPECT_EQ(user_[0], 0xEE);
  table::UserToRecord(area_);
  EXPECT_EQ(area_.RecordBuffer[0], '*');
}

}  // namespace
