// Speed of the post-processing of the largest run: from the solver's outputs ("result.max",
// "fort.tmp", the requested time-history, transfer and spectrum files, about 330 MB) to
// MaxResults, WaveData and the result files of the case's result folder, as the "解析" road
// does it after the solver has ended.
#include <cmath>
#include <filesystem>
#include <string>

#include "bench/BenchCases.h"
#include "bench/BenchRun.h"
#include "bench/BenchSupport.h"

namespace grova::bench {
namespace {

namespace fs = std::filesystem;

void BM_PostProcessLargest(benchmark::State& state) {
  static PreparedRun run = PrepareLargestRun();
  if (!Check(state, run.error.empty(), run.error)) return;
  bool checked = false;
  for (auto _ : state) {
    RunResultsPtr results;
    DisplaySettings display;
    const RunOutcome outcome = RunWithPreparedOutputs(run, results, display);
    if (!Check(state, outcome.status == RunStatus::Succeeded, outcome.message)) break;
    if (checked) continue;
    checked = true;
    // 100 layers of 40000 steps, the surface peak is the stored figure, and the one of
    // "fort.tmp" agrees with the one of "result.max" to the four digits both files print.
    const RunResults& r = *results;
    const float fromHistory = r.waves.WaveMax[WaveKind::EFA][1];
    const float fromMaxima = r.max.MaxResponseTable[MaxColumn::MaxAcc][1];
    Check(state, r.NLAY == 100 && r.StepCount == 40000, "layers or steps");
    Check(state,
          IsStoredFigure(fromMaxima, kLargestSurfacePeak),
          "surface peak " + std::to_string(fromMaxima) + " gal, stored " +
              std::to_string(kLargestSurfacePeak));
    Check(state,
          fromMaxima > 0 && std::fabs(fromHistory - fromMaxima) <= 1e-3f * fromMaxima,
          "surface peak " + std::to_string(fromHistory) + " / " + std::to_string(fromMaxima));
    Check(state, fs::exists(run.paths.ResultFolder() + "ResultMx.csv"), "ResultMx.csv");
  }
}
BENCHMARK(BM_PostProcessLargest)->Apply([](auto* b) { Timed(b, 5.0); });

// The floor of the post-processing: reading the solver's outputs and writing as many bytes as
// the post-processing writes (the result files and the rewritten request file), with plain
// buffered I/O of 64 KB blocks, each written file synced as the program's files are.
void BM_PlainIoFloor(benchmark::State& state) {
  static PreparedRun run = PrepareLargestRun();
  if (!Check(state, run.error.empty(), run.error)) return;
  static const std::uintmax_t written = [] {
    RunResultsPtr results;
    DisplaySettings display;
    RunWithPreparedOutputs(run, results, display);
    std::uintmax_t bytes = fs::file_size(run.outputs + "/time.out");  // rewritten in place
    for (const fs::directory_entry& e : fs::directory_iterator(run.paths.ResultFolder())) {
      bytes += e.file_size();
    }
    return bytes;
  }();
  const std::string scratch = MakeFolder("plain-io") + "/written";
  std::uintmax_t read = 0;
  for (auto _ : state) {
    read = PlainRead(run.outputs);
    if (!Check(state, PlainWrite(scratch, written, true), scratch)) break;
  }
  state.counters["read_MB"] = benchmark::Counter(static_cast<double>(read) / 1e6);
  state.counters["written_MB"] = benchmark::Counter(static_cast<double>(written) / 1e6);
}
BENCHMARK(BM_PlainIoFloor)->Apply([](auto* b) { Timed(b, 3.0); });

}  // namespace
}  // namespace grova::bench

int main(int argc, char** argv) {
  return grova::bench::RunBenchmarks(argc, argv);
}
