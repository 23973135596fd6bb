// The program's one way of counting the cores it may use, and the post-processing's way of
// using them: independent pieces of work (the blocks of a history file) spread over threads
// that all end before the call returns. The solver's worker pool is sized by the same count.
#pragma once

#include <functional>

namespace grova {

// The processors this process may run on: the calling thread's affinity mask, as `taskset`,
// a container or a batch system sets it; the machine's count when the mask cannot be read.
// At least 1. More threads than this only queue for the same processors.
int UsableProcessors();

// The threads ParallelFor uses for `count` calls: no more than the calls, nor than
// UsableProcessors() (the calling thread among them).
int ParallelForThreads(int count);

// Calls body(i) for every i in [0, count), on ParallelForThreads(count) threads (the calling
// thread among them), and returns when every call has returned. The calls must not write
// shared state. An exception thrown by a call is thrown again here, after all threads have
// ended; a thread that cannot be started leaves its share to the others.
void ParallelFor(int count, const std::function<void(int)>& body);

}  // namespace grova
