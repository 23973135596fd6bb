#include "run/RunAnalysis.h"

#include <filesystem>
#include <new>
#include <system_error>

#include "case/SolverDeck.h"
#include "case/SolverFiles.h"
#include "case/TextFile.h"
#include "case/WaveLocation.h"
#include "run/FrequencyResultFiles.h"
#include "run/MaxResultsFile.h"
#include "run/ResultPlacement.h"
#include "run/SolverLog.h"
#include "run/SolverText.h"
#include "run/TimeHistoryFiles.h"
#include "run/WorkingFolder.h"
#include "wave/WaveFile.h"

namespace fs = std::filesystem;

namespace grova {
namespace {

constexpr std::string_view kFinishedMessage = "解析終了しました";
constexpr std::string_view kEarlierResultsKept = "結果フォルダには前回の結果がそのまま残っています";
constexpr std::size_t kMaxProgramMessage = 2000;  // characters of the solver's own message shown

std::string WithSlash(std::string folder) {
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

// Calls RunEnded once, on every way out of the run (as a failure unless told otherwise).
class RunEndGuard {
 public:
  explicit RunEndGuard(RunUi& ui) : ui_(ui) { ui_.RunStarted(); }
  ~RunEndGuard() { End(false); }
  void End(bool succeeded) {
    if (!ended_) ui_.RunEnded(succeeded);
    ended_ = true;
  }

 private:
  RunUi& ui_;
  bool ended_ = false;
};

bool IsUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    std::size_t n = c < 0x80           ? 1
                    : (c >> 5) == 0x6  ? 2
                    : (c >> 4) == 0xE  ? 3
                    : (c >> 3) == 0x1E ? 4
                                       : 0;
    if (n == 0 || i + n > text.size()) return false;
    for (std::size_t k = 1; k < n; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    }
    i += n;
  }
  return true;
}

// The solver's own message (its standard error) as text for a message box.
std::string ProgramMessage(std::string_view bytes) {
  std::string text = IsUtf8(bytes) ? std::string(bytes) : SolverTextToUtf8(bytes);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) {
    text.pop_back();
  }
  if (text.size() > kMaxProgramMessage) text = FirstCharacters(text, kMaxProgramMessage) + "…";
  return text;
}

std::string WithProgramMessage(std::string message, std::string_view standardError) {
  std::string own = ProgramMessage(standardError);
  if (!own.empty()) message += "\n" + own;
  return message;
}

bool CopyWave(const std::string& from, const std::string& to, std::string& error) {
  std::string bytes;
  if (ReadFileBytes(from, bytes, error) && WriteFileAtomically(to, bytes, error)) return true;
  error = "入力波ファイル「" + from + "」をコピーできませんでした\n" + error;
  return false;
}

// Moves a file into place: a rename within one file system, else a copy written atomically.
bool MoveFile(const std::string& from, const std::string& to, std::string& error) {
  std::error_code ec;
  fs::rename(from, to, ec);
  if (!ec) return true;
  std::string bytes;
  return ReadFileBytes(from, bytes, error) && WriteFileAtomically(to, bytes, error);
}

// The solver reads a wave by the lenient number-reading rule, as the preview does: the run
// says how many values of the copy at `path` were read other than as written.
std::string LenientWaveWarning(const std::string& path,
                               int headerLines,
                               std::int32_t count,
                               const std::string& format,
                               const std::string& fileName) {
  WaveReadRequest request;
  request.path = path;
  request.headerLines = headerLines;
  request.count = count;
  request.format = format;
  WaveReadResult wave;
  ReadWaveFile(request, wave);
  return LenientValuesWarning(wave, "入力波ファイル「" + fileName + "」の");
}

// Runs the solver; on a clean exit `solverMessage` holds what it wrote to its standard error.
bool StartAndWait(const RunEnvironment& env,
                  const std::string& workFolder,
                  ProcessRunner& process,
                  std::string& solverMessage,
                  std::string& error) {
  const std::string program =
      WithSlash(env.programFolder) + std::string(solver_files::kSolverProgram);
  if (!fs::is_regular_file(program)) {
    error = "解析プログラム「" + program + "」が見つかりません";
    return false;
  }
  // The solver reads and writes only in its working folder and takes no arguments.
  ProcessOutcome run = process.Run(program, {}, workFolder);
  if (!run.started) {
    error = WithProgramMessage("解析プログラム「" + program + "」を起動できませんでした",
                               run.startError);
    return false;
  }
  if (run.crashed) {
    error = WithProgramMessage("解析プログラムが異常終了しました", run.standardError);
    return false;
  }
  if (run.exitCode != 0) {
    error = WithProgramMessage(
        "解析プログラムがエラーで終了しました（終了コード " + std::to_string(run.exitCode) + "）",
        run.standardError);
    return false;
  }
  solverMessage = std::move(run.standardError);
  return true;
}

