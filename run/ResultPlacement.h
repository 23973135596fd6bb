// Putting a run's result files into the case's result folder as one set, recoverably: whatever
// moment the process dies, the next placement or recovery finds one whole set, old or new.
#pragma once

#include <string>
#include <string_view>

namespace grova {

// Puts every file of `stage` (a folder of the run's own, ending in "/") into `resultFolder`
// (ending in "/"), replacing files of the same names, so that either the whole new set is in
// place or the earlier set is left whole. The new files are first copied into a hidden folder
// ".grova-new-*" inside the result folder (the same file system: a full disk or a file-size
// limit stops the run there, before any older file is touched). Then a journal
// ".grova-placement", written atomically, names that folder, the hidden folder ".grova-old-*"
// the older files move to, the file names and the direction; each older file is moved aside
// and the new one renamed into place; the journal goes last. A failure on the way turns the
// journal's direction back and moves every older file back. A process that dies meanwhile
// leaves the journal, and RecoverResultPlacement finishes its direction. The placement holds
// the folder's lock (it dies with the process), so a second process never works on the same
// folder at once. Files of the result folder that the new set does not hold stay as they are.
// A folder where a result file belongs fails the placement. On failure `error` names the file
// and says why.
bool PutResultsInPlace(const std::string& stage,
                       const std::string& resultFolder,
                       std::string& error);

// Finishes a placement into `resultFolder` (ending in "/") that a process ended in the middle
// of, in the direction its journal gives (the new set when all of it was beside the older one,
// else the older set), and removes the hidden folders of placements that are over. Nothing to
// do, or another process placing into the folder right now: true. False, with `error`, when
// the folder cannot be put right (the journal and the hidden folders then stay for a later try).
bool RecoverResultPlacement(const std::string& resultFolder, std::string& error);

// RecoverResultPlacement for each folder directly in `caseFolder` (ending in "/") that holds a
// journal or hidden folders of a placement: the result folders of the cases saved there.
void RecoverResultPlacementsIn(const std::string& caseFolder);

// For tests of a process that dies part-way: called before each step that changes the result
// folder ("journal", "rename", "finish"); nullptr (the default) calls nothing.
using PlacementStepHook = void (*)(std::string_view step);
void SetPlacementStepHook(PlacementStepHook hook);

}  // namespace grova
