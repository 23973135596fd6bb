// The solver's maximum-value file "result.max" and the table "ResultMx.csv" built from it and
// from the run's all-layer histories.
#pragma once

#include <cstdint>
#include <string>

#include "case/AnalysisCase.h"
#include "run/Results.h"

namespace grova {

// Reads the maxima of a run with `runLayers` layers (2..100) into `out`, which is filled anew.
// `layerDamping` is the case's LayerDamping (the initial damping column). Fails with a message
// when the file is missing, ends early, holds an item that is no number, or gives a layer count
// other than `runLayers`; `out` is then unspecified (the caller discards it).
bool ReadMaxResultFile(const std::string& path,
                       std::int16_t runLayers,
                       const Numbered<float, kMaxLayers>& layerDamping,
                       MaxResults& out,
                       std::string& error);

// The step of a same-time table: the step of maximum of the layer whose `kind` history has
// the largest absolute value there (the upper layer on a tie); 1 when no value is above 0.
std::int32_t SameTimeStep(const WaveData& waves, WaveKind kind, int layers);

// Writes "ResultMx.csv" (CP932, CR LF, atomically): the maxima table and the two same-time
// depth tables. Reads AnalysisTitle, IVELOT and DT of the run's case.
bool WriteMaxResponseCsv(const std::string& path,
                         const MaxResults& max,
                         const WaveData& waves,
                         const AnalysisCase& run,
                         std::string& error);

// ReadMaxResultFile, then WriteMaxResponseCsv into `resultFolder` (ends in "/").
bool ReadMaxResults(const std::string& maxFilePath,
                    const AnalysisCase& run,
                    const WaveData& waves,
                    const std::string& resultFolder,
                    MaxResults& out,
                    std::string& error);

}  // namespace grova
