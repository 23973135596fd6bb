// The solver's time-history files (each requested file and the all-layer file "fort.tmp") read
// into WaveData, the requested files rewritten in display units, and the merged history file.
//
// A file is a sequence of blocks: a title line; a label line (label in columns 1-17, layer in
// 28-35, step count in 43-50); (steps + 7) / 8 value lines of eight fields of 10 columns.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "case/AnalysisCase.h"
#include "run/Results.h"

namespace grova {

struct HistoryKindInfo {
  std::string_view label;    // 17 characters, compared exactly
  float factor;              // solver unit to display unit
  bool requestable;          // a time-history request can ask for it (flagged in WaveAvailable)
  std::string_view caption;  // the kind's text in the merged file
};

const HistoryKindInfo& HistoryKind(WaveKind kind);
// The kind whose label columns 1-17 of `labelLine` hold, or nullopt for any other label.
std::optional<WaveKind> KindOfLabel(std::string_view labelLine);

// Reads the requested time-history files 1..TimeFileCount from `workFolder` into `waves`,
// rewrites each in place in display units, and writes the merged file of the flagged
// histories into `resultFolder` under the name of file 1. Nothing is done when TimeFileCount
// is below 1. Fails with a message when a file with entries is missing, ends inside a block,
// or gives a layer outside 1..100 or a step count outside 0..40000.
bool ConvertTimeHistories(const AnalysisCase& run,
                          const std::string& workFolder,
                          const std::string& resultFolder,
                          WaveData& waves,
                          std::string& error);

// Reads the all-layer history file into `waves`, over what the requested files gave; leaves
// WaveAvailable alone. Fails as ConvertTimeHistories does, and when a layer 1..`layers` lacks
// the acceleration or displacement (E+F), or a soil layer 1..`layers`-1 the strain or stress
// history that the results rely on.
bool ReadAllLayerHistories(const std::string& path,
                           int layers,
                           WaveData& waves,
                           std::string& error);

// The merged history file of the flagged histories of layers 1..NLAY (for tests and the run).
bool WriteMergedHistoryFile(const std::string& path,
                            const AnalysisCase& run,
                            const WaveData& waves,
                            std::string& error);

}  // namespace grova
