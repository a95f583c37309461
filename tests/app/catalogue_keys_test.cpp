#include "app/catalogue_keys.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "app/catalogue_record.h"
#include "app/catalogue_table.h"
#include "index/chain_file.h"
#include "index/index.h"
#include "platform/cp437.h"
#include "platform/memory_platform.h"
#include "support/country.h"
#include "support/support.h"
#include "table/engine_startup.h"
#include "table/navigation.h"
#include "table/record_changes.h"
#include "table/use.h"
#include "table/work_areas.h"

namespace app {
namespace {

class CatalogueKeyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    support::StartErrorServices();
    support::SetEndProgramHook([](int code) { throw std::runtime_error(std::to_string(code)); });
    support::DisableErrorHalt();
    support::DateStyle = 5;
    CreateCatalogue(kCatalogueName);
    table::Select(1);
    table::USE(kCatalogueName, &Record, sizeof Record);
    ASSERT_EQ(support::ErrorResult, 0);
  }
  void TearDown() override {
    // The engines a test started hand their end-of-program duties back.
    support::RunExitHandlers();
    table::USE("", nullptr, 0);
    support::DateStyle = 0;
    support::SetEndProgramHook(nullptr);
  }

  // The key of `order` for a new record with `text` in its key field.
  std::string KeyOfNewRecord(int order, const std::string& text) {
    Record = CatalogueRecord{};
    switch (order) {
      case 1:
        Record.NR.assign(text);
        break;
      case 4:
        Record.ORT.assign(text);
        break;
      default:
        ADD_FAILURE() << "no case for order " << order;
    }
    table::Append();
    EXPECT_EQ(support::ErrorResult, 0);
    return CatalogueKey(order);
  }

  platform::MemoryPlatform memory_;
  platform::ScopedPlatform scoped_{memory_};
};

std::string Padded(const std::string& text, std::size_t width) {
  return text + std::string(width - text.size(), ' ');
}

// Plain ASCII of every length and the texts that are spelt out or
// upper-cased through the German tables give the same kind of key: the
// field upper-cased and normalised to its width, then the record number.
TEST_F(CatalogueKeyTest, FieldUpperCasedAndSpeltOutThenTheRecordNumber) {
  const struct {
    int order;
    std::string text;
    std::string key_text;
  } cases[] = {
      {4, "Hamburg", "HAMBURG"},
      {4, "a-z [x] ~ 0-9 @`{}", "A-Z [X] ~ 0-9 @`{}"},
      {4, std::string(57, 'q'), std::string(57, 'Q')},
      {4, std::string(56, 'q') + "z", std::string(56, 'Q') + "Z"},
      {4, "", ""},
      {4, "lübeck"_cp437, "LUEBECK"},
      {4, "Straße 12"_cp437, "STRASSE 12"},
      {4, "ÄÖÜ äöü"_cp437, "AEOEUE AEOEUE"},
      {4, std::string(55, 'a') + "ü"_cp437, std::string(55, 'A') + "UE"},
      {1, "f-0001x", "F-0001X"},
      {1, "köln"_cp437, "KOELN"},
  };
  int recno = 0;
  for (const auto& c : cases) {
    ++recno;
    const std::size_t width = c.order == 1 ? 10 : 57;
    const std::string number = std::to_string(recno);
    EXPECT_EQ(KeyOfNewRecord(c.order, c.text),
              Padded(c.key_text, width) + std::string(6 - number.size(), ' ') + number)
        << c.text;
  }
}

// An index grown deep by an earlier version's key maintenance is built
// anew at the start-up, announced as a missing one is; the others open.
TEST_F(CatalogueKeyTest, StartUpBuildsATreeGrownDeepAnew) {
  table::USE("", nullptr, 0);
  table::StartTableEngine();
  ndx::StartIndexEngine();
  table::Select(1);
  table::USE(kCatalogueName, &Record, sizeof Record);
  for (int n = 1; n <= 30; ++n) {
    Record = CatalogueRecord{};
    Record.MOTIV.assign("Motiv");
    table::Append();
  }
  std::vector<int> announced;
  OpenCatalogueIndexes([&](int order) { announced.push_back(order); });
  ASSERT_EQ(support::ErrorResult, 0) << support::ErrorContext;
  EXPECT_EQ(announced, (std::vector<int>{1, 2, 3, 4, 5}));
  ndx::CloseAreaIndexes(1);
  auto& files = memory_.memory_files();
  files.Put("KAMBRI2.IND", index_test::AsChain(files.Get("KAMBRI2.IND")));

  announced.clear();
  OpenCatalogueIndexes([&](int order) { announced.push_back(order); });
  ASSERT_EQ(support::ErrorResult, 0) << support::ErrorContext;
  EXPECT_EQ(announced, std::vector<int>{3});
  for (int order = 1; order <= kSortOrders; ++order) EXPECT_FALSE(ndx::IndexTooDeep(order));
}

// The keys number at most 999,999 records: one more append is refused,
// and a table of more records gets no indexes, neither built nor opened.
// (The record count is what the catalogue's code asks.)
TEST_F(CatalogueKeyTest, TheKeysNumberAtMost999999Records) {
  table::USE("", nullptr, 0);
  table::StartTableEngine();
  ndx::StartIndexEngine();
  table::Select(1);
  table::USE(kCatalogueName, &Record, sizeof Record);
  table::Append();
  table::WorkArea& area = *table::CurrentWorkArea();
  struct Case {
    std::int32_t records;
    bool full;
    bool too_many;
  };
  for (const Case c :
       {Case{999'998, false, false}, Case{999'999, true, false}, Case{1'000'000, true, true}}) {
    area.RecordCount = c.records;
    EXPECT_EQ(CatalogueFull(), c.full) << c.records;
    EXPECT_EQ(CatalogueFull(0), c.too_many) << c.records;
  }
  const auto before = memory_.memory_files().Names();
  std::vector<int> announced;
  OpenCatalogueIndexes([&](int order) { announced.push_back(order); });
  EXPECT_EQ(support::ErrorResult, 212);
  EXPECT_EQ(support::ErrorContext,
            "Der Katalog hat 1.000.000 Datensätze, höchstens 999.999 sind möglich."_cp437);
  EXPECT_TRUE(announced.empty());
  EXPECT_EQ(memory_.memory_files().Names(), before);
  area.RecordCount = 1;
}

}  // namespace
}  // namespace app
