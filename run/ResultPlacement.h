// Putting a run's result files into the case's result folder as one set.
#pragma once

#include <string>

namespace grova {

// Puts every file of `stage` (a folder of the run's own, ending in "/") into `resultFolder`
// (ending in "/"), replacing files of the same names, so that either the whole new set is in
// place or the earlier set is left whole. The new files are first copied into a folder inside
// the result folder (the same file system: a full disk or a file-size limit stops the run
// there, before any older file is touched), then each older file is moved aside and the new
// one renamed into place; a failure on the way moves every older file back. Files of the
// result folder that the new set does not hold stay as they are. A folder where a result file
// belongs fails the placement. On failure `error` names the file and says why.
bool PutResultsInPlace(const std::string& stage,
                       const std::string& resultFolder,
                       std::string& error);

}  // namespace grova
