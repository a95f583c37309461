// The node records a change holds until it is complete: each node found
// with the bytes written last, however many the change writes (the table
// grows on the way), given out in ascending order, and nothing of one
// change left for the next.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "index/pending_nodes.h"

namespace index_test {
namespace {

using ndx::PendingNodes;

constexpr std::size_t kRecordSize = 24;

void Write(PendingNodes& pending, std::int32_t n, std::uint8_t fill) {
  std::fill_n(pending.Put(n), kRecordSize, fill);
}

bool Holds(const PendingNodes& pending, std::int32_t n, std::uint8_t fill) {
  const std::uint8_t* bytes = pending.Find(n);
  return bytes != nullptr &&
         std::all_of(bytes, bytes + kRecordSize, [fill](std::uint8_t b) { return b == fill; });
}

TEST(PendingNodesTest, FindsTheLastWriteOfEveryNodeAndSortsThem) {
  struct Case {
    const char* name;
    int nodes;  // distinct nodes of the change, enough to grow the table
  };
  for (const Case c : {Case{"one", 1}, Case{"a few", 5}, Case{"many", 3000}}) {
    SCOPED_TRACE(c.name);
    std::vector<std::int32_t> numbers;
    std::mt19937 random(static_cast<unsigned>(c.nodes));
    for (int k = 0; k < c.nodes; ++k) numbers.push_back(1 + 7 * k + static_cast<int>(random() % 7));
    std::shuffle(numbers.begin(), numbers.end(), random);

    PendingNodes pending;
    pending.Begin(kRecordSize, 40000);
    EXPECT_TRUE(pending.Holding());
    EXPECT_EQ(pending.RecordsBefore(), 40000);
    for (const std::int32_t n : numbers) Write(pending, n, static_cast<std::uint8_t>(n));
    // Every second node written again.
    for (std::size_t k = 0; k < numbers.size(); k += 2) Write(pending, numbers[k], 0xEE);
    for (std::size_t k = 0; k < numbers.size(); ++k) {
      EXPECT_TRUE(
          Holds(pending, numbers[k], k % 2 == 0 ? 0xEE : static_cast<std::uint8_t>(numbers[k])))
          << numbers[k];
    }
    EXPECT_EQ(pending.Find(0), nullptr);
    EXPECT_EQ(pending.Find(7 * c.nodes + 8), nullptr);
    std::vector<std::int32_t> sorted = numbers;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(pending.Sorted(), sorted);

    pending.End();
    EXPECT_FALSE(pending.Holding());
    EXPECT_TRUE(pending.Empty());
    // The next change starts with nothing of this one, in the grown table.
    pending.Begin(kRecordSize, 40000);
    for (const std::int32_t n : numbers) EXPECT_EQ(pending.Find(n), nullptr) << n;
    Write(pending, numbers.front(), 0x11);
    EXPECT_TRUE(Holds(pending, numbers.front(), 0x11));
    EXPECT_EQ(pending.Sorted(), std::vector<std::int32_t>{numbers.front()});
  }
}

}  // namespace
}  // namespace index_test
