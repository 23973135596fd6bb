// The solver's deck reader and the checks of its input, then (for decks small enough to run in
// a moment) the whole solver program on two wave files: the sample wave as "inp.wav" and, for
// two input directions, the sample's values in reverse order as "inp2.wav". Properties: a
// refused deck says why; a run either refuses (exit 1) or ends with results that no output
// file contradicts: every number in every file it wrote is finite, the application reads its
// maxima, and no motion or strain there is beyond what soil can give (a run that reaches one
// must refuse).
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "case/SolverDeckReader.h"
#include "case/SolverFiles.h"
#include "case/TextFile.h"
#include "fuzz/FuzzSupport.h"
#include "run/MaxResultsFile.h"
#include "run/SolverText.h"
#include "solver/SolverInput.h"
#include "solver/SolverProgram.h"

namespace {

using grova::fuzz::AllFinite;
using grova::fuzz::Check;

const std::string& SampleWave() {
  static const std::string bytes = [] {
    std::string b, error;
    Check(grova::ReadFileBytes(GROVA_SOURCE_DIR "/data/ELCenNS.acc", b, error),
          "the sample wave cannot be read",
          error);
    return b;
  }();
  return bytes;
}

// The second direction's record: the sample's two header lines, then its value lines in
// reverse order (same format, another motion).
const std::string& SecondWave() {
  static const std::string bytes = [] {
    const std::vector<std::string> lines = grova::SplitLines(SampleWave());
    std::string b;
    for (std::size_t i = 0; i < lines.size() && i < 2; ++i) b += lines[i] + "\r\n";
    for (std::size_t i = lines.size(); i > 2; --i) b += lines[i - 1] + "\r\n";
    return b;
  }();
  return bytes;
}

// Runs longer than this many layer-points per iteration are only read and checked: the fuzzer
// should spend most of its time on the reader, not on long analyses.
constexpr double kMaxRunWork = 8.0e6;

bool SmallEnoughToRun(const grova::SolverDeckData& deck) {
  const double points = std::max<double>(deck.earthquake.NT1, deck.earthquake.NACC);
  const double iterations = std::max<int>(1, deck.control.ITER0);
  const double directions = deck.control.IMULT == 2 ? 2 : 1;
  return points <= 16384 && points * deck.layers.size() * iterations * directions <= kMaxRunWork;
}

// Beyond any earthquake: 1e7 cm/s2 (about ten thousand g), cm/s, cm; and strain beyond 100 %.
constexpr double kMotionBound = 1e7;
constexpr double kStrainBoundPercent = 100;

// Every number of every line of an output that does not hold the deck's title (which is the
// user's text) is finite: no "NaN", "Infinity" or field of asterisks, and none overflows.
void CheckNumbersFinite(const std::string& path, const std::string& title) {
  std::string bytes, error;
  Check(grova::ReadFileBytes(path, bytes, error), "an output of a successful run cannot be read");
  for (const std::string& line : grova::SplitLines(bytes)) {
    if (!title.empty() && grova::SolverTextToUtf8(line).find(title) != std::string::npos) continue;
    std::size_t at = 0;
    while (at < line.size()) {
      const std::size_t start = line.find_first_not_of(" \t,", at);
      if (start == std::string::npos) break;
      std::size_t end = line.find_first_of(" \t,", start);
      if (end == std::string::npos) end = line.size();
      const std::string item = line.substr(start, end - start);
      at = end;
      Check(item.find("**") == std::string::npos,
            "a successful run wrote a field of asterisks",
            path + ": " + line);
      const char first = item[0];
      if (!(std::isdigit(static_cast<unsigned char>(first)) || first == '-' || first == '+' ||
            first == '.')) {
        // Words: "nan" and "inf" are the only words a number can turn into.
        std::string lower = item;
        for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        Check(lower != "nan" && lower.rfind("inf", 0) != 0 && lower.rfind("-nan", 0) != 0,
              "a successful run wrote a number that is not finite",
              path + ": " + line);
        continue;
      }
      char* stop = nullptr;
      const double value = std::strtod(item.c_str(), &stop);
      if (stop == item.c_str()) continue;
      Check(std::isfinite(value),
            "a successful run wrote a number that is not finite",
            path + ": " + line);
    }
  }
}

void CheckMotionsBounded(const grova::MaxResults& max, int layers) {
  for (int i = 1; i <= layers && i <= grova::kMaxLayers; ++i) {
    for (const grova::MaxColumn column :
         {grova::MaxColumn::MaxAcc, grova::MaxColumn::MaxVel, grova::MaxColumn::MaxDisp}) {
      Check(std::fabs(max.MaxResponseTable[column][i]) <= kMotionBound,
            "a successful run gives a motion beyond any earthquake",
            "layer " + std::to_string(i) + ": " + std::to_string(max.MaxResponseTable[column][i]));
    }
    if (i < layers) {
      Check(std::fabs(max.MaxResponseTable[grova::MaxColumn::MaxStrain][i]) <= kStrainBoundPercent,
            "a successful run gives a strain beyond 100 %",
            "layer " + std::to_string(i) + ": " +
                std::to_string(max.MaxResponseTable[grova::MaxColumn::MaxStrain][i]));
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace grova;
  namespace fs = std::filesystem;
  const std::string folder = fuzz::ScratchFolder();
  // Only this input's files: the deck and the waves are written below, outputs of an earlier
  // input must not stand for this run's.
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(folder, ec)) fs::remove_all(e, ec);
  const std::string deckPath =
      fuzz::WriteScratchFile(solver_files::kDeck, fuzz::AsText(data, size));
  SolverDeckData deck;
  SolverDeckError deckError;
  if (!ReadSolverDeckFile(deckPath, deck, deckError)) {
    Check(!deckError.message.empty(), "a refused deck gives no message");
    return 0;
  }
  solver::SolverInput input;
  std::string error;
  if (!solver::BuildSolverInput(deck, input, error)) {
    Check(!error.empty(), "a deck refused by the solver's checks gives no message");
    return 0;
  }
  if (!SmallEnoughToRun(deck)) return 0;
  fuzz::WriteScratchFile(solver_files::kWave, SampleWave());
  fuzz::WriteScratchFile(solver_files::kWave2, SecondWave());
  const solver::SolverRunReport report = solver::RunSolverInFolder(folder);
  Check(report.exitCode == solver::kExitSuccess || report.exitCode == solver::kExitInputError,
        "the solver ended other than by success or a refusal",
        std::to_string(report.exitCode) + ": " + report.message);
  if (report.exitCode != solver::kExitSuccess) {
    Check(!report.message.empty(), "the solver refused without a message");
    return 0;
  }
  const int layers = static_cast<int>(deck.layers.size());
  // The maxima as the application reads them after a run. (The history files hold what the
  // deck asked for, which may be less than the application's decks ask: they are checked
  // below with every other file.)
  auto max = std::make_unique<MaxResults>();
  Numbered<float, kMaxLayers> damping{};
  Check(ReadMaxResultFile(folder + std::string(solver_files::kMaxResult),
                          static_cast<std::int16_t>(layers),
                          damping,
                          *max,
                          error),
        "the application cannot read the maxima of a successful run",
        error);
  Check(AllFinite(max->MaxResponseTable) && AllFinite(max->ResInitialVs) &&
            AllFinite(max->ResShearModulus),
        "a successful run gives a maximum that is not finite");
  CheckMotionsBounded(*max, layers);
  // Every file the run wrote.
  const std::string title(TrimBlanks(deck.AnalysisTitle));
  for (const fs::directory_entry& e : fs::directory_iterator(folder, ec)) {
    const std::string name = e.path().filename().string();
    if (name == solver_files::kDeck || name == solver_files::kWave ||
        name == solver_files::kWave2 || !e.is_regular_file()) {
      continue;
    }
    CheckNumbersFinite(e.path().string(), title);
  }
  return 0;
}
