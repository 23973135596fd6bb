// The solver program's output files, written exactly as the application's readers take them:
// "result.max", the time-history files (with "fort.tmp"), the transfer-function and the
// response-spectrum files. Layouts are described in solver/docs/theory.md, section 10. All
// files are ASCII apart from the title line (code page 932), with CR LF line ends, and each
// is written atomically.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "solver/ResultLimits.h"
#include "solver/SolverInput.h"
#include "solver/core/SiteResponse.h"

namespace grova::solver {

// A file written under a temporary name and renamed into place by Commit; dropped unless
// committed, so a failure never leaves a half-written output.
class AtomicOutputFile {
 public:
  AtomicOutputFile() = default;
  ~AtomicOutputFile();
  AtomicOutputFile(const AtomicOutputFile&) = delete;
  AtomicOutputFile& operator=(const AtomicOutputFile&) = delete;

  bool Open(const std::string& path, std::string& error);
  void Write(std::string_view bytes);
  bool Commit(std::string& error);

 private:
  std::string path_;
  std::string temporary_;
  void* file_ = nullptr;
  bool failed_ = false;
  int errno_ = 0;  // why the first failing call failed
};

// Largest absolute values of the histories computed so far, so that "result.max" reuses what
// the history files needed.
class HistoryMaxima {
 public:
  void Put(const HistoryRequest& request, double value);
  bool Get(const HistoryRequest& request, double& value) const;

 private:
  static int Key(const HistoryRequest& request);
  std::map<int, double> values_;
};

// The title line of every history block: the analysis title in code page 932.
std::string HistoryTitleBytes(const std::string& titleUtf8);

// One block: the title line, the label line (label in columns 1-17, layer in 28-35, steps in
// 43-50) and the values eight to a line in ten columns.
void AppendHistoryBlock(std::string& out,
                        std::string_view titleBytes,
                        HistoryKind kind,
                        int layer,
                        const std::vector<double>& values,
                        double factor,
                        double dt);

bool WriteTimeHistoryFile(const SiteResponse& response,
                          const SolverInput& input,
                          const TimeOutputFile& file,
                          const std::string& folder,
                          HistoryMaxima& maxima,
                          std::string& error);

// Computes the peaks of "result.max" that the history files did not need, and returns the
// largest motions of every layer top (acceleration, the velocity "result.max" gives, relative
// displacement).
std::vector<LayerPeaks> CompleteMaxima(const SiteResponse& response,
                                       const SolverInput& input,
                                       HistoryMaxima& maxima);

bool WriteMaxResultFile(const SiteResponse& response,
                        const SolverInput& input,
                        const std::string& folder,
                        HistoryMaxima& maxima,
                        std::string& error);

// The frequencies of the transfer-function files: the FFT grid from 0 Hz to the cut-off, or
// an even grid of at most kMaxListedFrequencies points over the same range.
std::vector<double> TransferFrequencies(const SiteResponse& response);
// The frequencies of the spectrum files: 0 Hz, then log-spaced from the lower end up to the
// cut-off.
std::vector<double> SpectrumFrequencies(double cutoffHz);

bool WriteTransferFile(const SiteResponse& response,
                       const SolverInput& input,
                       const TransferOutputFile& file,
                       const std::string& folder,
                       std::string& error);

bool WriteSpectrumFile(const SiteResponse& response,
                       const SolverInput& input,
                       const SpectrumOutputFile& file,
                       const std::string& folder,
                       std::string& error);

// A Fourier-spectrum file: the title, a line with the band width, the frequency count and the
// column count, a line of column heads, then per grid frequency from 0 Hz to the cut-off the
// frequency and one amplitude per block, each in 20 columns (theory.md, section 10).
bool WriteFourierFile(const SiteResponse& response,
                      const SolverInput& input,
                      const FourierOutputFile& file,
                      const std::string& folder,
                      std::string& error);

std::string JoinPath(const std::string& folder, std::string_view name);

}  // namespace grova::solver
