/*
 * Runs the solver once in a folder, from the deck to the output files and the log, and reports the
 * outcome as an exit code with a message. The sequence is fixed: earlier outputs are removed, the
 * deck and the waves are read and checked, the response is computed, the requested files are
 * written, then "result.max" and last the log. A step that fails before the log ends the run
 * through Fail, which writes a log of its own. Exceptions from any step are caught at the entry
 * point and turned into the same kind of report. The time and CPU use of input, analysis and
 * output are measured along the way for the log.
 */
#include "solver/SolverProgram.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <exception>
#include <new>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "case/SolverDeckReader.h"
#include "case/SolverFiles.h"
#include "case/TextFile.h"
#include "editors/analysis/wave/WaveFile.h"
#include "solver/SolverInput.h"
#include "solver/SolverOutputs.h"
#include "solver/core/FastNumberText.h"
#include "solver/core/SiteResponse.h"

namespace grova::solver {
namespace {

constexpr const char* kNoMemoryText = "解析に必要なメモリを確保できません";

using namespace grova::solver_files;

// Without an input, when the deck could not be used, only the program's title line is given.
// Otherwise the settings follow under the deck's field names, so that a log shows what the run
// really used.
std::vector<std::string> LogHeader(const SolverInput* input) {
  std::vector<std::string> lines{
      "GROVA-L  1次元地盤の等価線形解析（鉛直下方から入射するSH波，周波数領域）"};
  if (input == nullptr) return lines;
  const SolverOptions& o = input->options;
  lines.push_back("TITLE : " + input->title);
  std::string line = "NLAY =" + std::to_string(o.layers.size()) +
                     "  NACC =" + std::to_string(input->sampleCount) +
                     "  NT1 =" + std::to_string(o.fftLength) + "  DT =" + ShortNumberText(o.dt) +
                     " s  CUTFQ =" + ShortNumberText(o.cutoffHz) + " Hz";
  lines.push_back(line);
  lines.push_back("ITER0 =" + std::to_string(o.iterations) +
                  "  ERR0 =" + ShortNumberText(o.tolerancePercent) +
                  " %  ALPHA =" + ShortNumberText(o.strainRatio) +
                  "  IDMP =" + std::to_string(static_cast<int>(o.modulusForm)) +
                  "  LIPT =" + std::to_string(o.inputLayer) +
                  "  LTYP =" + std::to_string(static_cast<int>(o.inputWave)));
  // Settings held as true or false are turned back into the numbers of the deck, IMULT into 2 or 1
  // and the others into 1 or 0.
  lines.push_back("IANATP =" + std::to_string(static_cast<int>(o.frequencyDependence)) +
                  "  DMPF =" + ShortNumberText(o.frequencyExponent) +
                  "  NBND =" + std::to_string(o.smoothingHalfWidth) +
                  "  DYNFRQ =" + ShortNumberText(o.zeroStrainHz) +
                  " Hz  ISCAT =" + std::to_string(input->scattering) +
                  "  IMULT =" + std::string(input->twoDirections ? "2" : "1") +
                  "  ISHCON =" + std::to_string(static_cast<int>(o.strainCombination)) +
                  "  IVELOT =" + std::string(input->relativeVelocity ? "1" : "0") +
                  "  LSTRS =" + std::string(input->stressFromStrain ? "1" : "0"));
  lines.emplace_back();
  return lines;
}

void AppendFinalTable(const SiteResponse& response, std::vector<std::string>& lines) {
  lines.emplace_back();
  lines.push_back("FINAL PROPERTIES");
  lines.push_back("  LAYER     G(tf/m2)      G/G0      H(%)   MAX STRAIN(%)");
  const auto& results = response.layerResults();
  for (std::size_t i = 0; i < results.size(); ++i) {
    const LayerResult& r = results[i];
    std::string line;
    // The widths 7, 13, 10, 10 and 16 match the heading above, so a changed width needs a changed
    // heading. Damping and strain are fractions in the results and percent in the table.
    AppendInteger(line, static_cast<std::int64_t>(i + 1), 7);
    AppendScientific(line, r.g, 4, 13);
    AppendFixed(line, r.gRatio, 4, 10);
    AppendFixed(line, r.damping * 100, 3, 10);
    AppendScientific(line, r.maxStrain * 100, 4, 16);
    lines.push_back(std::move(line));
  }
  lines.emplace_back();
}

// Outputs of an earlier run, taken out of the folder at once (their names are free from then
// on) while their pages are given back by a thread of its own: the last close of a file of a
// few hundred MB frees its cached pages, tens of ms that the analysis need not wait for. A file
// is held open across its unlinking, so that the freeing happens at that close.
class EarlierOutputs {
 public:
  EarlierOutputs() = default;
  EarlierOutputs(const EarlierOutputs&) = delete;
  EarlierOutputs& operator=(const EarlierOutputs&) = delete;
  // Joins first, because destroying a joinable thread would end the program, then closes files
  // never handed to it, as when the deck was refused before the release.
  ~EarlierOutputs() {
    if (closer_.joinable()) closer_.join();
    CloseHeld();
  }

