// The application's run of the largest case without the solver: the solver's outputs are made
// once, and each run of the program's "解析" road then finds them in its working folder (hard
// links, so that no copying is timed) and turns them into the results and the result files.
#pragma once

#include <memory>
#include <string>

#include "case/AnalysisCase.h"
#include "run/RunAnalysis.h"

namespace grova::bench {

struct PreparedRun {
  std::string outputs;  // the solver's working folder after its run (data.dat, inp.wav, outputs)
  std::unique_ptr<AnalysisCase> kase;
  CasePaths paths;  // the case folder, in which the wave lies and the result folder is made
  RunEnvironment environment;
  std::string error;  // why preparing failed, or empty
};

// Runs the solver on the largest case once.
PreparedRun PrepareLargestRun();

// The "解析" road with the prepared outputs standing in for the solver: the checks, the deck,
// the wave copy, then the post-processing into `results`, `display` and the result files.
RunOutcome RunWithPreparedOutputs(PreparedRun& run,
                                  RunResultsPtr& results,
                                  DisplaySettings& display);

}  // namespace grova::bench
