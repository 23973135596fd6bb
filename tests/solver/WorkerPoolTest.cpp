// The solver's worker pool: sized by the processors the process may use, and a loop started
// inside a loop's body runs under that body's own worker id.
#include <gtest/gtest.h>
#include <unistd.h>

#include <condition_variable>
#include <mutex>
#include <set>
#include <vector>

#include "solver/core/WorkerPool.h"
#include "tests/run/ParallelForTestSupport.h"

namespace grova::solver {
namespace {

// The pool is made once per process, so it is counted in a process of its own.
TEST(WorkerPoolDeathTest, SizeFollowsTheAffinityMask) {
  if (test::CurrentProcessorCount() < 3) GTEST_SKIP() << "fewer than 3 processors to narrow";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        test::ScopedProcessors two(2);
        const int size = two.ok() ? WorkerPool::Shared().size() : -1;
        _exit(size == 2 ? 0 : 10 + size);
      },
      ::testing::ExitedWithCode(0),
      "");
}

TEST(WorkerPool, NestedLoopRunsUnderTheCallersWorkerId) {
  WorkerPool& pool = WorkerPool::Shared();
  if (pool.size() < 2) GTEST_SKIP() << "one processor: no worker beside the caller";
  std::mutex lock;
  std::condition_variable seen;
  std::set<int> outerWorkers;
  std::vector<int> mismatches;
  // Each of the two indices waits until both have started, so two different workers run
  // them (whichever thread takes one index, another must take the other).
  pool.For(2, [&](int, int worker) {
    {
      std::unique_lock<std::mutex> guard(lock);
      outerWorkers.insert(worker);
      seen.notify_all();
      seen.wait(guard, [&] { return outerWorkers.size() == 2; });
    }
    for (const bool parallel : {true, false}) {
      pool.For(
          5,
          [&](int, int inner) {
            if (inner != worker) {
              const std::lock_guard<std::mutex> guard(lock);
              mismatches.push_back(inner);
            }
          },
          parallel);
    }
  });
  EXPECT_EQ(outerWorkers.size(), 2u);
  EXPECT_TRUE(mismatches.empty()) << "a nested body ran as worker " << mismatches.front();
  // Outside any body, a loop run in the calling thread is worker 0.
  pool.For(
      3, [&](int, int worker) { EXPECT_EQ(worker, 0); }, false);
}

}  // namespace
}  // namespace grova::solver
