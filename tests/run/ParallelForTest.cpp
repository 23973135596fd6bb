// The post-processing's parallel loop: it uses only the processors the process may run on,
// and every index is run once.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "run/ParallelFor.h"
#include "tests/run/ParallelForTestSupport.h"

namespace grova {
namespace {

TEST(ParallelFor, ThreadsFollowTheAffinityMask) {
  if (test::CurrentProcessorCount() < 3) GTEST_SKIP() << "fewer than 3 processors to narrow";
  test::ScopedProcessors two(2);
  ASSERT_TRUE(two.ok());
  EXPECT_EQ(UsableProcessors(), 2);
  EXPECT_EQ(ParallelForThreads(1000), 2);
  EXPECT_EQ(ParallelForThreads(1), 1);

  std::mutex lock;
  std::set<std::thread::id> threads;
  std::vector<std::atomic<int>> runs(500);
  ParallelFor(static_cast<int>(runs.size()), [&](int i) {
    ++runs[static_cast<std::size_t>(i)];
    const std::lock_guard<std::mutex> guard(lock);
    threads.insert(std::this_thread::get_id());
  });
  EXPECT_LE(threads.size(), 2u);
  for (const std::atomic<int>& r : runs) EXPECT_EQ(r.load(), 1);
}

TEST(ParallelFor, UsesEveryUsableProcessor) {
  EXPECT_EQ(UsableProcessors(), test::CurrentProcessorCount());
  EXPECT_EQ(ParallelForThreads(100000), test::CurrentProcessorCount());
}

}  // namespace
}  // namespace grova
