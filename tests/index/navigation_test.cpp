// Opening an index, FIND and ordered navigation through the hooks.
#include "index_fixture.h"
#include "platform/cp437.h"

namespace index_test {
namespace {

using ndx::FIND;
using ndx::FoundFlag;

class NavigationTest : public IndexTest {
 protected:
  // Options follow the name after a blank, as in " nocache". The texts are all padded to ten
  // characters to give keys of one length, and records 3 and 6 are equal on purpose.
  void OpenNames(const char* options = "") {
    SetRecords(
        {"MEIER     ", "ABEL      ", "MUELLER   ", "MUENCH    ", "ZORN      ", "MUELLER   "});
    ndx::MakeIndex(TextKey(), "names");
    ndx::Set_Index_To(TextKey(), std::string("names") + options, 1);
    ASSERT_EQ(support::ErrorResult, 0) << support::ErrorContext;
  }
};

TEST_F(NavigationTest, WalksForwardAndBackInKeyOrder) {
  OpenNames();
  EXPECT_EQ(Ordered(), (std::vector<std::int32_t>{2, 1, 3, 6, 4, 5}));
  EXPECT_EQ(Reversed(), (std::vector<std::int32_t>{5, 4, 6, 3, 1, 2}));
}

TEST_F(NavigationTest, NoCacheNavigatesTheSame) {
  OpenNames(" nocache");
  EXPECT_EQ(Ordered(), (std::vector<std::int32_t>{2, 1, 3, 6, 4, 5}));
  // This time the heap is limited to 30000 bytes above its present use; opening must still succeed
  // and the order stay the same.
  platform_.heap().SetLimit(platform_.heap().Used() + 30000);
  ndx::Set_Index_To(TextKey(), "names", 1);
  ASSERT_EQ(support::ErrorResult, 0);
  EXPECT_EQ(Reversed(), (std::vector<std::int32_t>{5, 4, 6, 3, 1, 2}));
}

TEST_F(NavigationTest, FindTakesTheFirstOfAPrefixAndSkipsInvisibleRecords) {
  OpenNames();
  FIND("MU");
  EXPECT_TRUE(FoundFlag);
  EXPECT_EQ(table_.recno, 3);
  table_.hidden = {3, 6};
  FIND("MUE");
  EXPECT_TRUE(FoundFlag);
  // Both MUELLER records are hidden, so the search moves on to MUENCH, which still begins with
  // "MUE".
  EXPECT_EQ(table_.recno, 4);
  FIND("MUELLER");
  EXPECT_FALSE(FoundFlag);
  // MUENCH does not match the longer text, so the search fails and the table stands one past its
  // six records.
  EXPECT_EQ(table_.recno, 7);  // the phantom record
  EXPECT_TRUE(table::EngineHooks.IxEof());
  // Stepping back from past the end gives the last key, not the one before it.
  EXPECT_EQ(table::EngineHooks.IxPrev(), 5);
}

TEST_F(NavigationTest, FailedFindEndsPastTheLastKey) {
  OpenNames();
  FIND("NOBODY");
  EXPECT_FALSE(FoundFlag);
  EXPECT_EQ(table_.recno, 7);
  EXPECT_TRUE(table::EngineHooks.IxEof());
  EXPECT_EQ(table::EngineHooks.IxPrev(), 5);
  FIND("");
  EXPECT_FALSE(FoundFlag);
  EXPECT_EQ(support::ErrorResult, 0);
  // Only the first ten characters, the key's length, take part in the search.
  FIND("ZORN      and far too long");
  EXPECT_TRUE(FoundFlag);
  EXPECT_EQ(table_.recno, 5);
}

TEST_F(NavigationTest, NextOnTheLastAndPrevOnTheFirstSetTheFlags) {
  OpenNames();
  auto& hooks = table::EngineHooks;
  EXPECT_EQ(hooks.IxLast(), 5);
  // A step beyond the end stays on the same record and raises the flag.
  EXPECT_EQ(hooks.IxNext(), 5);
  EXPECT_TRUE(hooks.IxEof());
  EXPECT_EQ(hooks.IxFirst(), 2);
  EXPECT_EQ(hooks.IxPrev(), 2);
  EXPECT_TRUE(hooks.IxBof());
}

TEST_F(NavigationTest, DescendingAndSoundexFindWithThePlainKey) {
  OpenNames();
  // The slot is closed before a file of the same name is built again.
  ndx::Set_Index_To(TextKey(), "", 1);
  ndx::MakeIndex(TextKey(), "names descending");
  ndx::Set_Index_To(TextKey(), "names descending", 1);
  // Equal keys keep record-number order.
  EXPECT_EQ(Ordered(), (std::vector<std::int32_t>{5, 4, 3, 6, 1, 2}));
  FIND("MEI");
  EXPECT_TRUE(FoundFlag);
  EXPECT_EQ(table_.recno, 1);
  ndx::MakeIndex(TextKey(), "sound soundex");
  ndx::Set_Index_To(TextKey(), "sound soundex", 1);
  ASSERT_EQ(support::ErrorResult, 0);
  // Mayer and MEIER share the code 5600, while MUELLER has 5460.
  FIND("Mayer");
  EXPECT_TRUE(FoundFlag);
  EXPECT_EQ(table_.recno, 1);
}

TEST_F(NavigationTest, SyncFollowsGoAndReportsAMissingKey) {
  OpenNames();
  auto& hooks = table::EngineHooks;
  // Record 6 shares its key with record 3, so the position must be found by record number as well:
  // next is 4, and back again come 6 and 3.
  table_.recno = 6;
  hooks.IxSync();
  EXPECT_EQ(support::ErrorResult, 0);
  EXPECT_EQ(hooks.IxNext(), 4);
  EXPECT_EQ(hooks.IxPrev(), 6);
  EXPECT_EQ(hooks.IxPrev(), 3);
  table_.recno = 7;
  hooks.IxSync();
  EXPECT_TRUE(hooks.IxEof());
  EXPECT_EQ(hooks.IxPrev(), 5);
  // The text is changed behind the index's back, so the key built from it is not in the tree.
  table_.records[0] = "CHANGED   ";
  table_.recno = 1;
  hooks.IxSync();
  EXPECT_EQ(support::ErrorResult, 212);
  EXPECT_EQ(support::ErrorContext,
            "Schlüssel: \"CHANGED\" nicht in Indexdatei: /NAMES.IND. [GO]"_cp437);
}

TEST_F(NavigationTest, EmptyTableGivesZeroAndBothFlags) {
  SetRecords({});
  ndx::MakeIndex([] { return std::string("xx"); }, "empty");
  ndx::Set_Index_To([] { return std::string("xx"); }, "empty", 1);
  ASSERT_EQ(support::ErrorResult, 0);
  auto& hooks = table::EngineHooks;
  EXPECT_EQ(hooks.IxFirst(), 0);
  EXPECT_EQ(hooks.IxLast(), 0);
  EXPECT_TRUE(hooks.IxEof());
  EXPECT_TRUE(hooks.IxBof());
}

TEST_F(NavigationTest, FindWithoutTableOrIndex) {
  SetRecords({"a"});
  FIND("a");
  EXPECT_EQ(support::ErrorResult, 221);
  EXPECT_EQ(support::ErrorContext,
            "Indexdatei nicht geöffnet. beim Suchen von \"a\" in /KAMBRI.DBF [FIND]"_cp437);
  // No index is open here either, yet the error is now 215: a missing table is reported ahead of a
  // missing index.
  table_.open = false;
  FIND("a");
  EXPECT_EQ(support::ErrorResult, 215);
  EXPECT_EQ(support::ErrorContext, "[FIND]");
}

}  // namespace
}  // namespace index_test
