// The output-request dialogs' working copies and their accept rules, without a window: the
// time-history rows, the transfer-function pairs and the response spectra of the first output
// file, with the checks in their order and their numbered messages.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "case/AnalysisCase.h"
#include "editors/analysis/InputWaveRules.h"
#include "editors/analysis/LayerList.h"

namespace grova {

inline constexpr std::string_view kDefaultTimeFileName = "time.out";
inline constexpr std::string_view kDefaultTransferFileName = "transf.out";
inline constexpr std::string_view kDefaultSpectrumFileName = "resp.out";

// A SignedLayer as the dialogs show it: 0 becomes 1, beyond +-layerCount the nearest end.
std::int16_t AdjustSignedLayer(std::int16_t layer, std::int16_t layerCount);
// A layer of a pair or spectrum that names no layer of the column (0 or beyond NLAY).
bool SignedLayerMissing(std::int16_t layer, std::int16_t layerCount);

// "<label>は<low>から<high>の範囲で入力して下さい": a count field that cannot take the value.
std::string RangeRefusalText(std::string_view label, int low, int high);
// "「<name>」は出力ファイル名に使用できません（<why>）", the name's control characters escaped.
std::string FileNameRefusalText(std::string_view name);

// ---- Time histories --------------------------------------------------------------------------

struct TimeHistoryWorking {
  std::string fileName;
  std::array<std::string, kLayerListRows> rows;  // row k - 1: layers of kind k
  std::int16_t headerExtra = 0;
};

// The working copy of file 1: an empty name becomes "time.out" (in the copy only).
TimeHistoryWorking LoadTimeHistoryWorking(const TimeHistoryRequests& requests);

inline const std::string kTooManyTimeEntries =
    "時刻歴波形を出力する層の数が" + std::to_string(kMaxRequestEntries) + "を超えています";

// Stores file 1; refuses (storing nothing) when the rows name more than 100 entries or the
// name cannot be used.
std::optional<Refusal> StoreTimeHistoryRequests(const TimeHistoryWorking& working,
                                                std::int16_t layerCount,
                                                TimeHistoryRequests& requests);

// ---- Transfer functions ----------------------------------------------------------------------

struct TransferWorking {
  std::string fileName;
  std::int16_t pairCount = 0;
  Numbered<std::int16_t, kMaxRequestEntries> target{};  // SignedLayer, pairs 1..100
  Numbered<std::int16_t, kMaxRequestEntries> base{};
  std::int16_t headerExtra = 0;
};

// Puts "transf.out" into the case when its name is blank, then copies file 1 with its layers
// adjusted for showing.
TransferWorking LoadTransferWorking(TransferRequests& requests, std::int16_t layerCount);

std::optional<Refusal> StoreTransferRequests(const TransferWorking& working,
                                             std::int16_t layerCount,
                                             TransferRequests& requests);

// ---- Response spectra ------------------------------------------------------------------------

struct SpectrumWorking {
  std::string fileName;
  std::int16_t spectrumCount = 0;
  std::int16_t dampingCount = 1;                       // NDMP, 1..10
  Numbered<std::int16_t, kMaxRequestEntries> layer{};  // SignedLayer
  Numbered<std::int16_t, kMaxRequestEntries> type{};   // ITYP 1..3
  // [spectrum][damping 0..9]: damping ratios as fractions.
  Numbered<std::array<float, kMaxSpectrumDampings>, kMaxRequestEntries> damping{};
};

// Puts NDMP 1 and "resp.out" into the case where they are missing, then copies file 1.
SpectrumWorking LoadSpectrumWorking(SpectrumRequests& requests, std::int16_t layerCount);

std::optional<Refusal> StoreSpectrumRequests(const SpectrumWorking& working,
                                             std::int16_t layerCount,
                                             SpectrumRequests& requests);

// ---- Fourier spectra -------------------------------------------------------------------------

// The Fourier window edits several output files; each has a default name of its own, so no
// Fourier output falls on the time-history file "time.out" or on another Fourier file.
std::string DefaultFourierFileName(int file);  // "fourie.out", "fourie2.out", ...

struct FourierWorking {
  std::int16_t fileCount = 0;  // 0..50; the window shows file 1 also for 0
  std::int16_t band = 0;       // NBAND
  Numbered<std::string, kMaxRequestFiles> fileName{};
  Numbered<std::array<std::string, kLayerListRows>, kMaxRequestFiles> rows{};
};

// Files 1..FourierFileCount as stored (a blank name shown as the file's default); the files
// beyond the count start empty with their default names.
FourierWorking LoadFourierWorking(const FourierRequests& requests);

// Stores every file of the working copy, the layers without the layer limit. Refuses, storing
// nothing, a file whose rows name more than 100 entries or a layer beyond 32767, and a file
// whose name cannot be used or is the name of another output (time history, transfer
// function, spectrum, another Fourier file). `refusedFile` names the file refused.
std::optional<Refusal> StoreFourierRequests(const FourierWorking& working,
                                            AnalysisCase& analysisCase,
                                            int& refusedFile);

// ---- Frequency properties --------------------------------------------------------------------

inline constexpr std::string_view kFreqPropListFileName = "temp.dat";

struct FreqPropWorking {
  std::int16_t fileCount = 0;  // 0..50
  Numbered<std::string, kMaxRequestFiles> fileName{};
  Numbered<std::string, kMaxRequestFiles> row{};  // the file's layer list
};

// Files 1..FreqPropFileCount: -1 shows "ALL", a file without layers an empty row.
FreqPropWorking LoadFreqPropWorking(const FreqPropRequests& requests);

// Parses each file's row without the layer limit (a single layer number is one entry);
// -1 when the layers are exactly 1..layerCount. Refuses as StoreFourierRequests does.
std::optional<Refusal> StoreFreqPropRequests(const FreqPropWorking& working,
                                             std::int16_t layerCount,
                                             FreqPropRequests& requests,
                                             int& refusedFile);

// The bytes of "temp.dat": per file its entry count in the number print form and a line end,
// then (for a positive count) its layers in the number print form with no line end between
// them, so they share the line of the next file's count.
std::string FreqPropListBytes(const FreqPropRequests& requests);

}  // namespace grova
