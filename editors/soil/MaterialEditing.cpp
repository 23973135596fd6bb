/*
 * Edits the material table on a working copy whose elastic and table dampings are fractions, while
 * the case holds percent. LoadMaterials creates the copy, the sample loaders, CopyPreviousMaterial
 * and StoreStrainCell change it, ValidateMaterials checks it and CommitMaterials writes it back.
 * Loading, committing, clearing and copying all pass through CopyMaterial, which decides what
 * belongs to a material. CommitMaterials does not validate, so the check has to come before it.
 * Materials and table rows are numbered from 1.
 */
#include "editors/soil/MaterialEditing.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "case/NumberText.h"
#include "case/SampleData.h"

namespace grova {
namespace {

// How a copy treats the dampings: as they are, percent to fraction (opening) or fraction to
// percent (the store of "Close").
enum class Damping { AsItIs, ToFraction, ToPercent };

float ConvertDamping(float value, Damping damping) {
  switch (damping) {
    case Damping::ToFraction:
      return DampingFraction(value);
    case Damping::ToPercent:
      return DampingPercent(value);
    case Damping::AsItIs:
      break;
  }
  return value;
}

// Copies every value of material `from` into `to` (name, type, parameters of all models and
// table rows 1..NTAB).
void CopyMaterial(
    const MaterialTable& source, int from, MaterialTable& target, int to, Damping damping) {
  // The fields are listed one by one, so a field added to MaterialTable has to be added here too,
  // or loading, storing and copying a material would drop it.
  target.MTYP[to] = source.MTYP[from];
  target.NTAB[to] = source.NTAB[from];
  target.GMAX[to] = source.GMAX[from];
  target.VS[to] = source.VS[from];
  target.ROW[to] = source.ROW[from];
  target.MALPHA[to] = source.MALPHA[from];
  target.HSCAT[to] = source.HSCAT[from];
  target.HVOGT[to] = source.HVOGT[from];
  target.HMIN[to] = source.HMIN[from];
  target.CNAM[to] = source.CNAM[from];
  target.MSCT[to] = source.MSCT[from];
  target.MaterialScatter[to] = source.MaterialScatter[from];
  target.HDMPF[to] = source.HDMPF[from];
  target.SIGM0[to] = source.SIGM0[from];
  target.GMXPWR[to] = source.GMXPWR[from];
  // DMP and DampingTable are the values that change unit; the other damping parameters are copied
  // unchanged in every mode.
  target.DMP[to] = ConvertDamping(source.DMP[from], damping);
  // The source's point count sets the rows copied. If the target held more rows, those beyond the
  // count keep their old values.
  for (int p = 1; p <= PointLoopEnd(source.NTAB[from]); ++p) {
    target.StrainTable[to][p] = source.StrainTable[from][p];
    target.GRatioTable[to][p] = source.GRatioTable[from][p];
    target.DampingTable[to][p] = ConvertDamping(source.DampingTable[from][p], damping);
  }
  target.GammaRef[to] = source.GammaRef[from];
  target.HMaxEq[to] = source.HMaxEq[from];
  target.HMinEq[to] = source.HMinEq[from];
  target.PlasticityIndex[to] = source.PlasticityIndex[from];
  target.K0[to] = source.K0[from];
  target.PressureUnit[to] = source.PressureUnit[from];
  target.D50[to] = source.D50[from];
  target.HMinEq13[to] = source.HMinEq13[from];
  target.HMaxEq13[to] = source.HMaxEq13[from];
  target.Type11Value1[to] = source.Type11Value1[from];
  target.CoefA[to] = source.CoefA[from];
  target.CoefB[to] = source.CoefB[from];
  target.ExpAM[to] = source.ExpAM[from];
  target.ExpAN[to] = source.ExpAN[from];
  target.Cohesion[to] = source.Cohesion[from];
  target.FrictionAngle[to] = source.FrictionAngle[from];
  target.TfRO[to] = source.TfRO[from];
  target.AlphaRO[to] = source.AlphaRO[from];
  target.BetaRO[to] = source.BetaRO[from];
}

std::int16_t ClampedInt16(double value) {
  // std::clamp passes NaN through and casting it is undefined, so it becomes 0 first. The cast
  // cuts off a fraction, so callers round beforehand.
  if (std::isnan(value)) return 0;
  constexpr double kMax = std::numeric_limits<std::int16_t>::max();
  constexpr double kMin = std::numeric_limits<std::int16_t>::min();
  return static_cast<std::int16_t>(std::clamp(value, kMin, kMax));
}

// A number ToSingle cannot deliver becomes the largest finite single of the same sign instead of
// leaving the cell's value unset.
float SingleFrom(double value) {
  const std::optional<float> single = ToSingle(value);
  if (single) return *single;
  return value < 0 ? -std::numeric_limits<float>::max() : std::numeric_limits<float>::max();
}

std::optional<MaterialProblem> TableProblem(const MaterialTable& work, int m) {
  // The count is checked before the spans are built, since a negative or too large one would make
  // them reach outside the row.
  const std::int16_t points = work.NTAB[m];
  if (points <= 0) return MaterialProblem{"表入力のデータ数が0もしくは負の値です"};
  if (points > kMaxTablePoints) {
    return MaterialProblem{std::string(kPointCountAboveMaximum)};
  }
  // The working copy holds the dampings as fractions, as the rule takes them.
  const auto n = static_cast<std::size_t>(points);
  // The spans start at index 1, so a count of 8 covers rows 1 to 8. The first problem found ends
  // the check, and just its message is passed on.
  if (auto problem = TablePointsProblem(std::span<const float>(&work.StrainTable[m][1], n),
                                        std::span<const float>(&work.GRatioTable[m][1], n),
                                        std::span<const float>(&work.DampingTable[m][1], n))) {
    return MaterialProblem{problem->message};
  }
  return std::nullopt;
}

}  // namespace

// A negative count gives 0, so loops from 1 do not run, and a count above the array size stops at
// its end.
int MaterialLoopEnd(std::int16_t count) {
  return std::clamp<int>(count, 0, kMaxMaterials);
}
int PointLoopEnd(std::int16_t count) {
  return std::clamp<int>(count, 0, kMaxTablePoints);
}

// Takes the case table by non-const reference because it writes defaults into it: opening alone
// can change the case, even if nothing is committed. The caller owns the returned copy.
std::unique_ptr<MaterialTable> LoadMaterials(MaterialTable& kase) {
  auto work = std::make_unique<MaterialTable>();
  // Has to precede the copying of NMAT and the loop, so that an empty table opens with one
  // material.
  if (kase.NMAT == 0) kase.NMAT = 1;
  work->NMAT = kase.NMAT;
  work->MaterialHeaderExtra = kase.MaterialHeaderExtra;
  for (int m = 1; m <= MaterialLoopEnd(kase.NMAT); ++m) {
    // Set before CopyMaterial, which reads the point count both as a value and as the number of
    // rows to copy.
    if (kase.NTAB[m] == 0) kase.NTAB[m] = kDefaultTablePoints;
    CopyMaterial(kase, m, *work, m, Damping::ToFraction);
  }
  return work;
}

void CommitMaterials(const MaterialTable& work, MaterialTable& kase) {
  // Materials above NMAT are not touched, so the case keeps whatever it held for them.
  kase.NMAT = work.NMAT;
  kase.MaterialHeaderExtra = work.MaterialHeaderExtra;
  for (int m = 1; m <= MaterialLoopEnd(work.NMAT); ++m)
    CopyMaterial(work, m, kase, m, Damping::ToPercent);
}

void ClearMaterials(MaterialTable& work) {
  // One empty table, built on first use, serves as the source; its index 0 supplies the values for
  // each cleared material.
  static const MaterialTable kEmpty{};
  for (int m = 1; m <= MaterialLoopEnd(work.NMAT); ++m) {
    CopyMaterial(kEmpty, 0, work, m, Damping::AsItIs);
    // The rows that were in use go too, whatever the count now is.
    for (int p = 1; p <= kMaxTablePoints; ++p) {
      // CopyMaterial follows the point count of kEmpty, not that of the material being cleared, so
      // the rows are zeroed separately.
      work.StrainTable[m][p] = 0;
      work.GRatioTable[m][p] = 0;
      work.DampingTable[m][p] = 0;
    }
  }
  // NMAT bounds the loop above and is therefore reset after it.
  work.NMAT = 0;
  work.MaterialHeaderExtra = 0;
}

void CopyPreviousMaterial(MaterialTable& work, int current) {
  // Material 1 has no predecessor, so nothing happens for it; the upper bound keeps the index in
  // the arrays.
  if (current < 2 || current > kMaxMaterials) return;
  // Both materials lie in the working copy, where dampings are fractions already; a conversion
  // would scale them a second time.
  CopyMaterial(work, current - 1, work, current, Damping::AsItIs);
}

std::optional<MaterialProblem> ValidateMaterials(const MaterialTable& work) {
  if (work.NMAT <= 0) return MaterialProblem{"材料数が0もしくは負の値です", true};
  // The loop below uses NMAT directly, so this limit also keeps its indices valid.
  if (work.NMAT > kMaxMaterials) {
    return MaterialProblem{"材料数が" + std::to_string(kMaxMaterials) + "を超えています", true};
  }
  for (int m = 1; m <= work.NMAT; ++m) {
    switch (work.MTYP[m]) {
      case MatElastic:
        // The damping is a fraction: 0.02 and 0 pass, 1 is refused. The test is negated as a whole
        // so that NaN is refused as well.
        if (!(work.DMP[m] >= 0 && work.DMP[m] < 1)) {
          return MaterialProblem{"弾性時の減衰定数の値が正しくありません"};
        }
        break;
      case MatTable:
      case MatTableConfined:
        if (auto problem = TableProblem(work, m)) return problem;
        break;
      // The remaining types get no check of their parameters here.
      default:
        break;
    }
  }
  return std::nullopt;
}

void LoadSampleMaterials(MaterialTable& work) {
  work.NMAT = kSampleMaterialCount;
  work.MaterialHeaderExtra = 2;
  const auto& samples = SampleMaterials();
  // Materials above kSampleMaterialCount keep their values, although NMAT no longer counts them.
  for (int m = 1; m <= kSampleMaterialCount; ++m) {
    const SampleMaterial& sample = samples[static_cast<std::size_t>(m - 1)];
    work.MTYP[m] = sample.type;
    work.NTAB[m] = sample.points;
    work.CNAM[m] = std::string(sample.name);
    // A sample without a table sets type, point count, name and elastic damping; the material's
    // other parameters and table rows stay as they were.
    if (!sample.hasTable) {
      work.DMP[m] = sample.elasticDamping;
      continue;
    }
    // The table materials: every parameter of the further models goes back to 0. Their elastic
    // damping is kept: it plays no part while they are table materials.
    work.MSCT[m] = 0;
    work.GMAX[m] = work.VS[m] = work.ROW[m] = work.MALPHA[m] = 0;
    work.HSCAT[m] = work.HVOGT[m] = work.HMIN[m] = 0;
    work.HDMPF[m] = work.SIGM0[m] = work.GMXPWR[m] = 0;
    work.MaterialScatter[m] = ScatteringPattern{};
    for (int p = 1; p <= kSampleTablePoints; ++p) {
      // Sample arrays count from 0 and table rows from 1, so row 1 takes element 0.
      const auto i = static_cast<std::size_t>(p - 1);
      work.StrainTable[m][p] = sample.table.strain[i];
      work.GRatioTable[m][p] = sample.table.gRatio[i];
      // Stored without conversion, so the sample value counts as a fraction, and CommitMaterials
      // turns it into percent.
      work.DampingTable[m][p] = sample.table.damping[i];
    }
  }
}

void LoadSampleCurve(MaterialTable& work, int m) {
  // An invalid material number leaves the table unchanged, and the caller gets no sign of it.
  if (m < 1 || m > kMaxMaterials) return;
  const SampleStrainTable& table = SampleCurve();
  // Type, name and point count are replaced with the curve, but the material's other parameters
  // stay. Rows past the new count are not cleared; they simply fall outside it.
  work.NTAB[m] = kSampleTablePoints;
  work.MTYP[m] = kSampleCurveType;
  work.CNAM[m] = std::string(kSampleCurveName);
  for (int p = 1; p <= kSampleTablePoints; ++p) {
    const auto i = static_cast<std::size_t>(p - 1);
    work.StrainTable[m][p] = table.strain[i];
    work.GRatioTable[m][p] = table.gRatio[i];
    work.DampingTable[m][p] = table.damping[i];
  }
}

namespace {
bool TrimmedIsEmpty(std::string_view text) {
  return text.find_first_not_of(" \t") == std::string_view::npos;
}
}  // namespace

std::optional<std::int16_t> MaterialCountFromText(std::string_view text) {
  const std::optional<double> v = WholeNumberFromText(text);
  if (!v) return std::nullopt;
  // Rounding comes before clamping: 2.5 gives 2 and 40000 gives 32767. Zero and negative counts
  // are returned as numbers, and ValidateMaterials refuses them.
  return ClampedInt16(RoundHalfEven(*v));
}

std::optional<float> ElasticDampingFromText(std::string_view text) {
  // An empty field means 0, whereas a text that is no number gives no value; the caller can tell
  // the two apart.
  if (TrimmedIsEmpty(text)) return 0.0f;
  const std::optional<double> v = WholeNumberFromText(text);
  if (!v) return std::nullopt;
  // A number ToSingle cannot deliver also gives no value, unlike SingleFrom, which substitutes a
  // limit. The range below 1 is checked later by ValidateMaterials.
  return ToSingle(*v);
}

PointCountTakeIn TakeInPointCount(std::string_view text) {
  PointCountTakeIn result;
  const std::optional<double> number = WholeNumberFromText(text);
  if (!number) {
    result.message = std::string(kPointCountNotANumber);
    return result;
  }
  // The fraction is dropped before the limits are tested: 0.9 becomes 0 and is refused, while 8.7
  // becomes 8.
  const double v = std::floor(*number);
  if (!(v >= 1)) {
    result.message = "表入力のデータ数が0もしくは負の値です";
    return result;
  }
  if (v > kMaxTablePoints) {
    result.message = std::string(kPointCountAboveMaximum);
    return result;
  }
  // Set only after the checks; the refusals above return with a message and accepted still unset.
  result.accepted = true;
  result.count = static_cast<std::int16_t>(v);
  return result;
}

std::string StoreStrainCell(MaterialTable& work, int m, int row, int col, const std::string& text) {
  // Outside the table nothing is stored and the typed text comes back, so the cell looks
  // unchanged.
  if (m < 1 || m > kMaxMaterials || row < 1 || row > kMaxTablePoints) return text;
  const float v = SingleFrom(NumberFromText(text));
  switch (col) {
    case kStrainColStrain:
      work.StrainTable[m][row] = v;
      // The returned text is what the cell should show. A strain other than 0 is put in exponent
      // form; a 0 keeps the typed text, as the other two columns do for any value.
      return v != 0 ? FormatMaskSingle(v, "0.000E+00") : text;
    case kStrainColGRatio:
      work.GRatioTable[m][row] = v;
      return text;
    case kStrainColDamping:
      work.DampingTable[m][row] = v;
      return text;
    default:
      return text;
  }
}

GridSizeTwips StrainGridSize(int points) {
  GridSizeTwips size;
  size.width = points + 1 > 14 ? 4980 : 4707;
  // Each row short of kStrainVisibleRows takes off 300 twips: three rows short give 4350 - 900 =
  // 3450.
  size.height = points >= kStrainVisibleRows ? 4350 : 4350 - (kStrainVisibleRows - points) * 300;
  return size;
}

std::string StrainCellText(const MaterialTable& work, int m, int row, int col) {
  if (m < 1 || m > kMaxMaterials || row < 1 || row > kMaxTablePoints) return {};
  switch (col) {
    case kStrainColStrain: {
      const float v = work.StrainTable[m][row];
      // Zero and negative values show as an empty cell, so unused rows do not fill up with zeros;
      // the other two columns follow the same rule.
      return v > 0 ? FormatMaskSingle(v, "0.000E+00") : std::string();
    }
    case kStrainColGRatio: {
      const float v = work.GRatioTable[m][row];
      return v > 0 ? FormatMaskSingle(v, "0.0000") : std::string();
    }
    case kStrainColDamping: {
      const float v = work.DampingTable[m][row];
      return v > 0 ? FormatMaskSingle(v, "0.00000") : std::string();
    }
    default:
      return {};
  }
}

}  // namespace grova