// The case's wave files copied into the solver's folder under the names the solver reads;
// the warnings of values read leniently into `waveWarning`.
bool CopyWaves(const AnalysisCase& run,
               const CasePaths& where,
               const std::string& solverFolder,
               std::string& waveWarning,
               std::string& error) {
  const InputMotion& motion = run.motion;
  // A wave folder stored on another machine (such as "C:\\data\\") is not looked in here: the
  // wave is then looked for in the case file's folder, and a wave found nowhere is reported.
  auto copyWave = [&](const std::string& fileName, std::string_view copyName) {
    const std::optional<std::string> from = LocateWaveFileNamed(fileName, motion, where, &error);
    return from && CopyWave(*from, solverFolder + std::string(copyName), error);
  };
  if (!copyWave(motion.LDTTL, solver_files::kWave)) return false;
  waveWarning = LenientWaveWarning(solverFolder + std::string(solver_files::kWave),
                                   motion.NSKP,
                                   motion.NACC,
                                   motion.FORMT,
                                   motion.LDTTL);
  if (run.control.IMULT == 2 && !motion.LDTTL2.empty()) {
    if (!copyWave(motion.LDTTL2, solver_files::kWave2)) return false;
    const std::string second = LenientWaveWarning(solverFolder + std::string(solver_files::kWave2),
                                                  motion.NSKP2,
                                                  motion.NACC,
                                                  motion.FORMT2,
                                                  motion.LDTTL2);
    if (!second.empty()) waveWarning += (waveWarning.empty() ? "" : "\n") + second;
  }
  return true;
}

// The case's result folder, made when it is not there yet.
bool MakeResultFolder(const std::string& resultFolder, std::string& error) {
  std::error_code ec;
  if (!fs::is_directory(resultFolder, ec)) {
    fs::create_directory(resultFolder, ec);
    if (ec || !fs::is_directory(resultFolder)) {
      error = "結果フォルダ「" + resultFolder + "」を作成できませんでした";
      return false;
    }
  }
  return true;
}

// The solver's outputs read into `results` and rewritten, or moved as they are, into the
// staging folder.
bool CollectOutputs(const AnalysisCase& run,
                    const std::string& solverFolder,
                    const std::string& solverMessage,
                    const std::string& stage,
                    RunResults& results,
                    std::string& error) {
  // An output missing or unreadable: the solver's own words (its warnings) may say why.
  auto fail = [&] {
    error = WithProgramMessage(error, solverMessage);
    return false;
  };
  const int nlay = run.profile.NLAY;
  if (!ConvertTimeHistories(run, solverFolder, stage, results.waves, error)) return fail();
  // Further requested history files, rewritten in display units, go to the result folder too
  // (the first one is already there as the merged file).
  const TimeHistoryRequests& t = run.timeRequests;
  for (int f = 2; f <= std::min<int>(t.TimeFileCount, kMaxRequestFiles); ++f) {
    const std::string from = solverFolder + t.TimeFileName[f];
    if (fs::exists(from) && !MoveFile(from, stage + t.TimeFileName[f], error)) return false;
  }
  // The Fourier-spectrum files are read by nothing here: they go to the result folder as the
  // solver wrote them.
  const FourierRequests& fourier = run.fourierRequests;
  for (int f = 1; f <= std::min<int>(fourier.FourierFileCount, kMaxRequestFiles); ++f) {
    if (fourier.FourierEntryCount[f] == 0) continue;
    const std::string from = solverFolder + fourier.FourierFileName[f];
    if (!fs::exists(from)) {
      error = "フーリエスペクトルの出力ファイル「" + fourier.FourierFileName[f] +
              "」が作成されませんでした";
      return fail();
    }
    if (!MoveFile(from, stage + fourier.FourierFileName[f], error)) return false;
  }
  if (!ReadAllLayerHistories(
          solverFolder + std::string(solver_files::kAllLayerHistory), nlay, results.waves, error) ||
      !ReadMaxResults(solverFolder + std::string(solver_files::kMaxResult),
                      run,
                      results.waves,
                      stage,
                      results.max,
                      error)) {
    return fail();
  }
  if (run.transferRequests.TransferFileCount > 0 &&
      !ConvertTransferFunctions(run, solverFolder, stage, error)) {
    return fail();
  }
  if (run.spectrumRequests.SpectrumFileCount > 0 &&
      !ConvertResponseSpectra(run, solverFolder, stage, error)) {
    return fail();
  }
  return true;
}

