// The solver deck import: a file in the card format of "data.dat" (written by this program or
// elsewhere) read into the analysis case. Blocks may be missing or repeated, lines that are no
// keyword are passed over, and the layer block may list only the last layer of each group of
// equal layers. What the deck does not carry keeps its value; the four request tables start
// empty. The writer's fixed trailer (the all-layer histories the run asks for, "fort.tmp"
// first) is recognised and dropped, so a deck written by this program imports back into the
// case it came from. Nothing is copied anywhere.
#pragma once

#include <string>
#include <vector>

#include "case/AnalysisCase.h"
#include "case/SolverDeckReader.h"

namespace grova {

// Reads the deck at `path` into `c`, then runs NormalizeOpenedCase and ClearMaterialExtras.
// The deck is read into a copy that replaces `c` (by assignment) only when the whole deck was
// read and normalised; on failure `c` is untouched and `error` names the file, the line and
// what was wrong. Request file names must pass IsAcceptableRequestFileName; CaseStatus is
// never changed.
bool ReadSolverDeck(const std::string& path, AnalysisCase& c, SolverDeckError& error);

// The same for deck lines already decoded (UTF-8, without line ends); `path` only names the
// file in messages.
bool ImportSolverDeckLines(const std::vector<std::string>& lines,
                           const std::string& path,
                           AnalysisCase& c,
                           SolverDeckError& error);

// The rules the import reads a deck by: layer cards fill the layers above them, at most 100
// materials, and room for the trailer's three time-history files beyond the case's 50.
DeckReadRules DeckImportRules();

}  // namespace grova
