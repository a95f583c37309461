// The copies of node records an open index keeps: what they hold, what
// they charge to the heap budget, and that the engine's results and files
// are the same whether a store holds the whole file, a few nodes or none.
#include <algorithm>
#include <random>

#include "index/index_state.h"
#include "index/node_records.h"
#include "index_fixture.h"

namespace index_test {
namespace {

using ndx::NodeRecords;

constexpr std::size_t kRecordSize = 28;
constexpr std::size_t kEntryBytes = kRecordSize + 4;

std::vector<std::uint8_t> Record(std::uint8_t fill) {
  return std::vector<std::uint8_t>(kRecordSize, fill);
}

bool Holds(NodeRecords& store, std::int32_t n, std::uint8_t fill) {
  const std::uint8_t* bytes = store.Find(n);
  return bytes != nullptr && std::vector<std::uint8_t>(bytes, bytes + kRecordSize) == Record(fill);
}

class NodeRecordsTest : public ::testing::Test {
 protected:
  platform::HeapBudget& heap() { return platform_.heap(); }
  // Leaves room for `entries` entries above what the store must leave free.
  void AllowEntries(std::size_t entries) {
    heap().SetLimit(heap().Used() + NodeRecords::kReserve + entries * kEntryBytes);
  }

  platform::MemoryPlatform platform_;
  platform::ScopedPlatform scoped_{platform_};
};

TEST_F(NodeRecordsTest, HoldsTheWholeFileChargedToTheBudgetUntilReleased) {
  NodeRecords store;
  const std::size_t used = heap().Used();
  store.Missed(1, 100, kRecordSize);
  ASSERT_GE(store.Entries(), 100u);
  EXPECT_EQ(heap().Used(), used + store.Entries() * kEntryBytes);
  for (std::int32_t n = 1; n < 100; ++n) store.Put(n, Record(static_cast<std::uint8_t>(n)).data());
  for (std::int32_t n = 1; n < 100; ++n) EXPECT_TRUE(Holds(store, n, static_cast<std::uint8_t>(n)));

  store.Put(7, Record(0xEE).data());
  EXPECT_TRUE(Holds(store, 7, 0xEE));
  store.Drop(7);
  EXPECT_EQ(store.Find(7), nullptr);

  // Appends past the entries it has: the store grows with the file.
  for (std::int32_t n = 100; n < 400; ++n) {
    store.FileGrew(n + 1);
    store.Put(n, Record(static_cast<std::uint8_t>(n)).data());
  }
  EXPECT_GE(store.Entries(), 400u);
  for (std::int32_t n = 8; n < 400; ++n) {
    EXPECT_TRUE(Holds(store, n, static_cast<std::uint8_t>(n))) << n;
  }
  store.Release();
  EXPECT_EQ(heap().Used(), used);
  EXPECT_EQ(store.Find(1), nullptr);
}

TEST_F(NodeRecordsTest, TakesNothingWhereTheBudgetIsShort) {
  NodeRecords store;
  AllowEntries(0);
  const std::size_t used = heap().Used();
  store.Missed(1, 100, kRecordSize);
  store.Put(1, Record(1).data());
  EXPECT_EQ(store.Entries(), 0u);
  EXPECT_EQ(store.Find(1), nullptr);
  EXPECT_EQ(heap().Used(), used);
}

TEST_F(NodeRecordsTest, GrowsWithItsMissesWhileAQuarterOfTheBudgetStaysFree) {
  NodeRecords store;
  heap().SetLimit(heap().Used() + 8 * NodeRecords::kReserve);
  store.Missed(1, 1000000, kRecordSize);
  const std::size_t first = store.Entries();
  EXPECT_GT(first, 0u);
  for (std::int32_t n = 0; n < 100000; ++n) store.Missed(1 + n * 7, 1000000, kRecordSize);
  EXPECT_GT(store.Entries(), first);
  EXPECT_LT(store.Entries(), 1000000u);
  EXPECT_GE(heap().MaxAvail(), heap().Limit() / 4);
}

// A store smaller than its file: a node found since it came keeps its
// entry once against a node that shares it; one never found gives it up.
TEST_F(NodeRecordsTest, NodesFoundSinceTheyCameGetASecondChance) {
  NodeRecords store;
  AllowEntries(8);
  store.Missed(1, 1000, kRecordSize);
  ASSERT_EQ(store.Entries(), 8u);
  store.Put(3, Record(3).data());
  store.Put(4, Record(4).data());
  ASSERT_NE(store.Find(3), nullptr);

  store.Put(11, Record(11).data());
  store.Put(12, Record(12).data());
  EXPECT_EQ(store.Find(11), nullptr);
  EXPECT_EQ(store.Find(4), nullptr);
  EXPECT_TRUE(Holds(store, 12, 12));
  // The refused node 11 used node 3's chance up.
  store.Put(11, Record(11).data());
  EXPECT_TRUE(Holds(store, 11, 11));
  EXPECT_EQ(store.Find(3), nullptr);
}

TEST_F(NodeRecordsTest, AStoreThatCanHoldTheWholeFileReadsAllOfIt) {
  NodeRecords store;
  const NodeRecords::Reading fill = store.Missed(40, 100, kRecordSize);
  EXPECT_EQ(fill.From, 1);
  EXPECT_EQ(fill.Count, 99);
  ASSERT_NE(fill.Into, nullptr);
  for (std::int32_t n = 1; n < 100; ++n) {
    std::fill_n(fill.Into + (n - 1) * kRecordSize, kRecordSize, static_cast<std::uint8_t>(n));
  }
  store.Placed(1, 60);
  EXPECT_TRUE(Holds(store, 60, 60));
  EXPECT_EQ(store.Find(61), nullptr);
  // The records a short read left out are read when they are missed.
  const NodeRecords::Reading single = store.Missed(80, 100, kRecordSize);
  EXPECT_EQ(single.From, 80);
  EXPECT_EQ(single.Count, 1);
}

TEST_F(NodeRecordsTest, ReadsThatMoveForwardBringInMoreRecords) {
  NodeRecords store;
  AllowEntries(400);
  const struct {
    std::int32_t node;
    std::int32_t records;
  } reads[] = {{500, 1}, {501, 2}, {503, 4},  {570, 8},  {900, 1},  {901, 2},
               {903, 4}, {907, 8}, {915, 16}, {931, 32}, {963, 37},  // up to the end of the file
               {20, 1}};
  for (const auto& read : reads) {
    const NodeRecords::Reading reading = store.Missed(read.node, 1000, kRecordSize);
    EXPECT_EQ(reading.From, read.node);
    EXPECT_EQ(reading.Count, read.records) << read.node;
    EXPECT_EQ(reading.Into, nullptr);
  }
}

// A node whose write failed is read from the file again; a read that
// fails there reaches the caller, and the walk after it finds the tree the
// file holds.
TEST_F(IndexTest, ANodeWhoseWriteFailedIsReadAgainFromTheFile) {
  std::vector<std::string> records;
  for (int i = 0; i < 50; ++i) records.push_back(std::to_string(100 + (i * 37) % 50));
  SetRecords(records);
  ndx::MakeIndex(TextKey(), "reread");
  // Without the NodeCache every node of the walk comes through the copies.
  ndx::Set_Index_To(TextKey(), "reread NOCACHE", 1);
  ASSERT_EQ(support::ErrorResult, 0) << support::ErrorContext;
  const std::vector<std::int32_t> order = Ordered();
  ASSERT_EQ(order.size(), 50u);

  // The header is the first write, the new key's leaf the second.
  files().FailWriteAfter(1, platform::FaultKind::kIoError);
  AppendRecord("999");
  EXPECT_NE(support::ErrorResult, 0);
  files().ClearFaults();
  support::ErrorResult = 0;
  files().FailReadAfter(0);
  Ordered();
  EXPECT_EQ(support::ErrorResult, platform::dos::kReadFault);
  files().ClearFaults();
  support::ErrorResult = 0;
  EXPECT_EQ(Ordered(), order);
  EXPECT_EQ(support::ErrorResult, 0);
}

// The same appends, replaces, searches and walks with the controlling
// index's store holding every node, a few of them or none.
class NodeStoreModesTest : public IndexTest {
 protected:
  struct Outcome {
    std::vector<std::int32_t> ordered, reversed, found;
    std::string file;
  };

