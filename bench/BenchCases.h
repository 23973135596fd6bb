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

// The surface's peak acceleration (gal) of each case's run, as "result.max" gives it. Stored
// from a run of the solver; a benchmark whose run gives another figure has timed a wrong
// result.
inline constexpr double kTypicalSurfacePeak = 566.06;
inline constexpr double kLargestSurfacePeak = 328.62;

// Whether `value` is the stored `figure`, to 0.1 %: "result.max" prints four digits, and what
// may change between builds (the AVX2 or the plain copy of a loop, the FFT library's choice of
// algorithm, the compiler's contraction of products) moves the peak by far less, while a wrong
// factor anywhere in the analysis moves it by percents.
bool IsStoredFigure(double value, double figure);

// The surface's peak acceleration that "result.max" in the solver folder `folder` gives for a
// run of `layers` layers (the base included), or -1 with `error` set.
double SurfacePeakOfRun(const std::string& folder, int layers, std::string& error);

// A solver working folder with "data.dat" and "inp.wav" of the case, ready for the solver.
std::string TypicalSolverFolder();
std::string LargestSolverFolder();

}  // namespace grova::bench