  void Remove(const std::string& folder, std::string_view name) {
    const std::string path = JoinPath(folder, name);
    // Opened before the name is removed; afterwards there would be no way to reach the file.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // The removal is tried even if the open failed, so a file that cannot be read still loses its
    // name. Only a file both opened and removed is kept; a missing one simply ends here.
    if (std::remove(path.c_str()) != 0 || fd < 0) {
      if (fd >= 0) ::close(fd);
      return;
    }
    held_.push_back(fd);
  }

  // Closes the files held so far in the background (at once if no thread can start).
  void ReleaseInBackground() {
    // Works once: after a thread has been started, later calls do nothing, and files held since
    // then are closed by the destructor.
    if (held_.empty() || closer_.joinable()) return;
    try {
      // The thread gets its own copy of the list, and `held_` is emptied only after it has
      // started. If the start throws, the list is still complete and the files are closed here
      // instead, each exactly once.
      closer_ = std::thread([fds = held_] {
        for (int fd : fds) ::close(fd);
      });
      held_.clear();
    } catch (const std::exception&) {
      CloseHeld();
    }
  }

 private:
  void CloseHeld() {
    for (int fd : held_) ::close(fd);
    held_.clear();
  }
  std::vector<int> held_;
  std::thread closer_;
};

// Writes the log; a failure to write it is reported but does not change a successful run's
// outputs.
bool WriteLog(const std::string& folder,
              const std::vector<std::string>& lines,
              std::string& error) {
  return WriteTextLines(JoinPath(folder, kLog), lines, error);
}

// The common end of a failed run: the message goes into the report and its summary, and the log
// gathered so far is closed with the brief report.
SolverRunReport Fail(const std::string& folder,
                     int code,
                     const std::string& message,
                     std::vector<std::string> log) {
  SolverRunReport report;
  report.exitCode = code;
  report.message = message;
  report.summary.termination = Termination::kFailed;
  report.summary.failure = message;
  log.push_back(report.summary.BriefReport());
  // A second failure, in writing the log, is dropped so that it does not replace the reason for
  // the first.
  std::string ignored;
  WriteLog(folder, log, ignored);
  return report;
}

// The scaled record's peak must be finite and no larger than kLargestInputPeak, so that every
// result stays a finite number in single precision (theory.md, section 3).
bool CheckInputPeak(const std::vector<double>& acceleration,
                    const SolverInput& input,
                    std::string& error) {
  double peak = 0;
  // `v != v` holds only for a value that is not a number. Once such a value is the peak no
  // comparison with it is true, so it stays: 1, NaN, 5 ends with NaN.
  for (double v : acceleration) peak = std::fabs(v) > peak || v != v ? std::fabs(v) : peak;
  // Written as "passes if not larger", so that a peak that is not a number fails the comparison
  // and is refused.
  if (peak <= kLargestInputPeak) return true;
  // Names the scaling that applied: the target peak when it is positive, otherwise the multiplier.
  const std::string by = input.targetPeak > 0
                             ? "目標最大加速度 EQMAX " + ShortNumberText(input.targetPeak) + " m/s2"
                             : "振幅倍率 EQMULT " + ShortNumberText(input.multiplier);
  // The factor 100 turns m/s2 into gal; the limit of 1e4 m/s2 reads as 1000000 gal.
  error = "入力波の最大加速度 " + ShortNumberText(peak * 100) + " gal（" + by +
          "）: " + ShortNumberText(kLargestInputPeak * 100) + " gal以下にして下さい";
  return false;
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// CPU time of the whole process (all workers), for the log's timing lines.
double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// CPU time adds up over the threads, so it can exceed the elapsed time: eight busy workers use
// about 16 s in 2 s.
std::string TimingLine(const char* what, double seconds, double cpuSeconds) {
  std::string line = std::string(what);
  AppendFixed(line, seconds, 3, 9);
  line += " s  (CPU";
  AppendFixed(line, cpuSeconds, 3, 9);
  return line + " s)";
}

SolverRunReport Run(const std::string& folder) {
  const auto start = std::chrono::steady_clock::now();
  const double cpuStart = ProcessCpuSeconds();
  // Outputs of an earlier run must never pass for this run's.
  EarlierOutputs earlier;
  // These two names are known without the deck, so they are cleared even when the deck turns out
  // to be unusable.
  earlier.Remove(folder, kMaxResult);
  earlier.Remove(folder, kAllLayerHistory);

  SolverDeckData deck;
  SolverDeckError deckError;
  // Every layer from its own card: a layer of no thickness is refused, not analysed as the
  // layer below it.
  DeckReadRules rules;
  rules.layersFillUpwards = false;
  if (!ReadSolverDeckFile(JoinPath(folder, kDeck), deck, deckError, rules)) {
    return Fail(folder, kExitInputError, deckError.message, LogHeader(nullptr));
  }
  SolverInput input;
  std::string error;
  if (!BuildSolverInput(deck, input, error)) {
    return Fail(folder, kExitInputError, error, LogHeader(nullptr));
  }
  std::vector<std::string> log = LogHeader(&input);
  // The remaining names come from the deck and can be removed only once it has been accepted.
  for (const auto& f : input.timeFiles) earlier.Remove(folder, f.name);
  for (const auto& f : input.transferFiles) earlier.Remove(folder, f.name);
  for (const auto& f : input.spectrumFiles) earlier.Remove(folder, f.name);
  for (const auto& f : input.fourierFiles) earlier.Remove(folder, f.name);
  // Started before the waves are read, so the closing runs beside the work that follows.
  earlier.ReleaseInBackground();

  // The wave files; the second direction keeps its ratio to the first: the first's factor
  // scales both.
  auto readWave =
      [&](std::string_view name, int headerLines, const std::string& format, WaveReadResult& wave) {
        WaveReadRequest request;
        request.path = JoinPath(folder, name);
        request.headerLines = headerLines;
        request.count = input.sampleCount;
        request.format = format;
        ReadWaveFile(request, wave);
        if (wave.status == WaveReadStatus::Failed) {
          error = wave.message;
          return false;
        }
        // A record shorter than NACC is refused, by the reader's status or by the count itself; it
        // is not filled up.
        if (wave.status == WaveReadStatus::Short || wave.found() < input.sampleCount) {
          error = WaveShortageError(wave.found(), input.sampleCount);
          // Only the second wave's message gets the file name in front.
          if (name != kWave) error = std::string(name) + ": " + error;
          return false;
        }
        return true;
      };
  WaveReadResult wave;
  std::vector<double> acceleration;
  // The order matters: scaling needs a complete record, and the peak check looks at the scaled
  // values. The first failing step leaves its message in `error` and the others are skipped.
  if (!readWave(kWave, input.headerLines, input.format, wave) ||
      !ScaleWaveToSI(wave, input.targetPeak, input.multiplier, acceleration, error) ||
      !CheckInputPeak(acceleration, input, error)) {
    return Fail(folder, kExitInputError, error, std::move(log));
  }
  std::vector<double> second;
  if (input.twoDirections) {
    WaveReadResult wave2;
    if (!readWave(kWave2, input.headerLines2, input.format2, wave2)) {
      return Fail(folder, kExitInputError, error, std::move(log));
    }
    // The first wave's peak replaces the second's own before scaling. With EQMAX 3 m/s2 and peaks
    // of 300 and 150 gal, both are multiplied by 0.01 and the second reaches 1.5 m/s2, not 3.
    wave2.peak = wave.peak;
    if (!ScaleWaveToSI(wave2, input.targetPeak, input.multiplier, second, error) ||
        !CheckInputPeak(second, input, error)) {
      return Fail(folder, kExitInputError, error, std::move(log));
    }
  }

  const double readSeconds = SecondsSince(start);
  const double readCpu = ProcessCpuSeconds() - cpuStart;
  // Both records are moved into the engine and must not be used here afterwards. `second` is empty
  // for a run in one direction.
  SiteResponse response(input.options, std::move(acceleration), std::move(second));
  SolverRunReport report;
  report.summary = response.Run();
  // A failure reported by the engine itself counts as an input error and keeps the engine's
  // message.
  if (report.summary.termination == Termination::kFailed) {
    return Fail(folder, kExitInputError, report.summary.failure, std::move(log));
  }
  // Each stage is the time since the start less the stages before it: 2 s after reading and 5 s
  // after the analysis give 3 s.
  const double analysisSeconds = SecondsSince(start) - readSeconds;
  const double analysisCpu = ProcessCpuSeconds() - cpuStart - readCpu;

  // Filled by the time-history files and used by "result.max", so no history is computed again
  // just for its peak.
  HistoryMaxima maxima;
  for (const TimeOutputFile& file : input.timeFiles) {
    if (!WriteTimeHistoryFile(response, input, file, folder, maxima, error)) {
      return Fail(folder, kExitOutputError, error, std::move(log));
    }
  }
  for (const TransferOutputFile& file : input.transferFiles) {
    if (!WriteTransferFile(response, input, file, folder, error)) {
      return Fail(folder, kExitOutputError, error, std::move(log));
    }
  }
  for (const SpectrumOutputFile& file : input.spectrumFiles) {
    if (!WriteSpectrumFile(response, input, file, folder, error)) {
      return Fail(folder, kExitOutputError, error, std::move(log));
    }
  }
  for (const FourierOutputFile& file : input.fourierFiles) {
    if (!WriteFourierFile(response, input, file, folder, error)) {
      return Fail(folder, kExitOutputError, error, std::move(log));
    }
  }
  // Written after the other result files, so a new "result.max" appears only when all of them have
  // been committed.
  if (!WriteMaxResultFile(response, input, folder, maxima, error)) {
    return Fail(folder, kExitOutputError, error, std::move(log));
  }

  const double outputSeconds = SecondsSince(start) - readSeconds - analysisSeconds;
  const double outputCpu = ProcessCpuSeconds() - cpuStart - readCpu - analysisCpu;
  std::vector<std::string> table = report.summary.FullReport();
  // The last line of the full report is taken off here and added again at the very end, so that it
  // closes the log after the table and the timings. The report must therefore have at least one
  // line.
  const std::string brief = table.back();
  table.pop_back();
  log.insert(log.end(), table.begin(), table.end());
  AppendFinalTable(response, log);
  log.push_back(TimingLine("TIME  INPUT   ", readSeconds, readCpu));
  log.push_back(TimingLine("TIME  ANALYSIS", analysisSeconds, analysisCpu));
  log.push_back(TimingLine("TIME  OUTPUT  ", outputSeconds, outputCpu));
  log.emplace_back();
  std::vector<double> maxStrains;
  // Leaves out the bottom layer. Adding 1 on the left avoids subtracting from an unsigned size,
  // which would wrap around for an empty list.
  for (std::size_t m = 0; m + 1 < response.layerResults().size(); ++m) {
    maxStrains.push_back(response.layerResults()[m].maxStrain);
  }
  report.largeStrain = LargeStrainReport(maxStrains);
  // An empty text means there is nothing to say about large strains, and the log then gets no line
  // for it.
  if (!report.largeStrain.empty()) log.push_back(report.largeStrain);
  log.push_back(brief);
  if (!WriteLog(folder, log, error)) {
    // Fail is not used here: the outputs are in place and the summary stays that of the finished
    // analysis; only the exit code and the message tell of the log.
    report.exitCode = kExitOutputError;
    report.message = error;
    return report;
  }
  report.exitCode = kExitSuccess;
  return report;
}

}  // namespace

// Lets none of the standard exceptions out. The two special cases come first because both types
// derive from std::exception. The log lines gathered in Run are lost with the exception, so these
// logs hold just the title line and the failure.
SolverRunReport RunSolverInFolder(const std::string& folder) {
  try {
    return Run(folder);
  } catch (const std::bad_alloc&) {
    return Fail(folder, kExitInternalError, kNoMemoryText, LogHeader(nullptr));
  } catch (const std::system_error& e) {
    // A thread that cannot start lacks memory for its stack (or the process limit is reached).
    if (e.code() == std::errc::resource_unavailable_try_again) {
      return Fail(folder, kExitInternalError, kNoMemoryText, LogHeader(nullptr));
    }
    return Fail(folder,
                kExitInternalError,
                std::string("解析中に予期しないエラーが起きました（") + e.what() + "）",
                LogHeader(nullptr));
  } catch (const std::exception& e) {
    return Fail(folder,
                kExitInternalError,
                std::string("解析中に予期しないエラーが起きました（") + e.what() + "）",
                LogHeader(nullptr));
  }
}

}  // namespace grova::solver
