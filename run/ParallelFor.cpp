/*
 * Spreads calls over threads by letting each one, the caller included, take the next index from a
 * shared atomic counter, so a slow call holds up only its own thread.
 */
#include "run/ParallelFor.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace grova {

int UsableProcessors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    const int count = CPU_COUNT(&set);
    if (count > 0) return count;
  }
  return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

int ParallelForThreads(int count) {
  return std::max(1, std::min(count, UsableProcessors()));
}

void ParallelFor(int count, const std::function<void(int)>& body) {
  if (count <= 0) return;
  const int threads = ParallelForThreads(count);
  std::atomic<int> next{0};
  std::mutex failureLock;
  std::exception_ptr failure;
  auto work = [&] {
    // The atomic increment hands out each index once: with count 3 and two threads, one may run 0
    // and 2 while the other runs 1.
    for (int i = next++; i < count; i = next++) {
      try {
        body(i);
      } catch (...) {
        const std::lock_guard<std::mutex> lock(failureLock);
        if (!failure) failure = std::current_exception();
        next = count;  // the others stop taking work
      }
    }
  };
  std::vector<std::thread> helpers;
  // Room for all helpers up front: a reallocation failing in emplace_back would destroy joinable
  // threads, which ends the program.
  helpers.reserve(static_cast<std::size_t>(threads - 1));
  for (int t = 1; t < threads; ++t) {
    try {
      helpers.emplace_back(work);
    } catch (const std::system_error&) {
      break;  // no more threads: the ones started, and this one, do the rest
    }
  }
  // work catches what body throws, so the joins are reached while the locals it captured still
  // exist.
  work();
  for (std::thread& helper : helpers) helper.join();
  if (failure) std::rethrow_exception(failure);
}

}  // namespace grova
