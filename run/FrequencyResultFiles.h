// The solver's transfer-function and response-spectrum outputs turned into the comma-separated
// tables of the result folder, under the requested file names.
#pragma once

#include <string>

#include "case/AnalysisCase.h"

namespace grova {

inline constexpr int kMaxFrequencies = 30000;

// For each transfer-function file 1..TransferFileCount in `workFolder`: reads it and writes its
// table into `resultFolder`. Fails with a message when a file is missing, ends early, lacks an
// "AMP" line, or gives more than 30000 frequencies.
bool ConvertTransferFunctions(const AnalysisCase& run,
                              const std::string& workFolder,
                              const std::string& resultFolder,
                              std::string& error);

// The same for the response-spectrum files 1..SpectrumFileCount ("RSP" lines).
bool ConvertResponseSpectra(const AnalysisCase& run,
                            const std::string& workFolder,
                            const std::string& resultFolder,
                            std::string& error);

}  // namespace grova
