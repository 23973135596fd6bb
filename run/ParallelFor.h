// The post-processing's one way of using several cores: independent pieces of work (the blocks
// of a history file) spread over threads that all end before the call returns.
#pragma once

#include <functional>

namespace grova {

// Calls body(i) for every i in [0, count), on up to as many threads as the machine has cores
// (the calling thread among them), and returns when every call has returned. The calls must
// not write shared state. An exception thrown by a call is thrown again here, after all
// threads have ended; a thread that cannot be started leaves its share to the others.
void ParallelFor(int count, const std::function<void(int)>& body);

}  // namespace grova
