/*
 * Checks the catalogue's field list, the files created from it, its compiled record conversion and
 * the limits on field definitions, all on an in-memory platform. The end of the program is turned
 * into an exception, so a test can catch a fatal error and go on. Tests that call DisableErrorHalt
 * look at support::ErrorResult instead.
 */
#include "app/catalogue_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <stdexcept>

#include "platform/memory_platform.h"
#include "support/support.h"
#include "table/table.h"

namespace app {
namespace {

class CatalogueTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    support::StartErrorServices();
    support::SetEndProgramHook([](int code) { throw std::runtime_error(std::to_string(code)); });
  }
  void TearDown() override { support::SetEndProgramHook(nullptr); }
  platform::MemoryPlatform memory_;
  // Must stay below memory_: members are built in the order of declaration, and this one is given
  // memory_ on construction.
  platform::ScopedPlatform scoped_{memory_};
};

TEST_F(CatalogueTableTest, FieldListHasTheCatalogueLayout) {
  const FieldList fields = CatalogueFields();
  ASSERT_EQ(fields.size(), 16u);
  // Starts at 1 for the deletion flag, so the 16 field lengths themselves add up to 307.
  int record_length = 1;
  for (const auto& f : fields) record_length += f.Length;
  EXPECT_EQ(record_length, 308);
  EXPECT_EQ(fields.front().Name, "NR");
  EXPECT_EQ(fields.back().Type, 'M');
}

TEST_F(CatalogueTableTest, CreatesTableAndMemoFile) {
  support::DisableErrorHalt();
  CreateCatalogue(kCatalogueName);
  ASSERT_EQ(support::ErrorResult, 0);
  const std::string dbf = memory_.memory_files().Get("KAMBRI.DBF");
  // A 32-byte file header, 16 field descriptors of 32 bytes and the closing 0Dh make 545 bytes;
  // the end mark 1Ah is the 546th, as there are no records yet. The two lengths checked below are
  // stored low byte first.
  ASSERT_EQ(dbf.size(), 546u);
  EXPECT_EQ(static_cast<unsigned char>(dbf[0]), 0x83);
  EXPECT_EQ(static_cast<unsigned char>(dbf[8]) | static_cast<unsigned char>(dbf[9]) << 8, 545);
  EXPECT_EQ(static_cast<unsigned char>(dbf[10]) | static_cast<unsigned char>(dbf[11]) << 8, 308);
  EXPECT_EQ(dbf[29], 0x01);
  EXPECT_EQ(dbf[544], 0x0D);
  EXPECT_EQ(dbf[545], 0x1A);
  EXPECT_EQ(memory_.memory_files().Get("KAMBRI.DBT").size(), 513u);
  EXPECT_EQ(memory_.TextRow(0).substr(0, 18), "Erstelle KAMBRI...");
}

// The program opens the catalogue with the layout compiled for its fields,
// and the layout reads every record as the slot plan does.
TEST_F(CatalogueTableTest, OpensWithItsCompiledLayout) {
  support::DisableErrorHalt();
  CreateCatalogue(kCatalogueName);
  table::Select(1);
  UseCatalogue();
  ASSERT_EQ(support::ErrorResult, 0);
  table::WorkArea& area = *table::CurrentWorkArea();
  const table::CompiledConversion compiled = area.Fields.compiled();
  ASSERT_NE(compiled.convert, nullptr);
  // The fixed seed gives the same images on every run, so a failing one can be reproduced.
  std::mt19937 random(1991);
  for (int round = 0; round < 200; ++round) {
    std::string image(area.RecordLength, ' ');
    // The string has 23 characters, so the index runs from 0 to 22 and leaves out the terminating
    // zero. Digits, signs, letters and blanks land in fields of any type, so malformed numbers and
    // dates are compared too.
    for (char& c : image) c = "0123456789 TF.-*abXYZ\x84\x94"[random() % 23];
    area.RecordBuffer = image;
    // An empty conversion takes the compiled one out, so this pass goes by the slot plan. Both
    // passes write to the same Record, hence the copy before the second.
    area.Fields.set_compiled({});
    table::RecordToUser(area);
    const CatalogueRecord planned = Record;
    area.Fields.set_compiled(compiled);
    table::RecordToUser(area);
    ASSERT_EQ(std::memcmp(&planned, &Record, sizeof Record), 0) << image;
  }
  table::USE("", nullptr, 0);
}

TEST_F(CatalogueTableTest, FieldChecksEndTheProgramWithError201) {
  struct Case {
    char type;
    int length, decimals;
    bool valid;
  };
  // Pairs on either side of a limit: N 19 passes and N 20 fails. For N 5, 3 decimals leave two
  // places and pass, 4 leave one and fail. N 18 with 16 decimals also leaves two but is refused,
  // so the decimals have a limit of their own.
  const Case cases[] = {
      {'c', 10, 0, true}, {'C', 255, 0, false}, {'n', 19, 2, true},   {'N', 20, 0, false},
      {'N', 5, 4, false}, {'N', 5, 3, true},    {'N', 18, 16, false}, {'X', 1, 0, false},
      {'d', 8, 0, true},  {'l', 1, 0, true},    {'m', 10, 0, true},
  };
  for (const Case& c : cases) {
    FieldList list;
    if (c.valid) {
      AddCatalogueField(list, "F", c.type, c.length, c.decimals);
      ASSERT_EQ(list.size(), 1u) << c.type << c.length;
      EXPECT_EQ(list[0].Type, std::toupper(c.type));
    } else {
      // The hook's exception leaves AddCatalogueField early; the error code must still be readable
      // afterwards and the refused field must not be in the list.
      EXPECT_THROW(AddCatalogueField(list, "F", c.type, c.length, c.decimals), std::runtime_error)
          << c.type << c.length << "," << c.decimals;
      EXPECT_EQ(support::ErrorResult, 201);
      EXPECT_TRUE(list.empty());
    }
  }
}

}  // namespace
}  // namespace app
