// The tests' way of running code on fewer processors, as `taskset` would: the calling thread's
// affinity mask narrowed to the first processors it may use, and put back at the end of scope.
// Threads started meanwhile inherit the narrowed mask.
#pragma once

#include <sched.h>

namespace grova::test {

// The processors the calling thread may use now.
inline int CurrentProcessorCount() {
  cpu_set_t usable;
  CPU_ZERO(&usable);
  if (sched_getaffinity(0, sizeof usable, &usable) != 0) return 0;
  return CPU_COUNT(&usable);
}

class ScopedProcessors {
 public:
  // Narrows the calling thread to its first `count` usable processors; ok() tells whether the
  // mask was set.
  explicit ScopedProcessors(int count) {
    CPU_ZERO(&saved_);
    if (sched_getaffinity(0, sizeof saved_, &saved_) != 0) return;
    cpu_set_t chosen;
    CPU_ZERO(&chosen);
    for (int c = 0, taken = 0; c < CPU_SETSIZE && taken < count; ++c) {
      if (CPU_ISSET(c, &saved_)) {
        CPU_SET(c, &chosen);
        ++taken;
      }
    }
    ok_ = sched_setaffinity(0, sizeof chosen, &chosen) == 0;
  }
  ~ScopedProcessors() {
    if (ok_) sched_setaffinity(0, sizeof saved_, &saved_);
  }
  bool ok() const { return ok_; }
  ScopedProcessors(const ScopedProcessors&) = delete;
  ScopedProcessors& operator=(const ScopedProcessors&) = delete;

 private:
  cpu_set_t saved_;
  bool ok_ = false;
};

}  // namespace grova::test
