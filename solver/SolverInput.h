// What the solver program takes from the deck "data.dat": the engine's options, the input
// wave's reading and scaling, the response options it honours and the output files it is
// asked for, each checked so that an unusable or unsupported deck ends the run with a
// message before anything is computed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "case/SolverDeckReader.h"
#include "solver/core/SiteResponse.h"
#include "solver/core/SolverOptions.h"

namespace grova::solver {

// The histories of a time-history file, numbered as the application's wave kinds.
enum class HistoryKind : int {
  kAccelerationEF = 1,
  kVelocityEF = 2,
  kDisplacementEF = 3,
  kAccelerationE = 4,
  kVelocityE = 5,
  kDisplacementE = 6,
  kStrain = 7,
  kStress = 8,
  kDampedStress = 9,
};

// The label of a block (17 characters, as the application's reader compares it).
const char* HistoryLabel(HistoryKind kind);
// The engine quantity of a kind; values are then scaled by HistoryFactor (strain to percent).
HistoryRequest HistoryRequestOf(HistoryKind kind, int layer);
double HistoryFactor(HistoryKind kind);

struct HistoryBlock {
  HistoryKind kind = HistoryKind::kAccelerationEF;
  int layer = 1;
};

struct TimeOutputFile {
  std::string name;
  std::vector<HistoryBlock> blocks;
};

struct TransferPair {
  int target = 0;     // signed layer: +n E+F, -n E
  int reference = 0;  // signed layer
};

struct TransferOutputFile {
  std::string name;
  std::vector<TransferPair> pairs;
};

struct SpectrumEntry {
  int layer = 0;  // signed layer
  int type = 1;   // ITYP: 1 absolute acceleration, 2 relative velocity, 3 relative displacement
  std::vector<double> dampingPercent;
};

struct SpectrumOutputFile {
  std::string name;
  std::vector<SpectrumEntry> spectra;
};

// A Fourier-spectrum file: the amplitude spectra of its blocks, one column each, averaged
// over `band` points (theory.md, section 10).
struct FourierOutputFile {
  std::string name;
  std::vector<HistoryBlock> blocks;
  int band = 0;  // NBAND
};

struct SolverInput {
  SolverOptions options;
  std::string title;  // the deck's title line (UTF-8)

  // The input wave: "inp.wav" read by the deck's format, then scaled to m/s2.
  std::int32_t sampleCount = 0;  // NACC
  int headerLines = 0;           // NSKP
  std::string format;            // FORMT
  float targetPeak = 0;          // EQMAX, m/s2
  float multiplier = 0;          // EQMULT, gal x multiplier = m/s2
  // IMULT 2: the second direction "inp2.wav", read by its own header count and format and
  // scaled by the factor of the first.
  bool twoDirections = false;
  int headerLines2 = 0;  // NSKP2
  std::string format2;   // FORMT2

  bool relativeVelocity = false;  // IVELOT 1: the maximum velocity relative to the base
  bool stressFromStrain = true;   // LSTRS 1: maximum stress = maximum strain x G
  int scattering = 0;             // ISCAT, for the log (the layers carry the damping)

  std::vector<double> initialVs;  // m/s per layer, from G0 and the unit weight
  std::vector<TimeOutputFile> timeFiles;
  std::vector<TransferOutputFile> transferFiles;
  std::vector<SpectrumOutputFile> spectrumFiles;
  std::vector<FourierOutputFile> fourierFiles;
};

// The largest FFT length the program takes.
inline constexpr int kMaxFftLength = 262144;
// The largest input acceleration, m/s2 (a thousand times gravity, far beyond any record):
// above it the results could leave the range of the single-precision numbers the application
// reads.
inline constexpr double kLargestInputPeak = 1e4;
// The transfer-function and spectrum files list at most this many frequencies.
inline constexpr int kMaxListedFrequencies = 30000;

// Checks of single deck values that the application also makes before it starts a run, so that
// the user reads the solver's own words. Each returns false with the message in `error`.
//
// A layer of a time-history or Fourier-spectrum entry: 1 to `nlay`; `what` names the request
// ("フーリエスペクトル出力").
bool CheckEntryLayer(int layer, int nlay, const std::string& what, std::string& error);
// The name of the Fourier-spectrum requests in messages.
inline constexpr const char* kFourierRequestsName = "フーリエスペクトル出力";
// A scattering pattern: its type 1 to 4 and finite values; `what` names its owner
// (ScatteringPatternOwner).
bool CheckScatteringPattern(const ScatteringPattern& p,
                            const std::string& what,
                            std::string& error);
// "RESPONSE" for the whole-ground pattern (material 0), else "材料" and the number.
std::string ScatteringPatternOwner(int material);

// Fills `input` from the deck; on failure `error` holds the Japanese message (what is wrong or
// not supported, naming the field and its value) and nothing else is to be used.
bool BuildSolverInput(const SolverDeckData& deck, SolverInput& input, std::string& error);

}  // namespace grova::solver
