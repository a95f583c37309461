// The tree stays low under key maintenance: after every append and every
// replace no index is deeper than 2 * log2(n) + 2 levels, whatever order
// the keys come in, and the cursor of an index whose subtree was laid out
// anew sits on the node that now holds the current key.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <random>

#include "chain_file.h"
#include "index/verify.h"
#include "index_fixture.h"
#include "tree_model.h"

namespace index_test {
namespace {

struct Order {
  const char* name;
  // The field text of the i-th change.
  std::function<std::string(int i, std::mt19937& random)> text;
};

std::string Number(int v) {
  char text[8];
  std::snprintf(text, sizeof text, "%04d", v % 10000);
  return text;
}

const Order kOrders[] = {
    {"ascending", [](int i, std::mt19937&) { return Number(i); }},
    {"descending", [](int i, std::mt19937&) { return Number(9999 - i); }},
    {"one field value", [](int, std::mt19937&) { return std::string("same"); }},
    {"three field values", [](int, std::mt19937& r) { return std::string(1, 'a' + r() % 3); }},
    {"random", [](int, std::mt19937& r) { return Number(static_cast<int>(r() % 10000)); }},
};

class BalanceTest : public IndexTest {
 protected:
  // Keys unique as the catalogue's: field text + record number.
  std::string KeyOf(std::int32_t r) const {
    char number[8];
    std::snprintf(number, sizeof number, "%6d", r);
    std::string text = table_.records[static_cast<std::size_t>(r - 1)];
    text.resize(4, ' ');
    return text + number;
  }
  ndx::KeyFunction UniqueKey() {
    return [this] { return KeyOf(table_.recno); };
  }
  // The record after (or before) r in key order, r itself at the end.
  static std::int32_t Neighbour(const std::vector<std::string>& keys, std::int32_t r, bool after) {
    const std::string& key = keys[static_cast<std::size_t>(r - 1)];
    std::int32_t best = r;
    for (std::int32_t k = 1; k <= static_cast<std::int32_t>(keys.size()); ++k) {
      const std::string& other = keys[static_cast<std::size_t>(k - 1)];
      const std::string& nearest = keys[static_cast<std::size_t>(best - 1)];
      const bool beyond = after ? other > key : other < key;
      const bool nearer = best == r || (after ? other < nearest : other > nearest);
      if (beyond && nearer) best = k;
    }
    return best;
  }
  std::vector<std::string> Keys() const {
    std::vector<std::string> keys;
    for (std::int32_t r = 1; r <= table_.Count(); ++r) keys.push_back(KeyOf(r));
    return keys;
  }
  void ExpectLow(const std::string& path, const std::string& what) {
    const int levels = TreeLevels(files().Get(path));
    const double bound = 2 * std::log2(static_cast<double>(table_.Count())) + 2;
    ASSERT_GE(levels, 1) << path << " " << what;
    ASSERT_LE(levels, bound) << path << " " << what << ", " << table_.Count() << " keys";
  }
};

constexpr const char* kPaths[] = {"C:\\CTL.IND", "C:\\SEC.IND"};

TEST_F(BalanceTest, EveryChangeKeepsEveryIndexLow) {
  for (const Order& order : kOrders) {
    SCOPED_TRACE(order.name);
    for (int area = 1; area <= 30; ++area) ndx::CloseAreaIndexes(area);
    std::mt19937 random(3);
    std::vector<std::string> start;
    for (int i = 0; i < 40; ++i) start.push_back(Number(static_cast<int>(random() % 10000)));
    SetRecords(start);
    for (int slot = 1; slot <= 2; ++slot) {
      ndx::MakeIndex(UniqueKey(), kPaths[slot - 1]);
      ndx::Set_Index_To(UniqueKey(), kPaths[slot - 1], slot);
      ASSERT_EQ(support::ErrorResult, 0) << support::ErrorContext;
    }
    auto& hooks = table::EngineHooks;
    for (int i = 0; i < 700; ++i) {
      const bool replace = random() % 8 == 0;
      const std::string text = order.text(i, random);
      if (replace) {
        // The table engine replaces the record it is on.
        table_.recno = static_cast<std::int32_t>(random() % table_.Count()) + 1;
        hooks.IxSync();
        ReplaceRecord(table_.recno, text);
      } else {
        AppendRecord(text);
      }
      ASSERT_EQ(support::ErrorResult, 0) << i << " " << support::ErrorContext;
      const std::string what = std::string(replace ? "replace " : "append ") + std::to_string(i);
      for (const char* path : kPaths) ExpectLow(path, what);
      // SKIP -1 and +1 from the changed record, then GO to another one.
      const std::vector<std::string> keys = Keys();
      const std::int32_t r = table_.recno;
      const std::int32_t before = Neighbour(keys, r, false);
      EXPECT_EQ(hooks.IxPrev(), before) << what;
      if (before != r) {
        EXPECT_EQ(hooks.IxNext(), r) << what;
      }
      EXPECT_EQ(hooks.IxNext(), Neighbour(keys, r, true)) << what;
      table_.recno = static_cast<std::int32_t>(random() % table_.Count()) + 1;
      hooks.IxSync();
      EXPECT_EQ(hooks.IxNext(), Neighbour(keys, table_.recno, true)) << what;
    }
    std::vector<std::int32_t> expected(table_.records.size());
    for (std::size_t k = 0; k < expected.size(); ++k)
      expected[k] = static_cast<std::int32_t>(k + 1);
    std::sort(expected.begin(), expected.end(),
              [&](std::int32_t a, std::int32_t b) { return KeyOf(a) < KeyOf(b); });
    EXPECT_EQ(Ordered(), expected);
    for (int area = 1; area <= 30; ++area) ndx::CloseAreaIndexes(area);
    for (const char* path : kPaths) {
      const auto findings =
          ndx::VerifyIndexFile(path, table_.Count(), [this](std::int32_t k) { return KeyOf(k); });
      EXPECT_TRUE(findings.empty()) << path << ": " << findings.front();
      // The figure of levels in the header: the tree is no deeper, and
      // it says the tree is low.
      const std::string bytes = files().Get(path);
      EXPECT_GE(Long(bytes, 17), TreeLevels(bytes)) << path;
      EXPECT_LE(Long(bytes, 17), 2 * std::log2(table_.Count()) + 2) << path;
    }
  }
}

// Ascending appends into an empty index lay the whole tree out anew again
// and again; when the last layout took in every key, the file is the one
// the build writes.
TEST_F(BalanceTest, AWholeTreeLaidOutAnewIsTheBuildsTree) {
  SetRecords({Number(0)});
  ndx::MakeIndex(UniqueKey(), "C:\\ALL.IND");
  ndx::Set_Index_To(UniqueKey(), "C:\\ALL.IND", 1);
  // Four keys in a chain are as deep as five keys allow: the fifth lays
  // out the root's subtree, the whole tree.
  for (int i = 1; i < 5; ++i) AppendRecord(Number(i));
  ASSERT_EQ(support::ErrorResult, 0) << support::ErrorContext;
  ndx::CloseAreaIndexes(1);
  const std::string maintained = files().Get("C:\\ALL.IND");
  ndx::MakeIndex(UniqueKey(), "C:\\BUILT.IND");
  EXPECT_EQ(maintained, files().Get("C:\\BUILT.IND"));
}

// Keys that are equal throughout lie each in the right subtree of the one
// before, in any layout: they keep their order and the file stays valid.
TEST_F(BalanceTest, IdenticalKeysKeepTheirOrder) {
  SetRecords({"kk"});
  ndx::MakeIndex(TextKey(), "C:\\SAME.IND");
  ndx::Set_Index_To(TextKey(), "C:\\SAME.IND", 1);
  for (int i = 0; i < 200; ++i) AppendRecord(i % 2 == 0 ? "kk" : "aa");
  ASSERT_EQ(support::ErrorResult, 0) << support::ErrorContext;
  std::vector<std::int32_t> expected;
  for (const char* text : {"aa", "kk"}) {
    for (std::int32_t r = 1; r <= table_.Count(); ++r) {
      if (table_.records[static_cast<std::size_t>(r - 1)] == text) expected.push_back(r);
    }
  }
  EXPECT_EQ(Ordered(), expected);
  ndx::CloseAreaIndexes(1);
  EXPECT_GE(TreeLevels(files().Get("C:\\SAME.IND")), 1);
  const auto findings = ndx::VerifyIndexFile("C:\\SAME.IND", table_.Count(), {});
  EXPECT_TRUE(findings.empty()) << findings.front();
}

// A file grown deep by an earlier version, without the figure of its
// levels, is measured when it is opened, and the check finds it too deep;
// a build writes the levels of its tree.
TEST_F(BalanceTest, ATreeGrownDeepIsFoundWhenOpenedAndChecked) {
  std::vector<std::string> records;
  for (int i = 0; i < 1200; ++i) records.push_back(Number(i % 700));
  SetRecords(records);
  ndx::MakeIndex(UniqueKey(), "C:\\DEEP.IND");
  EXPECT_EQ(Long(files().Get("C:\\DEEP.IND"), 17), 11);  // 1200 keys: 2^10 <= 1200 < 2^11
  ndx::Set_Index_To(UniqueKey(), "C:\\DEEP.IND", 1);
  EXPECT_FALSE(ndx::IndexTooDeep(1));
  ndx::CloseAreaIndexes(1);

  files().Put("C:\\DEEP.IND", AsChain(files().Get("C:\\DEEP.IND")));
  const auto key_of = [this](std::int32_t k) { return KeyOf(k); };
  EXPECT_EQ(ndx::VerifyIndexFile("C:\\DEEP.IND", table_.Count(), key_of),
            std::vector<std::string>{"Baum zu tief (1.200 Ebenen), --repair baut neu auf"});
  ndx::Set_Index_To(UniqueKey(), "C:\\DEEP.IND", 1);
  ASSERT_EQ(support::ErrorResult, 0) << support::ErrorContext;
  EXPECT_TRUE(ndx::IndexTooDeep(1));
  EXPECT_EQ(Ordered().size(), records.size());
}

// A damaged file whose subtree to lay out anew reaches a node twice (a
// left link back into the chain below) is reported as damaged instead of
// being laid out from the keys gathered twice.
TEST_F(BalanceTest, ASubtreeReachingANodeTwiceIsDamage) {
  std::vector<std::string> records;
  for (int i = 0; i < 20; ++i) records.push_back(Number(i));
  SetRecords(records);
  ndx::MakeIndex(UniqueKey(), "C:\\LOOP.IND");
  ASSERT_EQ(support::ErrorResult, 0) << support::ErrorContext;
  // Nodes 1..20 one chain of right children in key order; node 18 links
  // to node 20 as its left child too.
  std::string chain = AsChain(files().Get("C:\\LOOP.IND"));
  const std::size_t size = static_cast<std::uint8_t>(chain.at(10)) + 21;
  chain.replace(18 * size + 12, 4, std::string("\x14\0\0\0", 4));
  files().Put("C:\\LOOP.IND", chain);
  ndx::Set_Index_To(UniqueKey(), "C:\\LOOP.IND", 1);
  ASSERT_EQ(support::ErrorResult, 0) << support::ErrorContext;
  AppendRecord(Number(9999));
  EXPECT_EQ(support::ErrorResult, 222) << support::ErrorContext;
}

// A file without the figure of its levels (as an earlier version wrote
// it) is measured at its opening, and its close keeps the figure.
TEST_F(BalanceTest, AFileWithoutItsLevelsGetsThemAtItsClose) {
  std::vector<std::string> records;
  for (int i = 0; i < 1200; ++i) records.push_back(Number(i));
  SetRecords(records);
  ndx::MakeIndex(UniqueKey(), "C:\\OLD.IND");
  std::string old = files().Get("C:\\OLD.IND");
  old.replace(17, 4, 4, '\0');
  files().Put("C:\\OLD.IND", old);
  ndx::Set_Index_To(UniqueKey(), "C:\\OLD.IND", 1);
  ASSERT_EQ(support::ErrorResult, 0) << support::ErrorContext;
  ndx::CloseAreaIndexes(1);
  EXPECT_EQ(Long(files().Get("C:\\OLD.IND"), 17), 11);
}

}  // namespace
}  // namespace index_test
