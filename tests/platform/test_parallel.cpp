// The data-parallel loop: how work is split, that every part runs once and is joined, errors,
// nesting, and the thread count's sources.
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/Parallel.h"

namespace {

// Restores the default thread count after a test that sets one.
struct ThreadCountGuard {
  // Exercises the parallel loop: SplitRange cuts a count into index ranges, ParallelRun calls a
  // body once per part, and ParallelFor hands its body ranges to work through. The thread count is
  // a setting shared by the tests, so those that change it hold a guard whose destructor resets
  // it, even when an assertion leaves the test early. Bodies may run on several threads at once
  // and therefore write to separate slots or to atomics.
  ~ThreadCountGuard() { SetParallelThreads(0); }
};

TEST(Parallel, SplitRangeIsContiguousEvenAndBounded) {
  // The grain is a lower bound for the size of a part: 100 items with grain 30 give 3 parts, not
  // 4. A grain or maxParts of 0 acts as 1. For 1000003 items in 7 parts, four parts hold 142858
  // and three hold 142857.
  const struct {
    std::size_t count, grain, maxParts, parts;
  } cases[] = {
      {0, 1, 8, 0},       {1, 1, 8, 1},    {7, 1, 8, 7},   {100, 1, 8, 8},
      {100, 30, 8, 3},    {100, 200, 8, 1}, {100, 0, 8, 8}, {5, 1, 0, 1},
      {1000003, 7, 7, 7}, {9, 3, 1, 1},
  };
  for (const auto& c : cases) {
    const std::vector<IndexRange> r = SplitRange(c.count, c.grain, c.maxParts);
    ASSERT_EQ(r.size(), c.parts) << c.count << "/" << c.grain << "/" << c.maxParts;
    // Each range must begin where the one before ended, and lo and hi collect the smallest and
    // largest size.
    std::size_t at = 0, lo = c.count, hi = 0;
    for (const IndexRange& x : r) {
      EXPECT_EQ(x.begin, at);
      EXPECT_LT(x.begin, x.end);
      lo = std::min(lo, x.end - x.begin);
      hi = std::max(hi, x.end - x.begin);
      at = x.end;
    }
    EXPECT_EQ(at, c.count);
    if (!r.empty()) {
      EXPECT_LE(hi - lo, 1u);
    }
  }
}

TEST(Parallel, EveryPartRunsOnceForAnyThreadCount) {
  ThreadCountGuard guard;
  for (int threads : {1, 2, 7, 16}) {
    SetParallelThreads(threads);
    ASSERT_EQ(ParallelThreads(), threads);
    for (std::size_t parts : {0u, 1u, 3u, 100u}) {
      std::vector<int> hits(parts, 0);  // each part writes only its own slot
      ParallelRun(parts, [&](std::size_t k) { ++hits[k]; });
      for (std::size_t k = 0; k < parts; ++k) EXPECT_EQ(hits[k], 1) << threads << " " << k;
    }
    std::vector<int> cover(1000, 0);
    // The ranges do not overlap, so the plain increments need no lock, and a count other than 1
    // means a gap or an overlap.
    ParallelFor(cover.size(), 10, [&](std::size_t b, std::size_t e) {
      for (std::size_t i = b; i < e; ++i) ++cover[i];
    });
    for (int v : cover) ASSERT_EQ(v, 1);
  }
}

TEST(Parallel, OneThreadRunsInOrderOnTheCaller) {
  ThreadCountGuard guard;
  SetParallelThreads(1);
  const std::thread::id self = std::this_thread::get_id();
  std::vector<std::size_t> order;
  ParallelRun(5, [&](std::size_t k) {
    EXPECT_EQ(std::this_thread::get_id(), self);
    // The unguarded push_back is sound only because a single thread runs all the parts on the
    // caller.
    order.push_back(k);
  });
  EXPECT_EQ(order, (std::vector<std::size_t>{0, 1, 2, 3, 4}));
}

TEST(Parallel, ErrorOfTheLowestFailingPartIsRethrownAfterTheJoin) {
  ThreadCountGuard guard;
  SetParallelThreads(4);
  std::atomic<int> ran{0};
  try {
    ParallelRun(40, [&](std::size_t k) {
      ++ran;
      // Two parts fail, and either may throw first in time. The error reported must still be that
      // of part 9.
      if (k == 9 || k == 30) throw std::runtime_error(std::to_string(k));
    });
    FAIL() << "no exception";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "9");
  }
  EXPECT_EQ(ran.load(), 40);  // the other parts still ran, all before the return
}

TEST(Parallel, NestedLoopsAndConcurrentCallersFinish) {
  ThreadCountGuard guard;
  SetParallelThreads(3);
  std::atomic<int> inner{0};
  auto work = [&] {
    // The inner loop starts while a part of the outer one is still running, and a second caller
    // does the same. If waiting loops blocked each other, this test would hang.
    ParallelRun(6, [&](std::size_t) { ParallelRun(5, [&](std::size_t) { ++inner; }); });
  };
  std::thread other(work);
  work();
  other.join();
  // Two callers with 6 outer and 5 inner parts each make 60.
  EXPECT_EQ(inner.load(), 2 * 6 * 5);
}

TEST(Parallel, ThreadCountTokens) {
  // Only plain digits from 0 to 1024 are accepted, without sign, blank, point or hex prefix.
  const struct {
    const char* text;
    bool ok;
    int n;
  } cases[] = {{"0", true, 0},      {"1", true, 1},       {"16", true, 16}, {"1024", true, 1024},
               {"1025", false, 0},  {"", false, 0},       {"-1", false, 0}, {"+2", false, 0},
               {" 2", false, 0},    {"2.0", false, 0},    {"0x4", false, 0}, {"99999", false, 0}};
  for (const auto& c : cases) {
    int n = -7;
    EXPECT_EQ(ParseThreadCount(c.text, &n), c.ok) << c.text;
    // The output is checked only on success; its value after a refusal is left open.
    if (c.ok) {
      EXPECT_EQ(n, c.n) << c.text;
    }
  }
  ThreadCountGuard guard;
  SetParallelThreads(5);
  EXPECT_EQ(ParallelThreads(), 5);
  SetParallelThreads(0);
  // Setting 0 returns to the default, which may depend on the machine, so only the lower bound is
  // tested.
  EXPECT_GE(ParallelThreads(), 1);
  EXPECT_GE(HardwareThreads(), 1);
}

}  // namespace