// Everything between the checks and the closing message. On success `out` holds the results
// and the result files are in the case's result folder.
bool RunSteps(AnalysisCase& c,
              const CasePaths& paths,
              const RunEnvironment& env,
              ProcessRunner& process,
              std::shared_ptr<RunResults>& out,
              std::string& warning,
              std::string& error) {
  // A placement that a killed run left part-way is finished first: the result folder holds
  // one whole set, whatever this run then does.
  if (!RecoverResultPlacement(paths.ResultFolder(), error)) return false;
  WorkingFolder work;
  if (!work.Create(env.tempFolder, error)) return false;
  const std::string solverFolder = work.solver();
  const std::string stage = work.results();

  if (!WriteSolverDeck(c, solverFolder + std::string(solver_files::kDeck), error)) return false;
  // From here on the run reads its own copy: windows stay editable while the solver works.
  const auto run = std::make_unique<AnalysisCase>(c);
  const CasePaths where = paths;
  const InputMotion& motion = run->motion;
  std::string waveWarning;
  if (!CopyWaves(*run, where, solverFolder, waveWarning, error)) return false;

  std::string solverMessage;
  if (!StartAndWait(env, solverFolder, process, solverMessage, error)) return false;

  const std::string resultFolder = where.ResultFolder();
  if (!MakeResultFolder(resultFolder, error)) return false;

  auto results = std::make_shared<RunResults>();
  if (!CollectOutputs(*run, solverFolder, solverMessage, stage, *results, error)) return false;
  // The solver's log stays beside "ResultMx.csv", so the iteration can be looked at.
  const std::string log = solverFolder + std::string(solver_files::kLog);
  std::optional<IterationOutcome> iteration = ReadIterationOutcome(log);
  const std::string largeStrain = LargeStrainWarning(log);
  if (fs::exists(log) && !MoveFile(log, stage + std::string(solver_files::kLog), error)) {
    return false;
  }

  // Every result file is complete: put them in place as one set.
  if (!PutResultsInPlace(stage, resultFolder, error)) {
    error += "\n" + std::string(kEarlierResultsKept);
    return false;
  }

  results->NLAY = run->profile.NLAY;
  results->StepCount = results->waves.WaveStepCount;
  results->DT = motion.DT;
  results->AnalysisTitle = run->AnalysisTitle;
  results->IVELOT = run->response.IVELOT;
  if (iteration) {
    results->NotConverged = iteration->notConverged;
    results->Iterations = iteration->iterations;
    if (iteration->notConverged) warning = NotConvergedWarning(iteration->iterations);
  }
  if (!largeStrain.empty()) warning += (warning.empty() ? "" : "\n") + largeStrain;
  if (!waveWarning.empty()) warning += (warning.empty() ? "" : "\n") + waveWarning;
  out = std::move(results);
  return true;
}

}  // namespace

RunOutcome RunAnalysis(AnalysisCase& c,
                       const CasePaths& paths,
                       const RunEnvironment& env,
                       ProcessRunner& process,
                       RunUi& ui,
                       RunResultsPtr& results,
                       DisplaySettings& display) {
  RunOutcome outcome;
  if (!ValidateBeforeRun(c, paths, env.programFolder, ui)) {
    outcome.status = RunStatus::CheckFailed;
    return outcome;
  }
  std::shared_ptr<RunResults> fresh;
  bool ok = false;
  {
    RunEndGuard guard(ui);
    try {
      ok = RunSteps(c, paths, env, process, fresh, outcome.warning, outcome.message);
    } catch (const std::bad_alloc&) {
      outcome.message = "メモリが不足しているため解析結果を読み込めませんでした";
    } catch (const std::exception& e) {
      outcome.message = std::string("解析を完了できませんでした\n") + e.what();
    }
    guard.End(ok);
  }
  if (!ok) {
    outcome.status = RunStatus::Failed;
    outcome.warning.clear();
    ui.ShowMessage(outcome.message);
    return outcome;
  }
  ApplyRunToDisplaySettings(display, fresh->max);
  results = fresh;
  outcome.results = results;
  outcome.status = RunStatus::Succeeded;
  outcome.message = std::string(kFinishedMessage);
  ui.ShowMessage(outcome.message);
  if (!outcome.warning.empty()) ui.ShowMessage(outcome.warning);
  return outcome;
}

}  // namespace grova
