// The solver's deck reader and the checks of its input, then (for decks small enough to run in
// a moment) the whole solver program on the sample wave. Properties: a refused deck says why;
// a run either refuses (exit 1) or ends with finite maxima that the application reads.
#include <algorithm>
#include <cmath>
#include <string>
#include <type_traits>

#include "case/SolverDeckReader.h"
#include "case/SolverFiles.h"
#include "case/TextFile.h"
#include "fuzz/FuzzSupport.h"
#include "run/MaxResultsFile.h"
#include "solver/SolverInput.h"
#include "solver/SolverProgram.h"

namespace {

const std::string& SampleWave() {
  static const std::string bytes = [] {
    std::string b, error;
    grova::fuzz::Check(grova::ReadFileBytes(GROVA_SOURCE_DIR "/data/ELCenNS.acc", b, error),
                       "the sample wave cannot be read",
                       error);
    return b;
  }();
  return bytes;
}

// Runs longer than this many layer-points per iteration are only read and checked: the fuzzer
// should spend its time on the reader, not on long analyses.
constexpr double kMaxRunWork = 2.0e6;

bool SmallEnoughToRun(const grova::SolverDeckData& deck) {
  const double points = std::max<double>(deck.earthquake.NT1, deck.earthquake.NACC);
  const double iterations = std::max<int>(1, deck.control.ITER0);
  return points <= 8192 && points * deck.layers.size() * iterations <= kMaxRunWork;
}

template <typename Array>
bool AllFinite(const Array& values) {
  for (const auto& v : values) {
    if constexpr (std::is_floating_point_v<std::decay_t<decltype(v)>>) {
      if (!std::isfinite(v)) return false;
    } else if (!AllFinite(v)) {
      return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace grova;
  const std::string folder = fuzz::ScratchFolder();
  const std::string deckPath =
      fuzz::WriteScratchFile(solver_files::kDeck, fuzz::AsText(data, size));
  SolverDeckData deck;
  SolverDeckError deckError;
  if (!ReadSolverDeckFile(deckPath, deck, deckError)) {
    fuzz::Check(!deckError.message.empty(), "a refused deck gives no message");
    return 0;
  }
  solver::SolverInput input;
  std::string error;
  if (!solver::BuildSolverInput(deck, input, error)) {
    fuzz::Check(!error.empty(), "a deck refused by the solver's checks gives no message");
    return 0;
  }
  if (!SmallEnoughToRun(deck)) return 0;
  fuzz::WriteScratchFile(solver_files::kWave, SampleWave());
  const solver::SolverRunReport report = solver::RunSolverInFolder(folder);
  fuzz::Check(report.exitCode == solver::kExitSuccess || report.exitCode == solver::kExitInputError,
              "the solver ended other than by success or a refusal",
              std::to_string(report.exitCode) + ": " + report.message);
  if (report.exitCode != solver::kExitSuccess) {
    fuzz::Check(!report.message.empty(), "the solver refused without a message");
    return 0;
  }
  // The maxima as the application reads them after a run.
  auto max = std::make_unique<MaxResults>();
  Numbered<float, kMaxLayers> damping{};
  fuzz::Check(ReadMaxResultFile(folder + std::string(solver_files::kMaxResult),
                                static_cast<std::int16_t>(deck.layers.size()),
                                damping,
                                *max,
                                error),
              "the application cannot read the maxima of a successful run",
              error);
  fuzz::Check(AllFinite(max->MaxResponseTable) && AllFinite(max->ResInitialVs) &&
                  AllFinite(max->ResShearModulus),
              "a successful run gives a maximum that is not finite");
  return 0;
}
