// The cases the benchmarks time: a typical one (20 layers, the sample record of 2688 points,
// 20 iterations) and the largest the application allows (100 layers, 40000 points, NT1 65536,
// 20 iterations, every output requested). The iterations are forced to run to their count.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "case/AnalysisCase.h"

namespace grova::bench {

// An empty folder of that name in this program run's folder under the system's temporary
// folder (ends without "/"); the run's folder is removed when the program ends.
std::string MakeFolder(const std::string& name);

// The case itself, its wave file named "inp.wav" in `waveFolder` (ends in "/").
std::unique_ptr<AnalysisCase> TypicalCase(const std::string& waveFolder);
std::unique_ptr<AnalysisCase> LargestCase(const std::string& waveFolder);

// The floor of a run's file work: plain buffered I/O in 64 KB blocks. PlainRead reads every
// file of a folder and returns the bytes read; PlainWrite writes `bytes` bytes into one file,
// synced to the disk when `sync` (as the application's result files are; the solver's outputs
// are not).
std::uintmax_t PlainRead(const std::string& folder);
bool PlainWrite(const std::string& path, std::uintmax_t bytes, bool sync);

// A solver working folder with "data.dat" and "inp.wav" of the case, ready for the solver.
std::string TypicalSolverFolder();
std::string LargestSolverFolder();

}  // namespace grova::bench