  Outcome Run(std::size_t budget_above_reserve) {
    std::mt19937 random(11);
    const auto key = [&] {
      std::string text = std::to_string(random() % 1000);
      return text + std::string(6 - text.size(), ' ');
    };
    std::vector<std::string> records;
    for (int i = 0; i < 150; ++i) records.push_back(key());
    SetRecords(records);
    ndx::MakeIndex(TextKey(), "modes");
    platform_.heap().SetLimit(platform_.heap().Used() + NodeRecords::kReserve +
                              budget_above_reserve);
    ndx::Set_Index_To(TextKey(), "modes", 1);
    EXPECT_EQ(support::ErrorResult, 0) << support::ErrorContext;
    for (int i = 0; i < 150; ++i) AppendRecord(key());
    for (int i = 0; i < 60; ++i)
      ReplaceRecord(static_cast<std::int32_t>(random() % 300 + 1), key());
    Outcome outcome;
    for (int i = 0; i < 40; ++i) {
      ndx::FIND(key().substr(0, 2));
      outcome.found.push_back(ndx::FoundFlag ? table_.recno : 0);
    }
    outcome.ordered = Ordered();
    outcome.reversed = Reversed();
    stored_entries_ = ndx::SlotFile(1)->NodeCopies.Entries();
    ndx::CloseAreaIndexes(1);
    outcome.file = files().Get("C:\\MODES.IND");
    platform_.heap().SetLimit(platform::HeapBudget::kDefaultLimit);
    return outcome;
  }

  std::size_t stored_entries_ = 0;
};

TEST_F(NodeStoreModesTest, ResultsAndFilesDoNotDependOnTheStore) {
  const Outcome whole = Run(4u << 20);
  EXPECT_GE(stored_entries_, 300u);
  EXPECT_EQ(whole.ordered.size(), 300u);
  const struct {
    const char* mode;
    std::size_t budget;
  } modes[] = {{"a few nodes", ndx::kCacheBytes + 2048}, {"none", 0}};
  for (const auto& mode : modes) {
    SCOPED_TRACE(mode.mode);
    const Outcome other = Run(mode.budget);
    if (mode.budget == 0) {
      EXPECT_EQ(stored_entries_, 0u);
    } else {
      EXPECT_GT(stored_entries_, 0u);
      EXPECT_LT(stored_entries_, 100u);
    }
    EXPECT_EQ(other.ordered, whole.ordered);
    EXPECT_EQ(other.reversed, whole.reversed);
    EXPECT_EQ(other.found, whole.found);
    EXPECT_TRUE(other.file == whole.file);
  }
}

}  // namespace
}  // namespace index_test
