// The solver deck "data.dat": fixed-column cards for the solver program.
#pragma once

#include <string>
#include <vector>

#include "case/AnalysisCase.h"

namespace grova {

// The smallest layer thickness the deck can carry, m: thicknesses are written rounded to five
// decimals, so a thinner layer would reach the solver as 0.
inline constexpr float kSmallestDeckThickness = 0.00001f;

// Brings the layers into the form the deck and the run expect: the thicknesses above the base
// rounded to five decimals, and LayerField5 := LayerG0 when ITER0 = 1.
void NormalizeLayersForDeck(AnalysisCase& c);

// The deck lines of a case as it stands, from "CONTROL" to "END"; the case is written as
// NormalizeLayersForDeck left it. Returns false,
// with a Japanese message naming the first such field, when a value would be written as
// asterisks or is not a number, a count exceeds its array, or a text holds a line end (the
// solver would misread the deck).
bool WriteDeckLines(const AnalysisCase& c, std::vector<std::string>& lines, std::string& error);

// NormalizeLayersForDeck, then WriteDeckLines. Changes the case as the run expects: layer
// thicknesses rounded to five decimals, and LayerField5 := LayerG0 when ITER0 = 1. Returns
// false, with a Japanese message naming the first such field, when a value would be written as
// asterisks or is not a number, a count exceeds its array, or a text holds a line end (the
// solver would misread the deck); the case is then left unchanged.
bool BuildSolverDeck(AnalysisCase& c, std::vector<std::string>& lines, std::string& error);

// Builds the deck and writes it (CP932, CR LF, atomically) to `path`. The case changes only
// when the deck was written.
bool WriteSolverDeck(AnalysisCase& c, const std::string& path, std::string& error);

}  // namespace grova
