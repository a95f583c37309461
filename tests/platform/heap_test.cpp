/*
 * Checks the heap budget, which only counts bytes against a limit, and HeapBlock, which holds a
 * share of the installed platform's budget for its lifetime.
 */
#include "platform/heap.h"

#include <gtest/gtest.h>

#include "platform/memory_platform.h"

namespace platform {
namespace {

TEST(HeapBudgetTest, TakeFailsWithoutTakingWhenShort) {
  HeapBudget heap(1000);
  EXPECT_TRUE(heap.Take(600));
  // Of 1000 bytes 400 are left, so 401 are refused and none are counted.
  EXPECT_FALSE(heap.Take(401));
  EXPECT_EQ(heap.MaxAvail(), 400u);
  EXPECT_TRUE(heap.Take(400));
  EXPECT_EQ(heap.MaxAvail(), 0u);
  heap.Give(1000);
  EXPECT_EQ(heap.Used(), 0u);
}

TEST(HeapBudgetTest, LimitBelowUseLeavesNothing) {
  HeapBudget heap(1000);
  ASSERT_TRUE(heap.Take(800));
  heap.SetLimit(500);
  // With 800 used above a limit of 500 the rest is 0, not a wrapped difference.
  EXPECT_EQ(heap.MaxAvail(), 0u);
  EXPECT_FALSE(heap.Take(1));
  heap.Give(800);
  EXPECT_EQ(heap.MaxAvail(), 500u);
  EXPECT_EQ(HeapBudget().Limit(), 64u * 1024 * 1024);
}

TEST(HeapBlockTest, GivesBackWhatItTook) {
  MemoryPlatform platform;
  ScopedPlatform installed(platform);
  HeapBudget& heap = platform.heap();
  heap.SetLimit(100);
  {
    HeapBlock a(60);
    EXPECT_TRUE(a);
    HeapBlock b(60);
    EXPECT_FALSE(b);
    EXPECT_EQ(heap.Used(), 60u);
    HeapBlock moved(std::move(a));
    EXPECT_FALSE(a);
    EXPECT_EQ(moved.size(), 60u);
    // Moves pass the 60 bytes on without counting them twice.
    b = std::move(moved);
    EXPECT_EQ(heap.Used(), 60u);
  }
  EXPECT_EQ(heap.Used(), 0u);
}

}  // namespace
}  // namespace platform
