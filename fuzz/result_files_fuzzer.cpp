// The application's readers of the solver's outputs. The input's first byte chooses the reader
// and the shape of the run it reads for; the rest is the file. Properties: a refused file says
// why; an accepted one gives finite values only (maxima, histories, and the tables written from
// the time-history and frequency files hold no "nan" or "inf"); what the log "result.lst" and
// the solver's own error text give the messages is well-formed text of bounded length.
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "case/AnalysisCase.h"
#include "case/CaseFile.h"
#include "case/TextFile.h"
#include "fuzz/FuzzSupport.h"
#include "run/FrequencyResultFiles.h"
#include "run/MaxResultsFile.h"
#include "run/ProcessRunner.h"
#include "run/RunAnalysis.h"
#include "run/SolverLog.h"
#include "run/TimeHistoryFiles.h"
#include "solver/core/SummaryTexts.h"

namespace {

using namespace grova;

using fuzz::AllFinite;

// A folder of the scratch folder, made once (ends in "/").
std::string ScratchSubfolder(const std::string& name) {
  const std::string folder = fuzz::ScratchFolder() + name + "/";
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  fuzz::Check(!ec, "a scratch folder cannot be made", folder);
  return folder;
}

void CheckHistoryValues(const WaveData& waves) {
  fuzz::Check(waves.WaveStepCount >= 0 && waves.WaveStepCount <= 40000, "step count out of range");
  fuzz::Check(AllFinite(waves.WaveMax), "a history's largest value is not finite");
  for (const WaveKind kind : kAllWaveKinds) {
    for (int layer = 1; layer <= kMaxLayers; ++layer) {
      fuzz::Check(AllFinite(waves.History(kind, layer)), "a history value is not finite");
    }
  }
}

// A written table: readable, and no number in it is "nan" or "inf".
void CheckWrittenTable(const std::string& path, const char* what) {
  std::string table, error;
  fuzz::Check(ReadFileBytes(path, table, error), "a table written cannot be read", error);
  fuzz::Check(!fuzz::HoldsNonFiniteText(table), what, path);
}

void CheckMaxima(std::uint8_t shape, std::string_view file) {
  const std::string path = fuzz::WriteScratchFile("result.max", file);
  auto max = std::make_unique<MaxResults>();
  Numbered<float, kMaxLayers> damping{};
  std::string error;
  // The shape byte gives a layer count of 2 to 100: 255 leaves 57 on division by 99, so 59 layers
  // are asked for.
  if (!ReadMaxResultFile(path, static_cast<std::int16_t>(2 + shape % 99), damping, *max, error)) {
    fuzz::Check(!error.empty(), "a refused result.max gives no message");
    return;
  }
  // Whole arrays are checked, not just the layers asked for, so the unused entries must be finite
  // too.
  fuzz::Check(AllFinite(max->MaxResponseTable) && AllFinite(max->ResThickness) &&
                  AllFinite(max->ResUnitWeight) && AllFinite(max->ResInitialVs) &&
                  AllFinite(max->ResBottomDepth) && AllFinite(max->ResMidDepth) &&
                  AllFinite(max->ResDamping) && AllFinite(max->ResShearModulus),
              "result.max gave a value that is not finite");
}

void CheckHistories(std::uint8_t shape, std::string_view file) {
  const std::string path = fuzz::WriteScratchFile("fort.tmp", file);
  auto waves = std::make_unique<WaveData>();
  std::string error;
  const int layers = 2 + shape % 9;
  if (!ReadAllLayerHistories(path, layers, *waves, error)) {
    fuzz::Check(!error.empty(), "a refused history file gives no message");
    return;
  }
  CheckHistoryValues(*waves);
}

// A requested time-history file "time.out", read, rewritten in display units and merged into
// the result folder's file of the same name (written from the values read).
void CheckRequestedHistories(std::uint8_t shape, std::string_view file) {
  auto run = std::make_unique<AnalysisCase>();
  SetStartupDefaults(*run);
  run->profile.NLAY = static_cast<std::int16_t>(2 + shape % 9);
  run->motion.DT = 0.01f;
  TimeHistoryRequests& t = run->timeRequests;
  t.TimeFileCount = 1;
  t.TimeFileName[1] = "time.out";
  t.TimeEntryCount[1] = static_cast<std::int16_t>((shape >> 4) % 3 == 2 ? -1 : (shape >> 4) % 3);
  static const std::string in = ScratchSubfolder("history-in");
  static const std::string out = ScratchSubfolder("history-out");
  fuzz::WriteScratchFile("history-in/time.out", file);
  auto waves = std::make_unique<WaveData>();
  std::string error;
  if (!ConvertTimeHistories(*run, in, out, *waves, error)) {
    fuzz::Check(!error.empty(), "a refused time-history file gives no message");
    return;
  }
  // (The rewritten file keeps blocks of labels the program does not know as they stand.)
  CheckHistoryValues(*waves);
  CheckWrittenTable(out + "time.out", "the merged time-history file holds a value not finite");
}

// The log "result.lst": the iteration's summary line and the large-strain line.
void CheckSolverLog(std::string_view file) {
  const std::string path = fuzz::WriteScratchFile("result.lst", file);
  const std::optional<IterationOutcome> outcome = ReadIterationOutcome(path);
  if (outcome) {
    fuzz::Check(outcome->iterations >= 0, "the log gives a negative iteration count");
    const std::string warning = NotConvergedWarning(outcome->iterations);
    fuzz::Check(fuzz::IsUtf8Text(warning), "the not-converged warning is not text");
  }
  const std::string line = LargeStrainWarning(path);
  if (!line.empty()) {
    fuzz::Check(line.rfind(solver::kLargeStrainText, 0) == 0,
                "the large-strain warning is some other line",
                line);
    fuzz::Check(fuzz::IsUtf8Text(line), "the large-strain warning is not text");
    fuzz::Check(line.find_first_of("\r\n") == std::string::npos,
                "the large-strain warning holds a line end");
    fuzz::Check(line.size() <= file.size() * 3, "the large-strain warning outgrew the log");
  }
}

// A solver that ended by itself with a failure, `file` being what it wrote to its standard
// error: the run fails, and its one message is well-formed text of bounded length.
class FailingSolver : public ProcessRunner {
 public:
  std::string standardError;
  int exitCode = 1;
  ProcessOutcome Run(const std::string&,
                     const std::vector<std::string>&,
                     const std::string&) override {
    return ProcessOutcome{true, false, exitCode, standardError, ""};
  }
};

struct MessagesUi : RunUi {
  std::vector<std::string> messages;
  void ShowMessage(const std::string& text) override { messages.push_back(text); }
  void OpenStepWindow(StepWindow) override {}
  void RunStarted() override {}
  void RunEnded(bool) override {}
};

// The run tests' sample case (the seed of the case-file harness), its wave in the case folder.
const AnalysisCase& RunnableCase() {
  static const std::unique_ptr<AnalysisCase> c = [] {
    auto fresh = std::make_unique<AnalysisCase>();
    SetStartupDefaults(*fresh);
    std::string bytes, error;
    fuzz::Check(ReadFileBytes(
                    GROVA_SOURCE_DIR "/fuzz/corpus/case_file_fuzzer/sample_run.dat", bytes, error),
                "the sample case cannot be read",
                error);
    CaseFileError openError;
    fuzz::Check(ParseCaseFile(bytes, "sample_run.dat", *fresh, openError),
                "the sample case does not open",
                openError.message);
    fresh->motion.WaveFolder = ScratchSubfolder("case");
    return fresh;
  }();
  return *c;
}

void CheckSolverErrorText(std::uint8_t shape, std::string_view file) {
  static const bool prepared = [] {
    std::string wave, error;
    const bool read = ReadFileBytes(GROVA_SOURCE_DIR "/data/ELCenNS.acc", wave, error);
    ScratchSubfolder("case");
    ScratchSubfolder("program");
    ScratchSubfolder("temp");
    fuzz::WriteScratchFile("case/ELCenNS.acc", wave);
    fuzz::WriteScratchFile("program/GROVA-L.exe", "");
    return read;
  }();
  fuzz::Check(prepared, "the sample wave cannot be read");
  auto c = std::make_unique<AnalysisCase>(RunnableCase());
  const CasePaths paths{fuzz::ScratchFolder() + "case/", "sample"};
  const RunEnvironment env{fuzz::ScratchFolder() + "program/", fuzz::ScratchFolder() + "temp/"};
  FailingSolver solver;
  solver.standardError = std::string(file);
  solver.exitCode = 1 + shape % 3;
  MessagesUi ui;
  RunResultsPtr results;
  DisplaySettings display;
  const RunOutcome outcome = RunAnalysis(*c, paths, env, solver, ui, results, display);
  fuzz::Check(
      outcome.status == RunStatus::Failed, "a failing solver's run did not fail", outcome.message);
  fuzz::Check(ui.messages.size() == 1, "a failed run shows other than one message");
  const std::string& message = ui.messages.front();
  fuzz::Check(!message.empty() && fuzz::IsUtf8Text(message),
              "a failed run's message is empty or not text");
  // The solver's own text is cut at 2000 characters (up to 4 bytes each) after the run's line.
  fuzz::Check(message.size() <= 2000 * 4 + 1000, "a failed run's message is unbounded");
}

void CheckFrequencyTable(std::uint8_t shape, std::string_view file) {
  auto run = std::make_unique<AnalysisCase>();
  SetStartupDefaults(*run);
  const bool spectrum = shape & 1;
  const int entries = 1 + (shape >> 1) % 4;
  const int dampings = 1 + (shape >> 3) % 4;
  static const std::string in = ScratchSubfolder("in");
  static const std::string out = ScratchSubfolder("out");
  const std::string name = spectrum ? "resp.out" : "transf.out";
  fuzz::WriteScratchFile("in/" + name, file);
  std::string error;
  bool ok = false;
  if (spectrum) {
    SpectrumRequests& s = run->spectrumRequests;
    s.SpectrumFileCount = 1;
    s.SpectrumFileName[1] = name;
    s.SpectrumCount[1] = static_cast<std::int16_t>(entries);
    s.NDMP = static_cast<std::int16_t>(dampings);
    for (int k = 1; k <= entries; ++k) {
      s.SpectrumLayer[1][k] = static_cast<std::int16_t>(k);
      s.ITYP[1][k] = 1;
      for (int l = 1; l <= dampings; ++l) s.SpectrumDamping[l][1][k] = 5.0f * l;
    }
    ok = ConvertResponseSpectra(*run, in, out, error);
  } else {
    TransferRequests& t = run->transferRequests;
    t.TransferFileCount = 1;
    t.TransferFileName[1] = name;
    t.TransferCount[1] = static_cast<std::int16_t>(entries);
    for (int p = 1; p <= entries; ++p) {
      t.TransferTarget[1][p] = static_cast<std::int16_t>(p);
      t.TransferBase[1][p] = static_cast<std::int16_t>(-p);
    }
    ok = ConvertTransferFunctions(*run, in, out, error);
  }
  if (!ok) {
    fuzz::Check(!error.empty(), "a refused frequency file gives no message");
    return;
  }
  CheckWrittenTable(out + name,
                    "a table written from a frequency file holds a value that is not finite");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::string_view file = fuzz::AsText(data + 2, size - 2);
  switch (data[0] % 6) {
    case 0:
      CheckMaxima(data[1], file);
      break;
    case 1:
      CheckHistories(data[1], file);
      break;
    case 2:
      CheckFrequencyTable(data[1], file);
      break;
    case 3:
      CheckRequestedHistories(data[1], file);
      break;
    case 4:
      CheckSolverLog(file);
      break;
    default:
      CheckSolverErrorText(data[1], file);
      break;
  }
  return 0;
}
