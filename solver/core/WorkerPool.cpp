#include "solver/core/WorkerPool.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

#include "run/ParallelFor.h"

namespace grova::solver {
namespace {
// The worker id of the body this thread is running, or -1 outside any body: a loop started
// inside a body runs in this thread under the same id, so per-worker scratch stays the
// thread's own.
thread_local int bodyWorker = -1;
}  // namespace

struct WorkerPool::State {
  std::mutex mutex;
  std::condition_variable wake;
  std::condition_variable done;
  std::vector<std::thread> threads;
  bool stopping = false;
  long generation = 0;
  // The loop being run.
  const std::function<void(int, int)>* body = nullptr;
  int count = 0;
  std::atomic<int> next{0};
  // Workers join a loop only while it is open, that is until the caller has run out of
  // indices; the caller then waits only for the workers inside it, never for one that the
  // system has not yet scheduled (on a busy machine that wait would be most of a short loop).
  bool open = false;
  int busy = 0;  // workers (not the caller) inside this loop
  std::exception_ptr failure;

  void Work(int worker) {
    bodyWorker = worker;
    for (;;) {
      const int index = next.fetch_add(1, std::memory_order_relaxed);
      if (index >= count) break;
      try {
        (*body)(index, worker);
      } catch (...) {
        std::lock_guard<std::mutex> lock(mutex);
        if (!failure) failure = std::current_exception();
        next.store(count, std::memory_order_relaxed);
      }
    }
    bodyWorker = -1;
  }

  void Loop(int worker) {
    long seen = 0;
    for (;;) {
      {
        std::unique_lock<std::mutex> lock(mutex);
        wake.wait(lock, [&] { return stopping || generation != seen; });
        if (stopping) return;
        seen = generation;
        if (!open) continue;
        ++busy;
      }
      Work(worker);
      std::lock_guard<std::mutex> lock(mutex);
      if (--busy == 0) done.notify_one();
    }
  }
};

WorkerPool& WorkerPool::Shared() {
  static WorkerPool pool(grova::UsableProcessors());
  return pool;
}

WorkerPool::WorkerPool(int threads) : state_(std::make_unique<State>()) {
  try {
    state_->threads.reserve(static_cast<std::size_t>(std::max(0, threads - 1)));
    for (int w = 1; w < threads; ++w) state_->threads.emplace_back([this, w] { state_->Loop(w); });
  } catch (...) {
    // A thread that cannot start (no memory for its stack, the process limit reached) is the
    // program's low memory: the workers already started end, and the caller hears bad_alloc.
    Stop();
    throw std::bad_alloc();
  }
}

void WorkerPool::Stop() {
  {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->stopping = true;
  }
  state_->wake.notify_all();
  for (std::thread& t : state_->threads) t.join();
  state_.reset();
}

WorkerPool::~WorkerPool() {
  Stop();
}

int WorkerPool::size() const {
  return static_cast<int>(state_->threads.size()) + 1;
}

void WorkerPool::For(int count, const std::function<void(int, int)>& body, bool parallel) {
  if (count <= 0) return;
  State& s = *state_;
  if (!parallel || count == 1 || s.threads.empty() || bodyWorker >= 0) {
    const int outer = bodyWorker;
    const int worker = outer >= 0 ? outer : 0;
    bodyWorker = worker;
    try {
      for (int i = 0; i < count; ++i) body(i, worker);
    } catch (...) {
      bodyWorker = outer;
      throw;
    }
    bodyWorker = outer;
    return;
  }
  // One loop at a time: a second caller thread waits for the first.
  static std::mutex callers;
  std::lock_guard<std::mutex> only(callers);
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    s.body = &body;
    s.count = count;
    s.next.store(0, std::memory_order_relaxed);
    s.open = true;
    s.failure = nullptr;
    ++s.generation;
  }
  // Only as many workers as there are indices beside the caller's.
  const int helpers = std::min(count - 1, static_cast<int>(s.threads.size()));
  if (helpers == static_cast<int>(s.threads.size())) {
    s.wake.notify_all();
  } else {
    for (int i = 0; i < helpers; ++i) s.wake.notify_one();
  }
  s.Work(0);
  std::exception_ptr failure;
  {
    std::unique_lock<std::mutex> lock(s.mutex);
    s.open = false;
    s.done.wait(lock, [&] { return s.busy == 0; });
    failure = s.failure;
    s.body = nullptr;
  }
  if (failure) std::rethrow_exception(failure);
}

}  // namespace grova::solver
