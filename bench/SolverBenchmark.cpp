// Speed of the whole solver run, files included: read the deck and the wave, iterate, write
// every output, for the typical and the largest case of BenchCases.h.
#include <algorithm>
#include <filesystem>
#include <string>

#include "bench/BenchCases.h"
#include "bench/BenchSupport.h"
#include "solver/SolverProgram.h"

namespace grova::bench {
namespace {

// Times the solver in `folder`; its first run's surface peak must be `surfacePeak`.
void Run(benchmark::State& state,
         const std::string& folder,
         int iterations,
         int layers,
         double surfacePeak) {
  double cpu = 0;
  bool checked = false;
  for (auto _ : state) {
    const double start = ProcessCpuSeconds();
    const solver::SolverRunReport report = solver::RunSolverInFolder(folder);
    cpu += ProcessCpuSeconds() - start;
    if (!Check(state, report.exitCode == solver::kExitSuccess, report.message)) break;
    // The iterations are forced to run to their count (the tolerance is never met).
    if (!Check(state,
               report.summary.iterations == iterations,
               "iterations: " + std::to_string(report.summary.iterations))) {
      break;
    }
    if (checked) continue;
    checked = true;
    std::string error;
    const double peak = SurfacePeakOfRun(folder, layers, error);
    if (!Check(state,
               IsStoredFigure(peak, surfacePeak),
               "surface peak " + std::to_string(peak) + " gal, stored " +
                   std::to_string(surfacePeak) + " " + error)) {
      break;
    }
  }
  // Process CPU seconds per run (user + system of all threads), shown in ms.
  state.counters["process_cpu_ms"] =
      benchmark::Counter(1000 * cpu / std::max<double>(1, static_cast<double>(state.iterations())));
}

void BM_TypicalCase(benchmark::State& state) {
  static const std::string folder = TypicalSolverFolder();
  Run(state, folder, 20, 20, kTypicalSurfacePeak);
}
BENCHMARK(BM_TypicalCase)->Apply([](auto* b) { Timed(b, 2.0); });

void BM_LargestCase(benchmark::State& state) {
  static const std::string folder = LargestSolverFolder();
  Run(state, folder, 20, 100, kLargestSurfacePeak);
}
BENCHMARK(BM_LargestCase)->Apply([](auto* b) { Timed(b, 5.0); });

// The floor of the largest case's output phase: writing as many bytes as its outputs hold
// (about 330 MB) with plain buffered I/O into one file (the solver does not sync its outputs).
void BM_LargestCaseWriteFloor(benchmark::State& state) {
  static const std::string folder = LargestSolverFolder();
  static const std::uintmax_t bytes = [] {
    solver::RunSolverInFolder(folder);
    std::uintmax_t total = 0;
    for (const std::filesystem::directory_entry& e : std::filesystem::directory_iterator(folder)) {
      const std::string name = e.path().filename().string();
      if (name != "data.dat" && name != "inp.wav") total += e.file_size();
    }
    return total;
  }();
  const std::string scratch = MakeFolder("write-floor") + "/written";
  for (auto _ : state) {
    if (!Check(state, PlainWrite(scratch, bytes, false), scratch)) break;
  }
  state.counters["written_MB"] = benchmark::Counter(static_cast<double>(bytes) / 1e6);
}
BENCHMARK(BM_LargestCaseWriteFloor)->Apply([](auto* b) { Timed(b, 3.0); });

}  // namespace
}  // namespace grova::bench

int main(int argc, char** argv) {
  return grova::bench::RunBenchmarks(argc, argv);
}
