/*
 * Exercises the field queries and Replace on the current work area, using a one-record table that
 * SetUp writes to the memory file system and opens with USE. The queries number fields from 1 and
 * report failure through support::ErrorResult as well as a neutral return value. Tests that
 * provoke several errors reset ErrorResult in between, so that an earlier error cannot satisfy a
 * later check.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_fixture.h"
#include "table/field_info.h"

namespace {

using table_test::EngineTest;

const std::vector<table::FieldDesc> kFields = {{"MOTIV", 'C', 10, 0, 0}, {"VOM", 'D', 8, 0, 0},
                                               {"FARBE", 'L', 1, 0, 0},  {"PREIS", 'N', 7, 2, 0},
                                               {"ANZAHL", 'N', 4, 0, 0}, {"NOTIZ", 'M', 10, 0, 0}};

class FieldInfoTest : public EngineTest {
 protected:
  // The generated table ends with its end marker, which has to go before the record is appended
  // and is then put back. The record is 1 + 10 + 8 + 1 + 7 + 4 + 10 = 41 bytes, matching kFields.
  void SetUp() override {
    EngineTest::SetUp();
    std::string bytes = table_test::Dbase3Table(kFields, 0, 1);
    bytes.pop_back();
    bytes += " Burg      19881224T  12.50  42         7\x1A";
    files().Put("INFO.DBF", bytes);
    table::USE("INFO", nullptr, 0);
    ASSERT_EQ(support::ErrorResult, 0) << support::ErrorContext;
  }
  // Both settings are globals that the base fixture does not restore.
  void TearDown() override {
    support::DecimalPoint = '.';
    table::LogicalLetters = "NY";
    EngineTest::TearDown();
  }
};

TEST_F(FieldInfoTest, FieldDescriptions) {
  EXPECT_EQ(table::FieldCount(), 6);
  EXPECT_EQ(table::FieldType(4), 'N');
  EXPECT_EQ(table::FieldLen(4), 7);
  EXPECT_EQ(table::FieldDec(4), 2);
  EXPECT_EQ(table::Field(6), "NOTIZ");
  // A date's length is that of its displayed text, 8 or 10 characters depending on FourDigitYears,
  // although the file stores 8 bytes either way.
  EXPECT_EQ(table::FieldLen(2), 8);
  support::FourDigitYears = true;
  EXPECT_EQ(table::FieldLen(2), 10);
  EXPECT_EQ(support::ErrorResult, 0);
}

// Each lambda also checks the neutral result of its call. FieldAddress is tried with 7 and not 0,
// because 0 is valid there and gives the deleted flag.
TEST_F(FieldInfoTest, InvalidFieldNumbersRaise220) {
  struct Case {
    std::function<void()> call;
    const char* context;
  };
  const Case cases[] = {
      {[] { EXPECT_EQ(table::FieldType(0), ' '); }, "[FieldType(0)]"},
      {[] { EXPECT_EQ(table::FieldLen(7), 0); }, "[FieldLen(7)]"},
      {[] { EXPECT_EQ(table::FieldDec(200), 0); }, "[FieldDec(200)]"},
      {[] { EXPECT_EQ(table::Field(0), ""); }, "[Field(0)]"},
      {[] { EXPECT_EQ(table::FieldAddress(7), nullptr); }, "[FieldAddress(7)]"},
  };
  for (const Case& c : cases) {
    support::ErrorResult = 0;
    c.call();
    EXPECT_EQ(support::ErrorResult, 220) << c.context;
    EXPECT_EQ(support::ErrorContext, "Ungültige Feldnr. "_cp437 + c.context);
  }
}

TEST_F(FieldInfoTest, FieldAddressPointsIntoTheTypedRecord) {
  const table::WorkArea& area = Area();
  EXPECT_EQ(table::FieldAddress(0), area.UserRecord);
  EXPECT_EQ(table::FieldAddress(1), area.UserRecord + 1);
  // The flag takes byte 0 and MOTIV a length byte plus 10 characters, bytes 1 to 11, so VOM starts
  // at 12.
  EXPECT_EQ(table::FieldAddress(2), area.UserRecord + 12);
  EXPECT_EQ(table::ReadInt32Slot(table::FieldAddress(5)), 42);
}

TEST_F(FieldInfoTest, FieldNoByName) {
  EXPECT_EQ(table::FieldNo("motiv "), 1);
  EXPECT_EQ(table::FieldNo("Notiz"), 6);
  // An unknown or empty name gives 0 without raising an error.
  EXPECT_EQ(table::FieldNo("ORT"), 0);
  EXPECT_EQ(table::FieldNo(""), 0);
  EXPECT_EQ(support::ErrorResult, 0);
}

TEST_F(FieldInfoTest, FieldTextShowsTheTypedValues) {
  support::DecimalPoint = ',';
  EXPECT_EQ(table::FieldText(1), "Burg      ");
  EXPECT_EQ(table::FieldText(2), "12/24/88");
  EXPECT_EQ(table::FieldText(3), "Y");
  EXPECT_EQ(table::FieldText(4), "  12,50");
  EXPECT_EQ(table::FieldText(5), "  42");
  // A memo shows only whether it has a block: MEMO for block 7, memo once ClearRecord has set it
  // to 0.
  EXPECT_EQ(table::FieldText(6), "MEMO");
  EXPECT_EQ(table::FieldText(7), "");
  // The first letter stands for false, the second for true.
  table::LogicalLetters = "FT";
  table::ClearRecord();
  EXPECT_EQ(table::FieldText(3), "F");
  EXPECT_EQ(table::FieldText(4), "   0,00");
  EXPECT_EQ(table::FieldText(6), "memo");
}

TEST_F(FieldInfoTest, WithoutATableEveryQueryRaises215) {
  table::Select(2);
  EXPECT_EQ(table::FieldCount(), 0);
  EXPECT_EQ(support::ErrorResult, 215);
  EXPECT_EQ(
      support::ErrorContext,
      "Keine Datenbank (bzw.kein Arbeitsbereich) geöffnet. [FieldCount()]  WorkArea = 2"_cp437);
  support::ErrorResult = 0;
  table::ClearRecord();
  EXPECT_EQ(support::ErrorResult, 215);
  support::ErrorResult = 0;
  // 0 also means an unknown name, so only ErrorResult tells the two situations apart.
  EXPECT_EQ(table::FieldNo("MOTIV"), 0);
  EXPECT_EQ(support::ErrorResult, 215);
}

TEST_F(FieldInfoTest, ReplaceWritesTheTypedRecordBack) {
  table::WriteTextSlot(table::FieldAddress(1), 10, "Schloss");
  table::WriteRealSlot(table::FieldAddress(4), -3.5);
  table::WriteBoolSlot(table::FieldAddress(3), false);
  table::WriteInt32Slot(table::FieldAddress(6), 0);
  // Replace rewrites the whole record, including fields not touched here. The slot of VOM held
  // just 12/24/88, so the stored 1988 comes back as 2088.
  table::Replace();
  ASSERT_EQ(support::ErrorResult, 0) << support::ErrorContext;
  const std::string bytes = files().Get("INFO.DBF");
  // With two-digit years the date is written in the current century.
  EXPECT_EQ(bytes.substr(bytes.size() - 42, 41), " Schloss   20881224F  -3.50  42          ");
}

}  // namespace
