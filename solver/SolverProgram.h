// The solver program's whole run in one folder: read "data.dat" and "inp.wav", analyse, write
// every output and the log "result.lst". The executable calls it with its current folder;
// tests and the benchmark call it with a folder of their own.
#pragma once

#include <string>

#include "solver/core/SolverSummary.h"

namespace grova::solver {

// Exit statuses of the program.
inline constexpr int kExitSuccess = 0;      // also when the iteration did not converge
inline constexpr int kExitInputError = 1;   // deck, wave or request unusable or not supported
inline constexpr int kExitOutputError = 2;  // an output file could not be written
inline constexpr int kExitInternalError = 3;

struct SolverRunReport {
  int exitCode = kExitInternalError;
  std::string message;  // failures: the Japanese message (also in "result.lst")
  SolverSummary summary;
  std::string largeStrain;  // the log's line on strains beyond kLargeStrain, or empty
};

SolverRunReport RunSolverInFolder(const std::string& folder);

}  // namespace grova::solver
