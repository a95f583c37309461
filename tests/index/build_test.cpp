// MakeIndex: the file it writes, byte for byte, and the trees it builds.
#include <algorithm>
#include <numeric>

#include "index/index_format.h"
#include "index_fixture.h"
#include "platform/cp437.h"

namespace index_test {
namespace {

using ndx::MakeIndex;
using ndx::Set_Index_To;

class BuildTest : public IndexTest {
 protected:
  // Every node's key is greater than or equal to its left subtree and
  // smaller than or equal to its right subtree, equal keys right only.
  std::string File(const std::string& name) { return files().Get(name); }
};

TEST_F(BuildTest, EmptyTableGivesHeaderAndPlaceholderRoot) {
  table_.records.clear();
  table_.recno = 0;
  MakeIndex([] { return std::string("abc"); }, "empty");
  ASSERT_EQ(support::ErrorResult, 0);
  const std::string bytes = File("C:\\EMPTY.IND");
  ASSERT_EQ(bytes.size(), 2u * 24);
  EXPECT_EQ(bytes.substr(0, 2), "1T");
  EXPECT_EQ(Long(bytes, 2), 0);  // first
  EXPECT_EQ(Long(bytes, 6), 0);  // last
  EXPECT_EQ(bytes[10], 3);
  EXPECT_EQ(Long(bytes, 13), 0);
  const std::string node = bytes.substr(24);
  EXPECT_EQ(Long(node, 0), 0);
  EXPECT_EQ(Long(node, 4), 1);
  EXPECT_EQ(Long(node, 8), 0);
  EXPECT_EQ(Long(node, 12), 0);
  EXPECT_EQ(Long(node, 16), 0);
  EXPECT_EQ(node[20], 3);
  EXPECT_EQ(node.substr(21), std::string(3, '\0'));
}

TEST_F(BuildTest, OneRecordIsNodeOne) {
  SetRecords({"solo"});
  MakeIndex(TextKey(), "one");
  const std::string bytes = File("C:\\ONE.IND");
  ASSERT_EQ(bytes.size(), 2u * 25);
  EXPECT_EQ(Long(bytes, 2), 1);
  EXPECT_EQ(Long(bytes, 6), 1);
  EXPECT_EQ(Long(bytes, 13), 1);
  EXPECT_EQ(Long(bytes, 25), 1);
  EXPECT_EQ(Long(bytes, 29), 1);
  EXPECT_EQ(bytes.substr(46), "solo");
}

// A failed FIND leaves the table past its end: the build still stores
// the key of record 1, not the blank record's.
TEST_F(BuildTest, OneRecordTakesTheKeyOfRecordOneWhateverIsCurrent) {
  SetRecords({"solo"});
  table_.recno = 2;
  MakeIndex(TextKey(), "one");
  ASSERT_EQ(support::ErrorResult, 0) << support::ErrorContext;
  EXPECT_EQ(File("C:\\ONE.IND").substr(46), "solo");
  EXPECT_EQ(table_.recno, 2);
}

TEST_F(BuildTest, SevenKeysGiveAPerfectTreeNumberedFromTheTop) {
  SetRecords({"g", "c", "e", "a", "f", "b", "d"});
  MakeIndex(TextKey(), "seven");
  const std::string bytes = File("C:\\SEVEN.IND");
  ASSERT_EQ(bytes.size(), 8u * 22);
  auto node = [&](int n) { return bytes.substr(static_cast<std::size_t>(n) * 22, 22); };
  // Root d (record 7), children numbered 2 (b) and 3 (f); b's children 4, 5.
  EXPECT_EQ(node(1)[21], 'd');
  EXPECT_EQ(Long(node(1), 0), 7);
  EXPECT_EQ(Long(node(1), 12), 2);  // left
  EXPECT_EQ(Long(node(1), 8), 3);   // right
  EXPECT_EQ(node(2)[21], 'b');
  EXPECT_EQ(Long(node(2), 12), 4);
  EXPECT_EQ(Long(node(2), 8), 5);
  EXPECT_EQ(node(3)[21], 'f');
  EXPECT_EQ(Long(node(3), 12), 6);
  EXPECT_EQ(Long(node(3), 8), 7);
  EXPECT_EQ(node(4)[21], 'a');
  EXPECT_EQ(Long(node(4), 16), 2);
  EXPECT_EQ(Long(bytes, 2), 4);  // first: a is record 4
  EXPECT_EQ(Long(bytes, 6), 1);  // last: g is record 1
}

TEST_F(BuildTest, EqualKeysComeOutInRecordNumberOrderAndNeverLeft) {
  std::vector<std::string> records(100, "same");
  records[40] = "aaaa";
  records[70] = "zzzz";
  SetRecords(records);
  MakeIndex(TextKey(), "dups");
  ASSERT_EQ(support::ErrorResult, 0);
  Set_Index_To(TextKey(), "dups", 1);
  ASSERT_EQ(support::ErrorResult, 0);
  std::vector<std::int32_t> expected{41};
  for (int r = 1; r <= 100; ++r) {
    if (r != 41 && r != 71) expected.push_back(r);
  }
  expected.push_back(71);
  EXPECT_EQ(Ordered(), expected);
  std::reverse(expected.begin(), expected.end());
  EXPECT_EQ(Reversed(), expected);
  // No node has a key equal to its own in its left subtree.
  const std::string bytes = File("C:\\DUPS.IND");
  const std::size_t size = 25;
  for (std::size_t n = 1; n * size < bytes.size(); ++n) {
    const std::string node = bytes.substr(n * size, size);
    const std::int32_t left = Long(node, 12);
    if (left != 0 && node.substr(21) == "same") {
      EXPECT_NE(bytes.substr(static_cast<std::size_t>(left) * size + 21, 4), "same") << n;
    }
  }
}

TEST_F(BuildTest, RecordNumbersAboveSixteenBitsKeepTheirOrder) {
  // 70,000 equal keys: the sort suffix must carry the whole record number.
  SetRecords(std::vector<std::string>(70000, "k"));
  MakeIndex(TextKey(), "big NOCACHE");
  ASSERT_EQ(support::ErrorResult, 0);
  Set_Index_To(TextKey(), "big", 1);
  ASSERT_EQ(support::ErrorResult, 0);
  std::vector<std::int32_t> expected(70000);
  std::iota(expected.begin(), expected.end(), 1);
  EXPECT_EQ(Ordered(), expected);
}

TEST_F(BuildTest, ShortMemorySpillsToTheTemporaryFileAndRemovesIt) {
  std::vector<std::string> records;
  for (int i = 0; i < 3000; ++i) records.push_back(std::to_string((i * 7919) % 3000 + 10000));
  SetRecords(records);
  platform_.heap().SetLimit(platform_.heap().Used() + 20000);
  bool seen = false;
  table::EngineHooks.DbTick = [&] { seen = seen || files().Has("C:\\843~~567.$$$"); };
  MakeIndex(TextKey(), "spill");
  ASSERT_EQ(support::ErrorResult, 0) << support::ErrorContext;
  EXPECT_TRUE(seen);
  EXPECT_FALSE(files().Has("C:\\843~~567.$$$"));
  platform_.heap().SetLimit(platform::HeapBudget::kDefaultLimit);
  Set_Index_To(TextKey(), "spill", 1);
  ASSERT_EQ(support::ErrorResult, 0);
  const std::vector<std::int32_t> order = Ordered();
  ASSERT_EQ(order.size(), 3000u);
  for (std::size_t i = 1; i < order.size(); ++i) {
    EXPECT_LT(records[static_cast<std::size_t>(order[i - 1] - 1)],
              records[static_cast<std::size_t>(order[i] - 1)]);
  }
}

TEST_F(BuildTest, TooLittleMemoryForOnePageIsRefused) {
  SetRecords({"aa", "bb", "cc"});
  platform_.heap().SetLimit(platform_.heap().Used() + 2600);
  MakeIndex(TextKey(), "tiny");
  EXPECT_EQ(support::ErrorResult, 217);
  EXPECT_EQ(support::ErrorContext,
            "Zu wenig Speicher zum Sortieren des Schlüssels: [Index_On]"_cp437);
  EXPECT_FALSE(files().Has("C:\\TINY.IND"));
}

TEST_F(BuildTest, SoundexAndDescendingTransformTheKeys) {
  SetRecords({"Meier", "Abel ", "Zorn "});
  MakeIndex(TextKey(), "snd soundex");
  EXPECT_EQ(File("C:\\SND.IND")[10], 4);
  MakeIndex(TextKey(), "desc Descending");
  Set_Index_To(TextKey(), "desc descending", 1);
  ASSERT_EQ(support::ErrorResult, 0);
  EXPECT_EQ(Ordered(), (std::vector<std::int32_t>{3, 1, 2}));
}

TEST_F(BuildTest, RefusesBadRequests) {
  SetRecords({"aa", "bb"});
  Set_Index_To(TextKey(), "", 1);
  MakeIndex(TextKey(), "open");
  Set_Index_To(TextKey(), "open", 1);
  struct Case {
    const char* name;
    ndx::KeyFunction key;
    int error;
  };
  const Case cases[] = {
      {"  ", TextKey(), 220},
      {"open", TextKey(), 214},
      {"long", [] { return std::string(101, 'x'); }, 216},
  };
  for (const Case& c : cases) {
    MakeIndex(c.key, c.name);
    EXPECT_EQ(support::ErrorResult, c.error) << c.name;
  }
  EXPECT_FALSE(files().Has("C:\\LONG.IND"));
  int calls = 0;
  MakeIndex(
      [&] {
        ++calls;
        return std::string(calls == 2 ? 3 : 2, 'k');
      },
      "ragged");
  EXPECT_EQ(support::ErrorResult, 216);
  EXPECT_FALSE(files().Has("C:\\RAGGED.IND"));
  table_.open = false;
  MakeIndex(TextKey(), "noTable");
  EXPECT_EQ(support::ErrorResult, 215);
}

// The nodes go to the file in runs as large as the memory for them allows;
// the file is the same whatever that memory is, down to a budget so short
// that the keys spill to the temporary file.
TEST_F(BuildTest, TheFileDoesNotDependOnTheMemoryOfTheBuild) {
  std::vector<std::string> records;
  for (int i = 0; i < 3000; ++i) records.push_back(std::to_string((i * 7919) % 1500 + 10000));
  SetRecords(records);
  MakeIndex(TextKey(), "roomy");
  ASSERT_EQ(support::ErrorResult, 0) << support::ErrorContext;
  const std::string roomy = File("C:\\ROOMY.IND");
  for (const std::size_t budget : {std::size_t{20000}, std::size_t{60000}, std::size_t{100000}}) {
    platform_.heap().SetLimit(platform_.heap().Used() + budget);
    MakeIndex(TextKey(), "short");
    platform_.heap().SetLimit(platform::HeapBudget::kDefaultLimit);
    ASSERT_EQ(support::ErrorResult, 0) << budget << ": " << support::ErrorContext;
    EXPECT_EQ(File("C:\\SHORT.IND"), roomy) << budget;
  }
}

// Every write of the build failing in turn, with room for all nodes at
// once and with a budget that lets them out in many runs: the build
// reports the full disk and leaves neither the index nor the sort file.
TEST_F(BuildTest, AFailedWriteLeavesNoFile) {
  std::vector<std::string> records;
  for (int i = 0; i < 400; ++i) records.push_back(std::to_string((i * 37) % 400 + 1000));
  SetRecords(records);
  MakeIndex(TextKey(), "whole");
  const std::string whole = File("C:\\WHOLE.IND");
  // The writes of a build: with the whole budget, and with 9000 bytes.
  std::vector<int> writes;
  for (const bool short_budget : {false, true}) {
    for (const auto kind : {platform::FaultKind::kDiskFull, platform::FaultKind::kShortWrite}) {
      for (int countdown = 0;; ++countdown) {
        if (short_budget) platform_.heap().SetLimit(platform_.heap().Used() + 9000);
        files().FailWriteAfter(countdown, kind, true);
        MakeIndex(TextKey(), "full");
        files().ClearFaults();
        platform_.heap().SetLimit(platform::HeapBudget::kDefaultLimit);
        if (support::ErrorResult == 0) {
          EXPECT_EQ(File("C:\\FULL.IND"), whole);
          writes.push_back(countdown);
          break;
        }
        ASSERT_EQ(support::ErrorResult, 101) << short_budget << " " << countdown;
        EXPECT_NE(support::ErrorContext.find("/FULL.IND"), std::string::npos)
            << support::ErrorContext;
        EXPECT_FALSE(files().Has("C:\\FULL.IND")) << short_budget << " " << countdown;
        EXPECT_FALSE(files().Has("C:\\843~~567.$$$")) << short_budget << " " << countdown;
      }
    }
  }
  // Header, nodes, header; and the nodes in several runs.
  ASSERT_EQ(writes.size(), 4u);
  EXPECT_EQ(writes[0], 3);
  EXPECT_GT(writes[2], 6);
}

// The table engine's GO clears the error state, as every engine call does:
// the build's error must survive going back to the remembered record.
TEST_F(BuildTest, AKeyOfAnotherLengthFailsTheBuildWithItsError) {
  SetRecords({"abc", "abc", "abcd", "abc"});
  auto& hooks = table::EngineHooks;
  hooks.DbGoRecord = [this](std::int32_t n) {
    support::ErrorResult = 0;
    table_.recno = n > table_.Count() ? table_.Count() + 1 : n;
  };
  MakeIndex(TextKey(), "grow");
  EXPECT_EQ(support::ErrorResult, 216);
  EXPECT_FALSE(files().Has("C:\\GROW.IND"));
}

}  // namespace
}  // namespace index_test
