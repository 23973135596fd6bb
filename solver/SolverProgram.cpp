#include "solver/SolverProgram.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <exception>
#include <filesystem>
#include <new>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "case/SolverDeckReader.h"
#include "case/SolverFiles.h"
#include "case/TextFile.h"
#include "solver/ResultLimits.h"
#include "solver/SolverInput.h"
#include "solver/SolverOutputs.h"
#include "solver/core/FastNumberText.h"
#include "solver/core/SiteResponse.h"
#include "wave/WaveFile.h"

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
    // A link at the name is taken away itself, never opened.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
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

// A failure's log. Where the folder takes no new file (a read-only folder) but an earlier log
// can still be written, that log is overwritten in place, so that it never tells of an
// earlier success beside this run's failure.
void WriteFailureLog(const std::string& folder, const std::vector<std::string>& lines) {
  std::string error;
  if (WriteLog(folder, lines, error)) return;
  std::string bytes;
  const std::string path = JoinPath(folder, kLog);
  if (!EncodeTextLines(path, lines, bytes, error)) return;
  const int fd = ::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return;
  struct stat info {};
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ::ftruncate(fd, 0) == 0) {
    std::string_view rest = bytes;
    while (!rest.empty()) {
      const ssize_t n = ::write(fd, rest.data(), rest.size());
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      rest.remove_prefix(static_cast<std::size_t>(n));
    }
  }
  ::close(fd);
}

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
  WriteFailureLog(folder, log);
  return report;
}

// The outputs this run has put in place so far: a run that fails after writing some takes
// them away again, so that nothing in the folder passes for a result of it.
class WrittenOutputs {
 public:
  explicit WrittenOutputs(const std::string& folder) : folder_(folder) {}
  void Add(std::string_view name) { names_.emplace_back(name); }
  SolverRunReport Fail(int code, const std::string& message, std::vector<std::string> log) {
    for (const std::string& name : names_) std::remove(JoinPath(folder_, name).c_str());
    names_.clear();
    return solver::Fail(folder_, code, message, std::move(log));
  }

 private:
  std::string folder_;
  std::vector<std::string> names_;
};

// The run's hold on its folder: an exclusive lock on the lock file, which the system releases
// when the process ends in any way, so a killed run never leaves the folder locked. The file
// stays (taking it away could let a third run lock a file of its own beside a second one).
class FolderLock {
 public:
  enum class Outcome { kHeld, kInUse, kFailed };
  FolderLock() = default;
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  ~FolderLock() {
    if (fd_ >= 0) ::close(fd_);
  }

  // kFailed leaves the reason in error().
  Outcome Take(const std::string& folder) {
    const std::string path = JoinPath(folder, kSolverLock);
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd_ < 0) {
      error_ = errno;
      // A folder that takes no new file may still hold the lock file of an earlier run.
      fd_ = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    }
    if (fd_ < 0) return Outcome::kFailed;
    while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
      if (errno == EINTR) continue;
      if (errno == EWOULDBLOCK) return Outcome::kInUse;
      error_ = errno;
      return Outcome::kFailed;
    }
    return Outcome::kHeld;
  }
  int error() const { return error_; }

 private:
  int fd_ = -1;
  int error_ = 0;
};

// The scaled record's peak must be finite and no larger than kLargestInputPeak, so that every
// result stays a finite number in single precision (theory.md, section 3).
bool CheckInputPeak(const std::vector<double>& acceleration,
                    const SolverInput& input,
                    double& peak,
                    std::string& error) {
  peak = 0;
  for (double v : acceleration) peak = std::fabs(v) > peak || v != v ? std::fabs(v) : peak;
  if (peak <= kLargestInputPeak) return true;
  const std::string by = input.targetPeak > 0
                             ? "目標最大加速度 EQMAX " + ShortNumberText(input.targetPeak) + " m/s2"
                             : "振幅倍率 EQMULT " + ShortNumberText(input.multiplier);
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

// Whether a name is one of the temporary names of the atomic writes ("time.out.~123-4.tmp").
bool IsTemporaryName(std::string_view name) {
  constexpr std::string_view kEnd = ".tmp";
  const std::size_t mark = name.rfind(".~");
  if (mark == std::string_view::npos || !name.ends_with(kEnd)) return false;
  const std::string_view middle = name.substr(mark + 2, name.size() - mark - 2 - kEnd.size());
  const std::size_t dash = middle.find('-');
  auto digits = [](std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
  };
  return dash != std::string_view::npos && digits(middle.substr(0, dash)) &&
         digits(middle.substr(dash + 1));
}

// Temporary files of a run that was killed: with the folder held, no other run writes them.
void RemoveStaleTemporaries(const std::string& folder) {
  std::error_code ec;
  std::filesystem::directory_iterator it(folder.empty() ? "." : folder, ec);
  for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (IsTemporaryName(name)) std::remove(JoinPath(folder, name).c_str());
  }
}

