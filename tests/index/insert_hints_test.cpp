// Where the descents of new keys start: a remembered node for keys in its
// range, the root otherwise, and after a subtree was laid out anew the root
// for the ranges of its nodes alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "index/insert_hints.h"

namespace index_test {
namespace {

using ndx::InsertHints;

// A descent of `key` from where the hints start it, narrowed by the given
// steps, that attaches node `node`.
void Attach(InsertHints& hints, const std::string& key,
            const std::vector<std::pair<std::string, bool>>& steps, std::int32_t node) {
  InsertHints::Start& start = hints.Begin(key);
  for (const auto& [node_key, right] : steps) {
    start.Range.Narrow(node_key, right);
    ++start.Depth;
  }
  hints.Attached(node);
}

// Node 2 for the keys from "D" below "H", node 3 for those from "P" on.
void RememberTwo(InsertHints& hints) {
  Attach(hints, "E", {{"H", false}, {"D", true}}, 2);
  Attach(hints, "Q", {{"H", true}, {"P", true}}, 3);
}

TEST(InsertHintsTest, ForgettingNodesLeavesTheOtherRangesInUse) {
  {
    InsertHints hints;
    RememberTwo(hints);
    EXPECT_EQ(hints.Begin("F").Node, 2);
    EXPECT_EQ(hints.Begin("F").Depth, 3);
    EXPECT_EQ(hints.Begin("Z").Node, 3);
    EXPECT_EQ(hints.Begin("A").Node, 1);
  }

  struct Case {
    const char* name;
    std::vector<std::int32_t> forgotten;
    std::int32_t start_f;  // where the descent of "F" starts then
    std::int32_t start_z;
  };
  const Case cases[] = {
      {"nodes without hints", {4, 5, 9}, 2, 3},
      {"one of them", {2, 7}, 1, 3},
      {"both, among more nodes than hints", {1, 2, 3, 4, 5, 6}, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InsertHints hints;
    RememberTwo(hints);
    hints.Forget(c.forgotten);
    EXPECT_EQ(hints.Begin("F").Node, c.start_f);
    EXPECT_EQ(hints.Begin("Z").Node, c.start_z);
    // A key attached where a range was forgotten is remembered again.
    Attach(hints, "F", {{"H", false}, {"D", true}, {"E", true}}, 8);
    EXPECT_EQ(hints.Begin("G").Node, 8);
  }
}

}  // namespace
}  // namespace index_test
