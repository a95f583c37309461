// Key maintenance: appends, replaces and the deletions under them keep the
// tree consistent and in order.
#include <algorithm>
#include <random>

#include "index/verify.h"
#include "index_fixture.h"
#include "platform/cp437.h"
#include "tree_model.h"

namespace index_test {
namespace {

// UniqueKey and KeyOf must build identical bytes, since the verifier and the expected order use
// KeyOf to judge an index built with UniqueKey. Record 12 with text "abc" gives "abc " followed by
// "    12", ten bytes in all.
class MaintenanceTest : public IndexTest {
 protected:
  // Keys unique as the catalogue's: text + record number.
  ndx::KeyFunction UniqueKey() {
    // The record number and text are read at each call, so the key follows whichever record the
    // table stands on.
    return [this] {
      char number[8];
      std::snprintf(number, sizeof number, "%6d", table_.recno);
      std::string text = table_.Current();
      // Padding or cutting to four characters keeps every key the same length, which the index
      // demands.
      text.resize(4, ' ');
      return text + number;
    };
  }
  std::string KeyOf(std::int32_t r) {
    char number[8];
    std::snprintf(number, sizeof number, "%6d", r);
    std::string text = table_.records[static_cast<std::size_t>(r - 1)];
    text.resize(4, ' ');
    return text + number;
  }
  std::vector<std::int32_t> ExpectedOrder() {
    std::vector<std::int32_t> order(table_.records.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<std::int32_t>(i + 1);
    // Right-aligned numbers compare correctly as text, because a blank sorts below a digit: "
    // 9" comes before "    10". Equal texts therefore follow their record numbers.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::int32_t a, std::int32_t b) { return KeyOf(a) < KeyOf(b); });
    return order;
  }
  void Open(const std::string& name, const ndx::KeyFunction& key, int slot = 1) {
    ndx::MakeIndex(key, name);
    ndx::Set_Index_To(key, name, slot);
    ASSERT_EQ(support::ErrorResult, 0) << support::ErrorContext;
  }
  void ExpectConsistent(const std::string& file) {
    // Closing comes first because a changed index has its finished header in the file only after
    // that. The caller has to open the index again before going on.
    for (int area = 1; area <= 30; ++area) ndx::CloseAreaIndexes(area);
    const auto findings =
        ndx::VerifyIndexFile(file, table_.Count(), [this](std::int32_t r) { return KeyOf(r); });
    // The streamed part is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(findings.empty()) << findings.front();
  }
};

TEST_F(MaintenanceTest, FirstAppendWritesNodeOne) {
  SetRecords({});
  Open("t", UniqueKey());
  AppendRecord("abc");
  ASSERT_EQ(support::ErrorResult, 0) << support::ErrorContext;
  EXPECT_EQ(Ordered(), (std::vector<std::int32_t>{1}));
  // An empty name closes the slot, which completes the header that the checks below read.
  ndx::Set_Index_To(UniqueKey(), "", 1);
  const std::string bytes = files().Get("C:\\T.IND");
  EXPECT_EQ(bytes.substr(0, 2), "1T");
  EXPECT_EQ(Long(bytes, 2), 1);
  EXPECT_EQ(Long(bytes, 6), 1);
  EXPECT_EQ(Long(bytes, 13), 1);
  // A node takes 10 key bytes plus 21 more, and the header fills the place of a node 0, so node 1
  // starts at byte 31.
  EXPECT_EQ(Long(bytes, 31), 1);  // record of node 1
}

TEST_F(MaintenanceTest, AppendsInAnyOrderStayOrdered) {
  const std::string orders[] = {"ascending", "descending", "random"};
  for (const std::string& order : orders) {
    SetRecords({"m"});
    Open("a", UniqueKey());
    std::mt19937 random(7);
    for (int i = 0; i < 300; ++i) {
      // Descending texts run from 1000 down to 701. The 300 random draws from 500 values may
      // repeat a text, and then the record number decides the order.
      const int v = order == "ascending" ? i : order == "descending" ? 1000 - i : random() % 500;
      char text[8];
      std::snprintf(text, sizeof text, "%04d", v);
      AppendRecord(text);
      ASSERT_EQ(support::ErrorResult, 0) << support::ErrorContext;
    }
    EXPECT_EQ(Ordered(), ExpectedOrder()) << order;
    ExpectConsistent("C:\\A.IND");
  }
}

TEST_F(MaintenanceTest, ReplacesMoveKeysAndKeepFirstAndLast) {
  std::vector<std::string> records;
  // 37 has no common factor with 200, so the texts are 200 different values from 100 to 299 in
  // scattered order: 100, 137, 174 and so on.
  for (int i = 0; i < 200; ++i) records.push_back(std::to_string(100 + (i * 37) % 200));
  SetRecords(records);
  Open("r", UniqueKey());
  // A second index in another slot has to follow the same replaces as the controlling one.
  Open("s", UniqueKey(), 2);
  std::mt19937 random(11);
  for (int i = 0; i < 400; ++i) {
    const auto n = static_cast<std::int32_t>(random() % 200 + 1);
    ReplaceRecord(n, std::to_string(random() % 900 + 100));
    ASSERT_EQ(support::ErrorResult, 0) << i << " " << support::ErrorContext;
  }
  // The loop writes no text below 100, so "000" has to become the new first key.
  ReplaceRecord(5, "000");
  ReplaceRecord(6, "999");
  EXPECT_EQ(Ordered(), ExpectedOrder());
  EXPECT_EQ(Ordered().front(), 5);
  EXPECT_EQ(Ordered().back(), 6);
  ExpectConsistent("C:\\R.IND");
  ExpectConsistent("C:\\S.IND");
}

// The only key is root, first and last at once, so replacing it touches all three roles in one
// change.
TEST_F(MaintenanceTest, ReplacingTheOnlyRecordRewritesNodeOne) {
  SetRecords({"old"});
  Open("o", UniqueKey());
  ReplaceRecord(1, "new");
  EXPECT_EQ(support::ErrorResult, 0);
  ExpectConsistent("C:\\O.IND");
}

TEST_F(MaintenanceTest, TwoRecordsSwappingPlaces) {
  SetRecords({"a", "b"});
  Open("two", UniqueKey());
  ReplaceRecord(1, "c");
  EXPECT_EQ(Ordered(), (std::vector<std::int32_t>{2, 1}));
  ExpectConsistent("C:\\TWO.IND");
  const std::string bytes = files().Get("C:\\TWO.IND");
  // Record 1 now sorts behind record 2, so the header's first and last entries have changed places
  // too.
  EXPECT_EQ(Long(bytes, 2), 2);
  EXPECT_EQ(Long(bytes, 6), 1);
}

// Runs of ascending keys within a few prefixes, ascending keys above all
// others and random keys, with replaces of the newest records (the nodes a
// run continues from) in between: both indexes, the controlling one with
// its node cache, hold the nodes the descent from the root builds, with
// the subtrees the model lays out anew, byte for byte.
TEST_F(MaintenanceTest, AppendsBuildTheTreeOfTheDescentFromTheRoot) {
  std::mt19937 random(5);
  const std::string prefixes[] = {"bb", "dd", "ff"};
  std::vector<std::string> records;
  for (int i = 0; i < 200; ++i) records.push_back(prefixes[random() % 3] + std::to_string(i % 7));
  SetRecords(records);
  const std::string paths[] = {"C:\\CTL.IND", "C:\\SEC.IND"};
  Open("ctl", UniqueKey(), 1);
  Open("sec", UniqueKey(), 2);
  constexpr std::size_t kNodeSize = 10 + 21;
  // Each of the three patterns runs twice in the six phases. In phase 4 the "z" texts of phase 1
  // return with higher record numbers, so the new "z000" lands right behind the old one instead of
  // above all others.
  const auto texts = [&](int phase, int i) -> std::string {
    char text[8];
    switch (phase % 3) {
      case 0:
        return prefixes[random() % 3];
      case 1:
        std::snprintf(text, sizeof text, "z%03d", i);
        return text;
      default:
        std::snprintf(text, sizeof text, "%04d", static_cast<int>(random() % 10000));
        return text;
    }
  };
  for (int phase = 0; phase < 6; ++phase) {
    std::vector<TreeModel> trees;
    // The models start afresh from the files in each phase, because the replaces that end a phase
    // are not played into them.
    for (const std::string& file : paths) trees.emplace_back(files().Get(file), kNodeSize);
    for (int i = 0; i < 150; ++i) {
      AppendRecord(texts(phase, i));
      ASSERT_EQ(support::ErrorResult, 0) << support::ErrorContext;
      for (TreeModel& tree : trees) tree.Insert(KeyOf(table_.Count()), table_.Count());
    }
    for (std::size_t f = 0; f < trees.size(); ++f) {
      // The header's place is left out of the comparison: it carries the unfinished mark while the
      // index is open, and the models cover nodes only.
      EXPECT_EQ(files().Get(paths[f]).substr(kNodeSize), trees[f].Nodes())
          << paths[f] << " phase " << phase;
    }
    for (int i = 0; i < 5; ++i) {
      // Counting back from the last record picks the five newest, whose nodes the next appends
      // might otherwise continue from.
      ReplaceRecord(table_.Count() - i, prefixes[random() % 3] + "x");
      ASSERT_EQ(support::ErrorResult, 0) << support::ErrorContext;
    }
  }
  // The model is taken before the slot is closed, so the first and last nodes found by following
  // its links can be held against the header that closing writes.
  TreeModel tree(files().Get(paths[0]), kNodeSize);
  ndx::Set_Index_To(UniqueKey(), "", 1);
  const std::string bytes = files().Get(paths[0]);
  EXPECT_EQ(Long(bytes, 2), tree.Extreme(TreeModel::kLeft));
  EXPECT_EQ(Long(bytes, 6), tree.Extreme(TreeModel::kRight));
  // 200 records at the start and six phases of 150 appends make 1100; replaces add none.
  EXPECT_EQ(Long(bytes, 13), table_.Count());
  ExpectConsistent(paths[0]);
  ExpectConsistent(paths[1]);
}

TEST_F(MaintenanceTest, WrongKeyLengthChangesNoIndex) {
  SetRecords({"aa", "bb"});
  Open("w", TextKey());
  // The records "aa" and "bb" fixed the key length at 2, so this three-character key is refused
  // with error 216.
  AppendRecord("ccc");
  EXPECT_EQ(support::ErrorResult, 216);
  EXPECT_EQ(support::ErrorContext,
            "Benützer-definierte Schlüsselfunktion gibt unkorrekte Schlüssellänge.\r\n"
            "Erwartete Schlüssellänge=   2\r\nSchlüssel= [ccc] /W.IND"_cp437);
}

TEST_F(MaintenanceTest, ChangedIndexCarriesTheUnfinishedMarkUntilClosed) {
  SetRecords({"a", "b"});
  Open("mark", UniqueKey());
  EXPECT_EQ(files().Get("C:\\MARK.IND").substr(0, 2), "1T");
  AppendRecord("c");
  // Opening alone leaves the mark "1T" in place; the first change overwrites it with two zero
  // bytes.
  EXPECT_EQ(files().Get("C:\\MARK.IND").substr(0, 2), std::string(2, '\0'));
  // A crash now leaves a file that refuses to open.
  ndx::Set_Index_To(UniqueKey(), "", 1);
  // Closing the slot puts the mark back, so the file counts as finished again.
  EXPECT_EQ(files().Get("C:\\MARK.IND").substr(0, 2), "1T");
}

}  // namespace
}  // namespace index_test