// Takes away the outputs of an earlier run that this run may not write: they must never pass
// for this run's.
void RemoveEarlierOutputs(const std::string& folder, EarlierOutputs& earlier) {
  RemoveStaleTemporaries(folder);
  earlier.Remove(folder, kMaxResult);
  earlier.Remove(folder, kAllLayerHistory);
  earlier.Remove(folder, kLog);
}

// The deck, read into the run's input.
bool ReadInput(const std::string& folder, SolverInput& input, std::string& error) {
  SolverDeckData deck;
  SolverDeckError deckError;
  // Every layer from its own card: a layer of no thickness is refused, not analysed as the
  // layer below it.
  DeckReadRules rules;
  rules.layersFillUpwards = false;
  if (!ReadSolverDeckFile(JoinPath(folder, kDeck), deck, deckError, rules)) {
    error = deckError.message;
    return false;
  }
  return BuildSolverInput(deck, input, error);
}

// The requested output files of an earlier run, once their names are known.
void RemoveEarlierRequestedOutputs(const std::string& folder,
                                   const SolverInput& input,
                                   EarlierOutputs& earlier) {
  for (const auto& f : input.timeFiles) earlier.Remove(folder, f.name);
  for (const auto& f : input.transferFiles) earlier.Remove(folder, f.name);
  for (const auto& f : input.spectrumFiles) earlier.Remove(folder, f.name);
  for (const auto& f : input.fourierFiles) earlier.Remove(folder, f.name);
  earlier.ReleaseInBackground();
}

// One wave file of the run's sample count.
bool ReadWave(const std::string& folder,
              const SolverInput& input,
              std::string_view name,
              int headerLines,
              const std::string& format,
              WaveReadResult& wave,
              std::string& error) {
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
  if (wave.status == WaveReadStatus::Short || wave.found() < input.sampleCount) {
    error = WaveShortageError(wave.found(), input.sampleCount);
    if (name != kWave) error = std::string(name) + ": " + error;
    return false;
  }
  return true;
}

// The input accelerations (m/s2) of the wave files; the second direction keeps its ratio to
// the first: the first's factor scales both. The first's peak into inputSummary.
bool ReadWaves(const std::string& folder,
               const SolverInput& input,
               std::vector<double>& acceleration,
               std::vector<double>& second,
               InputSummary& inputSummary,
               std::string& error) {
  WaveReadResult wave;
  if (!ReadWave(folder, input, kWave, input.headerLines, input.format, wave, error) ||
      !ScaleWaveToSI(wave, input.targetPeak, input.multiplier, acceleration, error) ||
      !CheckInputPeak(acceleration, input, inputSummary.peak, error)) {
    return false;
  }
  if (input.twoDirections) {
    WaveReadResult wave2;
    if (!ReadWave(folder, input, kWave2, input.headerLines2, input.format2, wave2, error)) {
      return false;
    }
    wave2.peak = wave.peak;
    double peak2 = 0;
    if (!ScaleWaveToSI(wave2, input.targetPeak, input.multiplier, second, error) ||
        !CheckInputPeak(second, input, peak2, error)) {
      return false;
    }
  }
  return true;
}

// Every requested output file and "result.max", each added to `written` once in place; on
// failure the exit code into `code` and the reason into `error`.
bool WriteOutputs(const SiteResponse& response,
                  const SolverInput& input,
                  const InputSummary& inputSummary,
                  const std::string& folder,
                  WrittenOutputs& written,
                  int& code,
                  std::string& error) {
  code = kExitOutputError;
  HistoryMaxima maxima;
  for (const TimeOutputFile& file : input.timeFiles) {
    if (!WriteTimeHistoryFile(response, input, file, folder, maxima, error)) return false;
    written.Add(file.name);
  }
  for (const TransferOutputFile& file : input.transferFiles) {
    if (!WriteTransferFile(response, input, file, folder, error)) return false;
    written.Add(file.name);
  }
  for (const SpectrumOutputFile& file : input.spectrumFiles) {
    if (!WriteSpectrumFile(response, input, file, folder, error)) return false;
    written.Add(file.name);
  }
  for (const FourierOutputFile& file : input.fourierFiles) {
    if (!WriteFourierFile(response, input, file, folder, error)) return false;
    written.Add(file.name);
  }
  // Motions beyond any earthquake are known once every peak is: before "result.max".
  if (std::string absurd =
          MotionBeyondEarthquakeProblem(CompleteMaxima(response, input, maxima), inputSummary);
      !absurd.empty()) {
    code = kExitInputError;
    error = std::move(absurd);
    return false;
  }
  return WriteMaxResultFile(response, input, folder, maxima, error);
}

