// A test reader of the solver's output files that takes them exactly as the application's
// readers do: "result.max" by free items and 15-column fields, the history files by their
// label lines and 10-column value fields, the transfer-function and spectrum files by their
// count columns, free items and "AMP" / "RSP" marker lines. It stands in for the run's own
// readers in the solver's tests, so that the solver is checked against the file layouts
// themselves.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace grova::testing {

struct MaxFile {
  int layers = 0;
  struct Record {
    double thickness = 0, unitWeight = 0, fourth = 0, initialVs = 0;
  };
  std::vector<Record> block1;               // layers records
  std::vector<std::vector<double>> block2;  // layers - 1 lines of 6 fields
  std::vector<std::vector<double>> block3;  // layers lines of 3 fields
};

struct HistoryBlock {
  std::string title;
  std::string label;  // columns 1-17
  int kind = 0;       // 1..9 by the label, 0 for any other
  int layer = 0;
  int steps = 0;
  std::vector<double> values;
};

struct FrequencyFile {
  int count = 0;
  std::vector<double> frequencies;
  std::vector<std::vector<double>> columns;  // per pair, or per spectrum and damping
};

// Each returns false with a reason when the file does not read as the application reads it.
bool ReadMaxFile(const std::string& path, MaxFile& out, std::string& error);
bool ReadHistoryFile(const std::string& path, std::vector<HistoryBlock>& out, std::string& error);
bool ReadTransferFile(const std::string& path, int pairs, FrequencyFile& out, std::string& error);
bool ReadSpectrumFile(
    const std::string& path, int spectra, int dampings, FrequencyFile& out, std::string& error);

// The nine labels of the history kinds, to the letter.
extern const char* const kHistoryLabels[10];

}  // namespace grova::testing
