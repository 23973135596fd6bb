// The results of one analysis run: the maxima per layer (MaxResults) and the time histories
// (WaveData). A run builds both fresh and hands them over as one RunResults only when it
// succeeded, so a window never draws from a half-filled record; the windows only read them.
//
// Every list is numbered from 1, as in the case: index 0 of a layer or step array holds no
// value (ResBottomDepth[0], the surface, aside).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "case/AnalysisCase.h"

namespace grova {

// A table with one row per value of the enumeration Index (numbers 1..Last; row 0 holds no
// value, as in the case's numbered arrays). A row is reached only by an Index, so a table of
// one enumeration cannot be read with another's value or with a plain number.
template <typename Index, int Last, typename Row>
class IndexedTable {
 public:
  constexpr IndexedTable() = default;
  // Rows 0..Last in order.
  constexpr explicit IndexedTable(const std::array<Row, Last + 1>& rows) : rows_(rows) {}

  constexpr Row& operator[](Index i) { return rows_[static_cast<std::size_t>(i)]; }
  constexpr const Row& operator[](Index i) const { return rows_[static_cast<std::size_t>(i)]; }

  // Every row, 0..Last (to fill or check a whole table).
  constexpr auto begin() { return rows_.begin(); }
  constexpr auto end() { return rows_.end(); }
  constexpr auto begin() const { return rows_.begin(); }
  constexpr auto end() const { return rows_.end(); }
  static constexpr std::size_t size() { return Last + 1; }

 private:
  std::array<Row, Last + 1> rows_{};
};

// Columns of MaxResponseTable, numbered as the solver's result file is read. Columns 0, 8, 9
// and 10 hold no value.
enum class MaxColumn : int {
  MaxAcc = 1,          // cm/s2, layers 1..NLAY (top of the layer)
  MaxVel = 2,          // cm/s, 1..NLAY; absolute or relative as IVELOT asked
  MaxDisp = 3,         // cm, 1..NLAY; relative displacement
  MaxStress = 4,       // kN/m2, 1..NLAY-1
  MaxStrain = 5,       // %, 1..NLAY-1
  InitVs = 6,          // m/s, 1..NLAY
  ConvVs = 7,          // m/s, 1..NLAY-1; 0 where G or the unit weight gives no real value
  MaxSixthValue = 11,  // as the solver gives it; kept, read by nothing
  MaxFifthValue = 12,  // as the solver gives it; kept, read by nothing
  InitDamping = 13,    // %, 1..NLAY-1, the case's LayerDamping
  ConvDamping = 14,    // %, 1..NLAY-1
};
inline constexpr int kMaxColumnCount = 14;

// A table with a row per MaxColumn (rows 0, 8, 9 and 10 unused).
template <typename Row>
using MaxColumnTable = IndexedTable<MaxColumn, kMaxColumnCount, Row>;

// The maxima of one run, read from the solver's "result.max".
struct MaxResults {
  std::int16_t NLAY = 0;  // the run's layer count (equals the case's NLAY at run start)
  // [MaxColumn][layer 0..100]
  MaxColumnTable<Numbered<float, kMaxLayers>> MaxResponseTable{};
  Numbered<float, kMaxLayers> ResThickness{};     // m, 1..NLAY
  Numbered<float, kMaxLayers> ResUnitWeight{};    // tf/m3 (shown as g/cm3), 1..NLAY
  Numbered<float, kMaxLayers> ResFourthValue{};   // 1..NLAY; used by nothing
  Numbered<float, kMaxLayers> ResInitialVs{};     // m/s, 1..NLAY
  Numbered<float, kMaxLayers> ResBottomDepth{};   // m, 0..NLAY-1; [0] = 0, the surface
  Numbered<float, kMaxLayers> ResMidDepth{};      // m, 1..NLAY-1; [NLAY] = 0
  Numbered<float, kMaxLayers> ResDamping{};       // %, 1..NLAY-1
  Numbered<float, kMaxLayers> ResShearModulus{};  // tf/m2, 1..NLAY-1
};

// The nine kinds of time history, numbered in the solver's order (the numbers are also the
// last digit of a stored wave code, layer x 10 + kind).
enum class WaveKind : int {
  EFA = 1,   // acceleration of the composite wave E+F, gal
  EFV = 2,   // velocity E+F, cm/s
  EFD = 3,   // displacement E+F, cm
  EA = 4,    // acceleration of the incident wave E, gal
  EV = 5,    // velocity E, cm/s
  ED = 6,    // displacement E, cm
  STN = 7,   // shear strain, %
  STR1 = 8,  // shear stress, kN/m2
  STR2 = 9,  // shear stress with hysteretic damping, kN/m2
};
inline constexpr int kWaveKindCount = 9;

// Every kind in the solver's order, for loops over all kinds.
inline constexpr std::array<WaveKind, kWaveKindCount> kAllWaveKinds = {
    WaveKind::EFA,
    WaveKind::EFV,
    WaveKind::EFD,
    WaveKind::EA,
    WaveKind::EV,
    WaveKind::ED,
    WaveKind::STN,
    WaveKind::STR1,
    WaveKind::STR2,
};

// The kind of a number 1..9 (a wave code's last digit, a file's kind); nothing for any other
// number.
constexpr std::optional<WaveKind> WaveKindOfNumber(int number) {
  if (number < 1 || number > kWaveKindCount) return std::nullopt;
  return kAllWaveKinds[static_cast<std::size_t>(number - 1)];
}

// The kind's number 1..9.
constexpr int WaveKindNumber(WaveKind kind) {
  return static_cast<int>(kind);
}

// A table with a row per WaveKind (row 0 unused).
template <typename Row>
using WaveKindTable = IndexedTable<WaveKind, kWaveKindCount, Row>;

// The time histories of one run. A history is stored only when a solver file held it; its
// values are allocated for its own step count (up to 9 x 100 x 40000 values may be held, but
// nothing is reserved up front).
class WaveData {
 public:
  std::string WaveTitleLine;       // title of the last block read: its first 77 characters, trimmed
  std::int32_t WaveStepCount = 0;  // step count of the last block read (at most 40000)
  // 1 for the histories that a requested time-history file held (EFA, EA, STN, STR1 only).
  WaveKindTable<Numbered<std::int16_t, kMaxLayers>> WaveAvailable{};
  // Largest absolute value of each history, and the 1-based step where it first occurs
  // (1 when no value is above 0).
  WaveKindTable<Numbered<float, kMaxLayers>> WaveMax{};
  WaveKindTable<Numbered<std::int32_t, kMaxLayers>> WaveMaxStep{};