// The seconds and CPU seconds of the run's three steps.
struct StepTimes {
  double readSeconds = 0, readCpu = 0;
  double analysisSeconds = 0, analysisCpu = 0;
  double outputSeconds = 0, outputCpu = 0;
};

// The log of a finished run after its header: the iteration's table, the final properties,
// the timing lines, the large-strain warning (also into report.largeStrain) and the brief.
void AppendRunLog(const SiteResponse& response,
                  const StepTimes& times,
                  SolverRunReport& report,
                  std::vector<std::string>& log) {
  std::vector<std::string> table = report.summary.FullReport();
  const std::string brief = table.back();
  table.pop_back();
  log.insert(log.end(), table.begin(), table.end());
  AppendFinalTable(response, log);
  log.push_back(TimingLine("TIME  INPUT   ", times.readSeconds, times.readCpu));
  log.push_back(TimingLine("TIME  ANALYSIS", times.analysisSeconds, times.analysisCpu));
  log.push_back(TimingLine("TIME  OUTPUT  ", times.outputSeconds, times.outputCpu));
  log.emplace_back();
  std::vector<double> maxStrains;
  for (std::size_t m = 0; m + 1 < response.layerResults().size(); ++m) {
    maxStrains.push_back(response.layerResults()[m].maxStrain);
  }
  report.largeStrain = LargeStrainReport(maxStrains);
  if (!report.largeStrain.empty()) log.push_back(report.largeStrain);
  log.push_back(brief);
}

SolverRunReport Run(const std::string& folder) {
  const auto start = std::chrono::steady_clock::now();
  const double cpuStart = ProcessCpuSeconds();
  EarlierOutputs earlier;
  RemoveEarlierOutputs(folder, earlier);

  SolverInput input;
  std::string error;
  if (!ReadInput(folder, input, error)) {
    return Fail(folder, kExitInputError, error, LogHeader(nullptr));
  }
  std::vector<std::string> log = LogHeader(&input);
  RemoveEarlierRequestedOutputs(folder, input, earlier);

  std::vector<double> acceleration;
  std::vector<double> second;
  InputSummary inputSummary;
  inputSummary.layer = input.options.inputLayer;
  inputSummary.wave = static_cast<int>(input.options.inputWave);
  if (!ReadWaves(folder, input, acceleration, second, inputSummary, error)) {
    return Fail(folder, kExitInputError, error, std::move(log));
  }

  StepTimes times;
  times.readSeconds = SecondsSince(start);
  times.readCpu = ProcessCpuSeconds() - cpuStart;
  SiteResponse response(input.options, std::move(acceleration), std::move(second));
  SolverRunReport report;
  report.summary = response.Run();
  if (report.summary.termination == Termination::kFailed) {
    return Fail(folder, kExitInputError, report.summary.failure, std::move(log));
  }
  // A strain no soil can have is a failed analysis, whatever the iteration says.
  if (std::string absurd = StrainBeyondSoilProblem(response.layerResults(), input, inputSummary);
      !absurd.empty()) {
    return Fail(folder, kExitInputError, absurd, std::move(log));
  }
  times.analysisSeconds = SecondsSince(start) - times.readSeconds;
  times.analysisCpu = ProcessCpuSeconds() - cpuStart - times.readCpu;

  WrittenOutputs written(folder);
  int code = kExitOutputError;
  if (!WriteOutputs(response, input, inputSummary, folder, written, code, error)) {
    return written.Fail(code, error, std::move(log));
  }
  times.outputSeconds = SecondsSince(start) - times.readSeconds - times.analysisSeconds;
  times.outputCpu = ProcessCpuSeconds() - cpuStart - times.readCpu - times.analysisCpu;

  AppendRunLog(response, times, report, log);
  if (!WriteLog(folder, log, error)) {
    report.exitCode = kExitOutputError;
    report.message = error;
    return report;
  }
  report.exitCode = kExitSuccess;
  return report;
}

}  // namespace

SolverRunReport RunSolverInFolder(const std::string& folder) {
  FolderLock lock;
  switch (lock.Take(folder)) {
    case FolderLock::Outcome::kHeld:
      break;
    case FolderLock::Outcome::kInUse: {
      // The other run's files are left alone: not even the log is written.
      SolverRunReport report;
      report.exitCode = kExitFolderInUse;
      report.message =
          "別の解析がこのフォルダを使用中です（同じフォルダで同時に解析することはできません）";
      report.summary.termination = Termination::kFailed;
      report.summary.failure = report.message;
      return report;
    }
    case FolderLock::Outcome::kFailed:
      return Fail(folder,
                  kExitOutputError,
                  "解析フォルダにファイル「" + std::string(kSolverLock) + "」を作れません" +
                      WriteFailureReason(lock.error()),
                  LogHeader(nullptr));
  }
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
