// A fixed set of worker threads that run the index loops of the solver in parallel
// ("parallel for" with dynamic scheduling). Idle workers sleep on a condition variable rather
// than spin, so a busy machine loses no time to them.
#pragma once

#include <functional>
#include <memory>

namespace grova::solver {

class WorkerPool {
 public:
  // The pool of the process: one worker per processor it may use (UsableProcessors(), the
  // caller being one of them), counted when the pool is first used.
  // Throws std::bad_alloc when its threads cannot start (a later call tries again).
  static WorkerPool& Shared();

  // Number of workers, the calling thread included; worker ids run 0..size()-1.
  int size() const;

  // Calls body(index, worker) for every index in [0, count) and returns when all are done.
  // Indices are handed out one at a time. A call from inside a body runs in the calling thread
  // under that body's own worker id; one with `parallel` false from outside any body runs in
  // the calling thread as worker 0. The first exception a body throws is rethrown here after
  // the loop has ended.
  void For(int count, const std::function<void(int index, int worker)>& body, bool parallel = true);

  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

 private:
  explicit WorkerPool(int threads);
  void Stop();  // ends and joins the workers
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace grova::solver
