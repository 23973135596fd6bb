// What every benchmark program shares: its self-check and its two ways of running.
//
// Each benchmark checks its own output once (counts, a known value), so that a fast wrong
// result cannot pass; a failed check marks the benchmark as errored and makes the program
// exit with 1. With GROVA_BENCH_SMOKE set in the environment every benchmark runs one
// iteration: the test suite runs the programs that way to keep them working, never to time.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace grova::bench {

inline bool& CheckFailed() {
  static bool failed = false;
  return failed;
}

// Records a failed self-check: the benchmark stops with `what` as its error.
inline bool Check(benchmark::State& state, bool ok, const std::string& what) {
  if (!ok) {
    CheckFailed() = true;
    state.SkipWithError(what.c_str());
  }
  return ok;
}

inline bool SmokeRun() {
  return std::getenv("GROVA_BENCH_SMOKE") != nullptr;
}

// The timing settings of a benchmark: at least `minSeconds` of runs, or one run when smoked.
inline benchmark::internal::Benchmark* Timed(benchmark::internal::Benchmark* b, double minSeconds) {
  b->Unit(benchmark::kMillisecond)->UseRealTime();
  return SmokeRun() ? b->Iterations(1) : b->MinTime(minSeconds);
}

// CPU time of the whole process, every worker thread included (the benchmark's own CPU column
// counts the main thread only).
inline double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// The benchmark program's main, after any set-up of its own.
inline int RunBenchmarks(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return CheckFailed() ? 1 : 0;
}

}  // namespace grova::bench