  // Whether a history of this kind and layer was read.
  bool HasHistory(WaveKind kind, int layer) const;
  // Steps held for the history (0 when there is none).
  std::int32_t StepCount(WaveKind kind, int layer) const;
  // The value at step s (1-based, time (s - 1) x DT); 0 outside the history or when absent.
  float Value(WaveKind kind, int layer, std::int32_t step) const;
  // The values of a history, index 0 unused (empty when absent).
  const std::vector<float>& History(WaveKind kind, int layer) const;

  // Makes room for a history of `steps` steps (values 0, step 0 included) and returns it.
  // layer 1..100, steps 0..40000; the caller has checked them.
  std::vector<float>& AllocateHistory(WaveKind kind, int layer, std::int32_t steps);

 private:
  WaveKindTable<std::array<std::vector<float>, kMaxLayers + 1>> values_;
};

// What a successful run hands to the report and the viewers. They read the run's own layer
// count, step count, time step and title from here, not from the case, which the user may
// have edited since.
struct RunResults {
  MaxResults max;
  WaveData waves;
  std::int16_t NLAY = 0;
  std::int32_t StepCount = 0;  // = waves.WaveStepCount
  float DT = 0;                // s
  std::string AnalysisTitle;
  std::int16_t IVELOT = 0;  // 0: MaxColumn::MaxVel is absolute velocity, otherwise relative
  // Iteration summary from the solver's log (equivalent-linear runs).
  bool NotConverged = false;
  int Iterations = 0;
};

// Shared, read-only once published; the main window keeps the latest and hands it to windows.
using RunResultsPtr = std::shared_ptr<const RunResults>;

}  // namespace grova
