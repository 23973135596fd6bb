// The layer editor's table as a file: the comma-separated layer table (written and read) and
// the 24-column layer profile (read only). Both are code page 932 with CR LF line ends and
// are read item by item as the case file is (an item that is no number, such as "-", reads 0).
//
// A reading works on a copy of the table and hands it over only when the whole file was read:
// a failed reading leaves the table exactly as it was.
#pragma once

#include <string>
#include <vector>

#include "editors/soil/LayerEditing.h"

namespace grova {

// Line 1 "count,water", the two heading lines, one line per layer above the base layer and
// the base-layer line (its unit weight and Vs share one cell, separated by blanks only).
std::vector<std::string> LayerCsvLines(const LayerWorkingCopy& table);

// Writes LayerCsvLines atomically: a failed write leaves an older file as it was. The message
// names the file.
bool WriteLayerCsvFile(const std::string& path, const LayerWorkingCopy& table, std::string& error);

// Where a reading failed: the 1-based line (0 when the file itself could not be read) and the
// whole Japanese message, which names the file and the line.
struct LayerFileError {
  int line = 0;
  std::string message;
};

// The layer table: count, water-table layer, then per layer 1..count its number (passed over),
// bottom depth, thickness, unit weight, Vs, material number and initial damping. A damping
// column whose largest value is above 1 is in percent and is divided by 100. G0, the fifth,
// seventh and extra values are kept. A count outside 1..100 fails before any row is read.
bool ParseLayerCsv(const std::vector<std::string>& lines,
                   const std::string& path,
                   LayerWorkingCopy& table,
                   LayerFileError& error);

// The 24-column profile: n (the layers above the base layer) and the water-table layer, two
// heading lines, then n + 1 rows of 24 cells; cells 2, 3, 5, 6, 8 and 9 are bottom depth,
// thickness, unit weight, extra value, Vs and G0. Materials and dampings are kept. n + 1
// outside 1..100 fails before any row is read.
bool ParseLayerProfile24(const std::vector<std::string>& lines,
                         const std::string& path,
                         LayerWorkingCopy& table,
                         LayerFileError& error);

// The same, reading the file.
bool ReadLayerCsvFile(const std::string& path, LayerWorkingCopy& table, LayerFileError& error);
bool ReadLayerProfile24File(const std::string& path,
                            LayerWorkingCopy& table,
                            LayerFileError& error);

}  // namespace grova
