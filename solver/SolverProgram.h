// The solver program's whole run in one folder: read "data.dat" and "inp.wav", analyse, write
// every output and the log "result.lst". The executable calls it with its current folder;
// tests and the benchmark call it with a folder of their own. A run holds its folder alone
// (a lock that the system releases when the process ends, however it ends): a second run in
// the same folder refuses at once and touches nothing.
#pragma once

#include <string>

#include "solver/core/SolverSummary.h"

namespace grova::solver {

// Exit statuses of the program.
inline constexpr int kExitSuccess = 0;  // also when the iteration did not converge
// deck, wave or request unusable or not supported, or a result no soil can have
inline constexpr int kExitInputError = 1;
inline constexpr int kExitOutputError = 2;  // an output file could not be written
inline constexpr int kExitInternalError = 3;
inline constexpr int kExitFolderInUse = 4;  // another run holds the folder; nothing was touched

struct SolverRunReport {
  int exitCode = kExitInternalError;
  std::string message;  // failures: the Japanese message (also in "result.lst")
  SolverSummary summary;
  std::string largeStrain;  // the log's line on strains beyond kLargeStrain, or empty
};

SolverRunReport RunSolverInFolder(const std::string& folder);

}  // namespace grova::solver
