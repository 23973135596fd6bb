// The application's readers of the solver's outputs. The input's first byte chooses the reader
// and the shape of the run it reads for; the rest is the file. Properties: a refused file says
// why; an accepted one gives finite values only (maxima, histories, and the tables written from
// the frequency files hold no "nan" or "inf").
#include <cctype>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "case/AnalysisCase.h"
#include "case/TextFile.h"
#include "fuzz/FuzzSupport.h"
#include "run/FrequencyResultFiles.h"
#include "run/MaxResultsFile.h"
#include "run/TimeHistoryFiles.h"

namespace {

using namespace grova;

// Descends through nested arrays until the elements are floating point, so one call covers a table
// of any depth. An empty array counts as finite.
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
  // Between 2 and 10 layers; a shape of 255 gives 2 + 3 = 5.
  const int layers = 2 + shape % 9;
  if (!ReadAllLayerHistories(path, layers, *waves, error)) {
    fuzz::Check(!error.empty(), "a refused history file gives no message");
    return;
  }
  fuzz::Check(waves->WaveStepCount >= 0 && waves->WaveStepCount <= 40000,
              "step count out of range");
  fuzz::Check(AllFinite(waves->WaveMax), "a history's largest value is not finite");
  // Goes through every layer slot although at most 10 layers were asked for, so the slots the
  // reader did not fill must hold finite values as well.
  for (int kind = 1; kind <= kWaveKindCount; ++kind) {
    for (int layer = 1; layer <= kMaxLayers; ++layer) {
      fuzz::Check(AllFinite(waves->History(kind, layer)), "a history value is not finite");
    }
  }
}

// Builds a case with one requested output file, converts the fuzzed file from "in/" to "out/" and
// inspects the text that comes out. Bit 0 of the shape picks spectrum or transfer, bits 1 and 2
// the entries, bits 3 and 4 the dampings, which only the spectrum branch uses. A shape of 13 means
// a spectrum with 3 entries and 2 dampings.
void CheckFrequencyTable(std::uint8_t shape, std::string_view file) {
  auto run = std::make_unique<AnalysisCase>();
  SetStartupDefaults(*run);
  const bool spectrum = shape & 1;
  const int entries = 1 + (shape >> 1) % 4;
  const int dampings = 1 + (shape >> 3) % 4;
  const std::string in = fuzz::ScratchFolder() + "in/";
  const std::string out = fuzz::ScratchFolder() + "out/";
  // Source and result carry the same file name, so they need separate folders. These must exist
  // before the input is written below, and the static makes them only once per process.
  static const bool folders = [&] {
    std::error_code ec;
    std::filesystem::create_directories(in, ec);
    std::filesystem::create_directories(out, ec);
    return !ec;
  }();
  fuzz::Check(folders, "the scratch folders cannot be made");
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
    // Each entry gets its own layer, and each the same dampings in steps of 5: three dampings give
    // 5, 10 and 15.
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
    // Entry p pairs target p with base -p, so two entries give (1, -1) and (2, -2).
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
  std::string table;
  fuzz::Check(ReadFileBytes(out + name, table, error), "the table written cannot be read", error);
  // Lower case lets one search catch "NaN" and "INF" too; the cast is needed because tolower is
  // undefined for negative char values. The search covers the whole text, so a heading with "inf"
  // inside a word would also fail the check.
  for (char& ch : table) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  fuzz::Check(table.find("nan") == std::string::npos && table.find("inf") == std::string::npos,
              "a table written from a frequency file holds a value that is not finite");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // One byte picks the reader and the next sets the shape, so an input of exactly two bytes tests
  // an empty file.
  if (size < 2) return 0;
  const std::string_view file = fuzz::AsText(data + 2, size - 2);
  switch (data[0] % 3) {
    case 0:
      CheckMaxima(data[1], file);
      break;
    case 1:
      CheckHistories(data[1], file);
      break;
    default:
      CheckFrequencyTable(data[1], file);
      break;
  }
  return 0;
}
