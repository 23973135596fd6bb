// The tests' way of running code on fewer processors, as `taskset` would: the calling thread's
// affinity mask narrowed to the first processors it may use. Threads and processes started
// meanwhile inherit the narrowed mask.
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

// Narrows the calling thread to the first `count` processors of `usable`; false when the
// mask cannot be set.
inline bool NarrowToFirstProcessors(const cpu_set_t& usable, int count) {
  cpu_set_t chosen;
  CPU_ZERO(&chosen);
  for (int c = 0, taken = 0; c < CPU_SETSIZE && taken < count; ++c) {
    if (CPU_ISSET(c, &usable)) {
      CPU_SET(c, &chosen);
      ++taken;
    }
  }
  return sched_setaffinity(0, sizeof chosen, &chosen) == 0;
}

// Narrows the calling thread to its first `count` usable processors and puts the mask back at
// the end of scope; ok() tells whether the mask was set.
class ScopedProcessors {
 public:
  explicit ScopedProcessors(int count) {
    CPU_ZERO(&saved_);
    ok_ =
        sched_getaffinity(0, sizeof saved_, &saved_) == 0 && NarrowToFirstProcessors(saved_, count);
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
