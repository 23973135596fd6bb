// The solver deck "data.dat": fixed-column cards for the solver program.
#pragma once

#include <string>
#include <vector>

#include "case/AnalysisCase.h"

namespace grova {

// Builds the deck lines, from "CONTROL" to "END". Changes the case as the run expects: layer
// thicknesses rounded to five decimals, and LayerField5 := LayerG0 when ITER0 = 1. Returns
// false, with a Japanese message naming the field, when a value would be written as
// asterisks (the solver would misread the deck).
bool BuildSolverDeck(AnalysisCase& c, std::vector<std::string>& lines, std::string& error);

// Builds the deck and writes it (CP932, CR LF, atomically) to `path`.
bool WriteSolverDeck(AnalysisCase& c, const std::string& path, std::string& error);

}  // namespace grova
