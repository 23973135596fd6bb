/*
 * Turns a parsed input deck into the SolverInput an analysis runs on, or refuses it with a
 * Japanese message naming the field and its value. BuildSolverInput drives the work: the builders
 * share one SolverInput, run in a fixed order and stop at the first failure. The control card
 * comes first because the materials and layers read its iteration count, modulus form and gravity.
 * Materials then put one strain curve each into options.curves, and layers refer to those by index
 * or append curves of their own. Scattering damping is added to the finished layers, and the
 * requested output files are checked last against the layer count.
 */
#include "solver/SolverInput.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "case/MaterialModels.h"
#include "case/SolverFiles.h"
#include "solver/core/FastNumberText.h"
#include "solver/core/ScatteringDamping.h"

namespace grova::solver {
namespace {

constexpr double kDefaultCutoffHz = 20;  // what the input-wave dialog shows for CUTFQ <= 0

// The result is false whatever the message, so a check can set the error and leave in one return
// statement. The error text is replaced, not extended.
bool Fail(std::string& error, std::string message) {
  error = std::move(message);
  return false;
}

std::string Num(double v) {
  return ShortNumberText(v);
}

std::string Unsupported(const std::string& what) {
  return what + "はこの解析プログラムでは扱えません";
}

// Only the ASCII letters change, whatever the locale, so the bytes of a Japanese file name pass
// through as they are. The file-name comparisons below lower both sides with it to ignore case.
std::string Lower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

std::string MaterialName(int number) {
  return "材料" + std::to_string(number);
}

// The value of a material's field by its name, for the messages.
float FieldValue(const DeckMaterial& m, const std::string& field) {
  // The names have to match, letter for letter, the parameter names the curve engine reports. A
  // name not in this list gives 0, which would then appear in the message as if the user had typed
  // it, so a new engine parameter needs a line here.
  const std::pair<const char*, float> fields[] = {
      {"GMAX", m.GMAX},
      {"GammaRef", m.GammaRef},
      {"HMaxEq", m.HMaxEq},
      {"HMinEq", m.HMinEq},
      {"Cohesion", m.Cohesion},
      {"FrictionAngle", m.FrictionAngle},
      {"TfRO", m.TfRO},
      {"AlphaRO", m.AlphaRO},
      {"BetaRO", m.BetaRO},
      {"K0", m.K0},
      {"PressureUnit", m.PressureUnit},
      {"D50", m.D50},
  };
  for (const auto& [name, value] : fields) {
    if (field == name) return value;
  }
  return 0;
}

// The strain-dependency curve of a material (theory.md, section 4) from the one curve engine
// of the case library: `model` is the material's model input (with the layer's G0 in place of
// a blank GMAX of the Ramberg-Osgood model), `stress` what a pressure-dependent model reads
// (ModelStress). A curve the engine cannot complete is refused, naming the material and the
// field.
bool MaterialCurve(const DeckMaterial& m,
                   const MaterialModelInput& model,
                   int number,
                   float stress,
                   const std::string& where,
                   StrainCurve& curve,
                   std::string& error) {
  // BuildMaterials hands in a curve already holding one flat point. Without this reset the
  // computed points would be appended behind it.
  curve = StrainCurve{};
  const std::string name = MaterialName(number) + where;
  // The qualifier picks the case library's function; this function has the same name and would
  // hide it from an ordinary lookup.
  const MaterialCurvePoints points = grova::MaterialCurve(model, stress, DenseStrainPoints());
  // The text in brackets for the messages. MTYP and NTAB are integers and come straight from the
  // card, 有効拘束圧 is not a card field but the stress passed in, and the rest are looked up by name
  // in FieldValue.
  const std::string field =
      points.parameter == "MTYP" ? "MTYP " + std::to_string(m.MTYP)
      : points.parameter == "NTAB"
          ? "NTAB " + std::to_string(m.NTAB)
          : points.parameter + " " +
                Num(points.parameter == "有効拘束圧" ? stress : FieldValue(m, points.parameter));
  // Only kComplete goes on to the copy below. The other outcomes return here, so a partly computed
  // curve does not reach the solver, and the curve stays empty after a refusal.
  switch (points.outcome) {
    case CurveOutcome::kComplete:
      break;
    case CurveOutcome::kNeedsGmax:
      return Fail(
          error,
          name + "の曲線: 基準値が負の値なので GMAX " + Num(m.GMAX) + " を正の値で入力して下さい");
    case CurveOutcome::kNoCurve:
      if (points.parameter == "MTYP") {
        return Fail(error, Unsupported(name + "の種類 MTYP " + std::to_string(m.MTYP)));
      }
      if (points.parameter == "NTAB") {
        return Fail(error,
                    name + "の表の点数 NTAB " + std::to_string(m.NTAB) + ": 1以上にして下さい");
      }
      return Fail(error, name + "の曲線が求まりません（" + field + "）: 0以外にして下さい");
    case CurveOutcome::kEndedEarly:
      return Fail(error,
                  name + "の曲線の値が有限になりません（" + field + "）: 値を見直して下さい");
  }
  // The three arrays run in parallel: index k of strain, gRatio and damping is one point of the
  // curve, so they must keep the same length and order.
  for (const CurvePoint& p : points.points) {
    curve.strain.push_back(p.strain);
    curve.gRatio.push_back(p.gRatio);
    curve.damping.push_back(p.damping);
  }
  return true;
}

// Whether a material's curve is made per layer: at the layer's stress (the pressure-dependent
// models) or with the layer's G0 (a Ramberg-Osgood model without GMAX).
bool CurvePerLayer(const DeckMaterial& m) {
  // Only an exact 0 counts as a blank GMAX. A Ramberg-Osgood material with GMAX 5000 has one curve
  // shared by its layers; with GMAX 0 BuildLayer makes one for each layer that uses it.
  // BuildMaterials and BuildLayer both ask this function, so they agree on which of them computes
  // the curve.
  return IsPressureDependentType(m.MTYP) || (m.MTYP == MatRambergOsgood && m.GMAX == 0);
}

// Runs before any builder, because BuildResponse casts IANATP and ISHCON straight to enums and
// relies on the ranges checked here.
bool CheckResponseOptions(const SolverDeckData& deck, std::string& error) {
  const int imult = deck.control.IMULT;
  if (imult != 1 && imult != 2) {
    return Fail(error, "入力方向 IMULT " + std::to_string(imult) + ": 1か2にして下さい");
  }
  // IMULT is tested even without a RESPONSE card, since the second direction is read from the
  // EARTHQUAKE data and not from that card.
  if (imult == 2 && !deck.earthquake.hasCard4) {
    return Fail(error, "二方向入力（IMULT 2）の2成分目の波形のカードがありません");
  }
  if (deck.hasResponse) {
    const DeckResponse& r = deck.response;
    // A blank field (0) is the default: no frequency dependence.
    if (r.IANATP < 0 || r.IANATP > 5) {
      return Fail(error,
                  "有効ひずみの周波数依存性 IANATP " + std::to_string(r.IANATP) +
                      ": 1から5のいずれかにして下さい");
    }
    // With two directions IANATP may still be 0 or 1, which both mean no frequency dependence; 2
    // to 5 are refused.
    if (imult == 2 && r.IANATP > 1) {
      return Fail(error,
                  "二方向入力（IMULT 2）では有効ひずみの周波数依存性 IANATP " +
                      std::to_string(r.IANATP) + " は使えません（1にして下さい）");
    }
    if (r.ISCAT < 0 || r.ISCAT > 2) {
      return Fail(error,
                  "散乱の減衰 ISCAT " + std::to_string(r.ISCAT) + ": 0から2のいずれかにして下さい");
    }
    // Checked only for two directions, the one case in which BuildResponse uses it. A 0 passes as
    // a blank field and leaves the default in place.
    if (imult == 2 && (r.ISHCON < 0 || r.ISHCON > 3)) {
      return Fail(error,
                  "2方向入射時の最大ひずみの計算 ISHCON " + std::to_string(r.ISHCON) +
                      ": 1から3のいずれかにして下さい");
    }
    if (r.IVELOT != 0 && r.IVELOT != 1) {
      return Fail(error,
                  "最大速度の出力 IVELOT " + std::to_string(r.IVELOT) + ": 0か1にして下さい");
    }
    if (r.LSTRS != 0 && r.LSTRS != 1) {
      return Fail(error,
                  "最大せん断応力の計算 LSTRS " + std::to_string(r.LSTRS) + ": 0か1にして下さい");
    }
  }
  return true;
}

// The scattering damping of a deck pattern (theory.md, section 14): the values are ratios.
ScatteringShape ShapeOf(const ScatteringPattern& p) {
  // The values are matched by position, so this order must follow the members of ScatteringShape.
  // Five of the eight are neighbours of the same float type, and a swap would go unnoticed.
  return {p.MHTP, p.COEFA, p.COEFB, p.FLOW, p.FUNDR, p.FUPER, p.HLOW, p.HUPER};
}

}  // namespace

bool CheckScatteringPattern(const ScatteringPattern& p,
                            const std::string& what,
                            std::string& error) {
  if (p.MHTP < 1 || p.MHTP > 4) {
    return Fail(error,
                what + "の散乱減衰のタイプ MHTP " + std::to_string(p.MHTP) +
                    ": 1から4のいずれかにして下さい");
  }
  // Only finiteness is asked of the constants, and all seven are tested whichever type MHTP
  // selects.
  const float values[] = {p.COEFA, p.COEFB, p.FLOW, p.FUNDR, p.FUPER, p.HLOW, p.HUPER};
  for (float v : values) {
    if (!std::isfinite(v)) return Fail(error, what + "の散乱減衰の定数が数値ではありません");
  }
  return true;
}

namespace {

// The scattering damping of every soil layer (ISCAT 1: its material's pattern by MSCT, ISCAT 2:
// the ground's pattern), added to its hysteretic damping at each frequency.
bool ApplyScattering(const SolverDeckData& deck, SolverInput& input, std::string& error) {
  // Without a RESPONSE card, or with ISCAT 0, the layers keep just the damping BuildLayer gave
  // them, and patterns on the material cards are not even checked.
  if (!deck.hasResponse || deck.response.ISCAT == 0) return true;
  const DeckResponse& r = deck.response;
  std::vector<SoilLayer>& layers = input.options.layers;
  const int nmat = static_cast<int>(deck.materials.size());
  // The last layer is the base and gets no scattering damping. Writing the test as i + 1 < size
  // also keeps the unsigned arithmetic from wrapping when there are no layers.
  for (std::size_t i = 0; i + 1 < layers.size(); ++i) {
    const ScatteringPattern* pattern = nullptr;
    std::string what = ScatteringPatternOwner(0);
    if (r.ISCAT == 2) {
      pattern = &r.GroundScatter;
    } else {
      const int material = deck.layers[i].LayerMaterial;
      // Patterns by material apply only to an iterating analysis. The range test guards the index
      // below, since BuildLayer accepts a material number outside the list when there are no
      // iterations. The ground's pattern (ISCAT 2) needs no material and applies in a linear pass
      // too.
      if (input.options.iterations == 0 || material < 1 || material > nmat) continue;
      const DeckMaterial& m = deck.materials[static_cast<std::size_t>(material - 1)];
      // MSCT 1 takes the material's own pattern and MSCT 2 the ground's; any other value leaves
      // the pattern null and the layer without scattering damping. The name in `what` changes only
      // for a material's own pattern, so a message points at the card that holds the bad value.
      if (m.MSCT == 1) {
        pattern = &m.MaterialScatter;
        what = ScatteringPatternOwner(material);
      } else if (m.MSCT == 2) {
        pattern = &r.GroundScatter;
      }
    }
    if (pattern == nullptr) continue;
    // A pattern is checked only when a layer uses it, so a bad one on an unused material does not
    // stop the analysis.
    if (!CheckScatteringPattern(*pattern, what, error)) return false;
    const ScatteringShape shape = ShapeOf(*pattern);
    // The shape is captured by value, because the function is kept in the layer and may be called
    // after the deck is gone. The solver passes an angular frequency and the pattern wants Hz:
    // omega 12.566 rad/s becomes 2 Hz. The entry joins any HSCAT/HVOGT damping already in the
    // list.
    layers[i].addedDamping.push_back([shape](double omega) {
      return ScatteringDampingAt(shape, omega / (2 * std::numbers::pi));
    });
  }
  return true;
}

// The damping bounds of models 1 to 3 are ratios: one typed in percent (20 for 20 %) is refused
// by its own name, not by the curve point it would make.
bool CheckDampingRatios(const DeckMaterial& m,
                        const std::string& name,
                        ModulusForm form,
                        std::string& error) {
  // Other models are not tested here; HMaxEq of model 16, for one, is in percent.
  if (m.MTYP != MatHD && m.MTYP != MatHyperbolic && m.MTYP != MatRambergOsgood) return true;
  const double limit = DampingLimit(form);
  // `read` tells whether the model uses the field: HMaxEq counts only for MatHD, HMinEq for all
  // three models. A value left over in an unused field is thus no reason to refuse the material.
  const struct {
    const char* caption;
    const char* field;
    float value;
    bool read;
  } fields[] = {{"最大等価減衰定数", "HMaxEq", m.HMaxEq, m.MTYP == MatHD},
                {"最小等価減衰定数", "HMinEq", m.HMinEq, true}};
  for (const auto& f : fields) {
    // A value equal to the limit is refused, and so is a NaN, since its comparison with the limit
    // is false. For 20 the message offers the ratio the user probably meant, 20 / 100 = 0.2.
    if (!f.read || f.value < limit) continue;
    return Fail(error,
                name + "の" + f.caption + " " + f.field + " " + Num(f.value) + ": 比で" +
                    Num(limit) + "未満にして下さい（" + Num(f.value) + "%は" +
                    Num(f.value / 100.0) + "）");
  }
  return true;
}

// Checks a material card before its curve is computed, so a bad entry is reported by its field
// name rather than as a curve failure. It runs for all the cards, including materials no layer
// uses. The number is 1-based and serves only the messages.
bool CheckMaterial(const DeckMaterial& m, int number, ModulusForm form, std::string& error) {
  const std::string name = MaterialName(number);
  if (!CheckDampingRatios(m, name, form, error)) return false;
  // The finiteness tests are needed beside the sign tests, because a NaN is not less than 0 and
  // would otherwise pass.
  if (m.HSCAT < 0 || m.HVOGT < 0 || !std::isfinite(m.HSCAT) || !std::isfinite(m.HVOGT)) {
    return Fail(error,
                name + "の振動数に依存する減衰 HSCAT " + Num(m.HSCAT) + ", HVOGT " + Num(m.HVOGT) +
                    ": 0以上にして下さい");
  }
  // SIGM0 0 is allowed and switches the confining-pressure scaling off in BuildLayer. GMXPWR may
  // have either sign and only has to be finite.
  if (m.SIGM0 < 0 || !std::isfinite(m.SIGM0) || !std::isfinite(m.GMXPWR)) {
    return Fail(error,
                name + "の拘束圧依存性 SIGM0 " + Num(m.SIGM0) + ", GMXPWR " + Num(m.GMXPWR) +
                    ": SIGM0は0以上にして下さい");
  }
  // A 0 passes as a blank field; BuildLayer then leaves the layer's strainRatio at 0, meaning the
  // material gives no ratio of its own.
  if (m.MALPHA < 0 || m.MALPHA > 1) {
    return Fail(error,
                name + "の有効ひずみ比 MALPHA " + Num(m.MALPHA) + ": 0より大きく1以下にして下さい");
  }
  // Any nonzero coefficient is refused instead of being ignored, so the user does not get results
  // computed without the formula they filled in.
  if (m.MTYP == MatTableConfined &&
      (m.CoefA != 0 || m.CoefB != 0 || m.ExpAM != 0 || m.ExpAN != 0)) {
    return Fail(
        error,
        Unsupported(name + "の拘束圧から求める Gmax と τmax（CoefA " + Num(m.CoefA) + ", CoefB " +
                    Num(m.CoefB) + ", ExpAM " + Num(m.ExpAM) + ", ExpAN " + Num(m.ExpAN) + "）"));
  }
  // A table follows the material editor's rule: G/G0 above 1 or rising with strain is refused.
  if (m.MTYP == MatTable || m.MTYP == MatTableConfined) {
    if (const auto problem = TablePointsProblem(ModelInputOf(m))) {
      return Fail(error, TablePointsProblemText(number, *problem));
    }
  }
  // The graph draws a negative maximum damping of model 16 as 0.3 %; an analysis asks for it.
  if (m.MTYP == MatPwriSand && m.HMaxEq < 0) {
    return Fail(error, name + "の最大減衰定数 HMaxEq " + Num(m.HMaxEq) + "%: 0以上にして下さい");
  }
  return true;
}

bool CheckFileName(const std::string& name, bool allHistoryFile, std::string& error) {
  // The all-layer history name is accepted before the general name rules are applied. Only
  // BuildTimeFiles passes true; for the other kinds of output the name has to pass the general
  // rules like any other.
  if (allHistoryFile && Lower(name) == solver_files::kAllLayerHistory) return true;
  const std::string problem = RequestFileNameProblem(name);
  if (problem.empty()) return true;
  return Fail(error, "出力ファイル名「" + ShownName(name) + "」は使えません（" + problem + "）");
}

// Accepts a layer number of either sign and leaves the sign for the caller to store. With 10
// layers, -10 to -1 and 1 to 10 pass, while 0 and 11 are refused.
bool CheckSignedLayer(int layer, int nlay, const std::string& what, std::string& error) {
  const int magnitude = std::abs(layer);
  if (magnitude >= 1 && magnitude <= nlay) return true;
  return Fail(error,
              what + "の層番号 " + std::to_string(layer) + ": 絶対値を1以上" +
                  std::to_string(nlay) + "以下にして下さい");
}

}  // namespace

// The signless counterpart of CheckSignedLayer: numbers are 1-based and the last one, nlay, is the
// base.
bool CheckEntryLayer(int layer, int nlay, const std::string& what, std::string& error) {
  if (layer >= 1 && layer <= nlay) return true;
  return Fail(error,
              what + "の層番号 " + std::to_string(layer) + ": 1以上" + std::to_string(nlay) +
                  "以下にして下さい");
}

std::string ScatteringPatternOwner(int material) {
  // Number 0 stands for the ground's pattern on the RESPONSE card, since material numbers start at
  // 1.
  return material == 0 ? "RESPONSE" : "材料" + std::to_string(material);
}

namespace {

// The blocks of one time-history entry (theory.md, section 9).
bool AppendEntryBlocks(int layer,
                       int kind,
                       int nlay,
                       const std::string& what,
                       std::vector<HistoryBlock>& blocks,
                       std::string& error) {
  if (!CheckEntryLayer(layer, nlay, what, error)) return false;
  // Kinds 1 and 2 each expand into three blocks, acceleration, velocity and displacement in that
  // order; the strain and stress kinds give one. Blocks are appended in request order.
  switch (kind) {
    case 1:
      blocks.push_back({HistoryKind::kAccelerationEF, layer});
      blocks.push_back({HistoryKind::kVelocityEF, layer});
      blocks.push_back({HistoryKind::kDisplacementEF, layer});
      return true;
    case 2:
      blocks.push_back({HistoryKind::kAccelerationE, layer});
      blocks.push_back({HistoryKind::kVelocityE, layer});
      blocks.push_back({HistoryKind::kDisplacementE, layer});
      return true;
    case 3:
      blocks.push_back({HistoryKind::kStrain, layer});
      return true;
    case 4:
      blocks.push_back({HistoryKind::kStress, layer});
      return true;
    case 5:
      blocks.push_back({HistoryKind::kDampedStress, layer});
      return true;
    // Also catches a bad kind from a negative count: a count of -7 asks for kind 7 and fails here
    // on layer 1.
    default:
      return Fail(error,
                  what + "の種類 " + std::to_string(kind) + ": 1から5のいずれかにして下さい");
  }
}

// The entries of one header: `count` (layer, kind) pairs, or -k for every layer of kind k.
bool AppendHeaderEntries(int count,
                         const std::vector<std::int16_t>& layers,
                         const std::vector<std::int16_t>& kinds,
                         int nlay,
                         const std::string& what,
                         std::vector<HistoryBlock>& blocks,
                         std::string& error) {
  // With 3 layers, -1 gives layers 1 to 3 and so nine blocks, while -3 gives strain for layers 1
  // and 2 only. This branch has to return before the cast to std::size_t below, which would turn a
  // negative count into a huge one.
  if (count < 0) {
    const int kind = -count;
    // Strain and stress belong to the soil layers above the base; motions to every layer top.
    const int last = kind <= 2 ? nlay : nlay - 1;
    for (int layer = 1; layer <= last; ++layer) {
      if (!AppendEntryBlocks(layer, kind, nlay, what, blocks, error)) return false;
    }
    return true;
  }
  // The count is cut to the shorter of the two lists, so a header announcing 5 entries with 4
  // pairs present yields 4 and never reads past the end. A count of 0 adds nothing.
  const std::size_t n =
      std::min<std::size_t>(static_cast<std::size_t>(count), std::min(layers.size(), kinds.size()));
  for (std::size_t e = 0; e < n; ++e) {
    if (!AppendEntryBlocks(layers[e], kinds[e], nlay, what, blocks, error)) return false;
  }
  return true;
}

bool BuildTimeFiles(const SolverDeckData& deck, int nlay, SolverInput& input, std::string& error) {
  for (const DeckTimeFile& file : deck.timeFiles) {
    TimeOutputFile* target = nullptr;
    if (file.TimeFileName.empty()) {
      // A header without a name continues the file before it (the trailer's "-3" and "-4").
      if (input.timeFiles.empty()) return Fail(error, "時刻歴出力のファイル名がありません");
      target = &input.timeFiles.back();
    } else {
      if (!CheckFileName(file.TimeFileName, true, error)) return false;
      // A file named again is written anew, as the later request says.
      for (auto it = input.timeFiles.begin(); it != input.timeFiles.end(); ++it) {
        if (Lower(it->name) == Lower(file.TimeFileName)) {
          input.timeFiles.erase(it);
          break;
        }
      }
      input.timeFiles.push_back({file.TimeFileName, {}});
      // Taken after push_back, which may move the vector's elements. The replaced file now stands
      // last, so nameless headers that follow continue this one.
      target = &input.timeFiles.back();
    }
    if (!AppendHeaderEntries(file.TimeEntryCount,
                             file.TimeLayer,
                             file.TimeKind,
                             nlay,
                             "時刻歴出力",
                             target->blocks,
                             error)) {
      return false;
    }
  }
  return true;
}

bool BuildTransferFiles(const SolverDeckData& deck,
                        int nlay,
                        SolverInput& input,
                        std::string& error) {
  for (const DeckTransferFile& file : deck.transferFiles) {
    if (!CheckFileName(file.TransferFileName, false, error)) return false;
    TransferOutputFile out{file.TransferFileName, {}};
    // A negative count becomes 0 before the cast, and the count is then cut to the pairs really
    // present. A file without pairs is still added to the list.
    const std::size_t n =
        std::min<std::size_t>(static_cast<std::size_t>(std::max<int>(0, file.TransferCount)),
                              std::min(file.TransferTarget.size(), file.TransferBase.size()));
    for (std::size_t p = 0; p < n; ++p) {
      if (!CheckSignedLayer(file.TransferTarget[p], nlay, "伝達関数", error) ||
          !CheckSignedLayer(file.TransferBase[p], nlay, "伝達関数", error)) {
        return false;
      }
      out.pairs.push_back({file.TransferTarget[p], file.TransferBase[p]});
    }
    input.transferFiles.push_back(std::move(out));
  }
  return true;
}

bool BuildSpectrumFiles(const SolverDeckData& deck,
                        int nlay,
                        SolverInput& input,
                        std::string& error) {
  for (const DeckSpectrumFile& file : deck.spectrumFiles) {
    if (!CheckFileName(file.SpectrumFileName, false, error)) return false;
    // NDMP matters only when the file asks for spectra, so a file with no entries may leave it
    // blank.
    if (file.SpectrumCount > 0 && (file.NDMP < 1 || file.NDMP > kMaxSpectrumDampings)) {
      return Fail(error,
                  "応答スペクトルの減衰定数の数 NDMP " + std::to_string(file.NDMP) +
                      ": 1以上10以下にして下さい");
    }
    SpectrumOutputFile out{file.SpectrumFileName, {}};
    const std::size_t n = std::min<std::size_t>(
        static_cast<std::size_t>(std::max<int>(0, file.SpectrumCount)), file.SpectrumLayer.size());
    for (std::size_t k = 0; k < n; ++k) {
      SpectrumEntry entry;
      entry.layer = file.SpectrumLayer[k];
      // A missing type becomes 0 and is refused by the range test just below, whereas a missing
      // damping value further down becomes 0 %, which is accepted.
      entry.type = k < file.ITYP.size() ? file.ITYP[k] : 0;
      if (!CheckSignedLayer(entry.layer, nlay, "応答スペクトル", error)) return false;
      if (entry.type < 1 || entry.type > 3) {
        return Fail(error,
                    "応答スペクトルの種類 ITYP " + std::to_string(entry.type) +
                        ": 1から3のいずれかにして下さい");
      }
      for (int d = 0; d < file.NDMP; ++d) {
        const double h = k < file.SpectrumDamping.size() &&
                                 static_cast<std::size_t>(d) < file.SpectrumDamping[k].size()
                             ? file.SpectrumDamping[k][static_cast<std::size_t>(d)]
                             : 0.0;
        // Written as a negated range so that a NaN is refused too. The value stays in percent: 5
        // means 5 %.
        if (!(h >= 0 && h < 100)) {
          return Fail(error, "応答スペクトルの減衰定数 " + Num(h) + "%: 0以上100%未満にして下さい");
        }
        entry.dampingPercent.push_back(h);
      }
      out.spectra.push_back(std::move(entry));
    }
    input.spectrumFiles.push_back(std::move(out));
  }
  return true;
}

// The Fourier-spectrum files: entries as the time-history files take them, a header without a
// name continuing the file before it.
bool BuildFourierFiles(const SolverDeckData& deck,
                       int nlay,
                       SolverInput& input,
                       std::string& error) {
  const std::string what = kFourierRequestsName;
  for (const DeckFourierFile& file : deck.fourierFiles) {
    // An empty request is skipped before its name is looked at, so a blank or unusable name does
    // no harm there.
    if (file.FourierEntryCount == 0) continue;
    FourierOutputFile* target = nullptr;
    if (file.FourierFileName.empty()) {
      if (input.fourierFiles.empty()) return Fail(error, what + "のファイル名がありません");
      target = &input.fourierFiles.back();
    } else {
      if (!CheckFileName(file.FourierFileName, false, error)) return false;
      // A repeated name is refused here, unlike in BuildTimeFiles where the later request replaces
      // the earlier one. The list covers all four kinds of output, so this builder has to run
      // after the other three for a clash to be found.
      std::vector<std::string> taken;
      for (const auto& t : input.timeFiles) taken.push_back(t.name);
      for (const auto& t : input.transferFiles) taken.push_back(t.name);
      for (const auto& t : input.spectrumFiles) taken.push_back(t.name);
      for (const auto& t : input.fourierFiles) taken.push_back(t.name);
      for (const std::string& name : taken) {
        if (Lower(name) == Lower(file.FourierFileName)) {
          return Fail(error, "出力ファイル名「" + file.FourierFileName + "」が重複しています");
        }
      }
      // NBAND belongs to the whole deck, so the Fourier files share one value; a negative one is
      // stored as 0.
      input.fourierFiles.push_back({file.FourierFileName, {}, std::max<int>(0, deck.NBAND)});
      target = &input.fourierFiles.back();
    }
    if (!AppendHeaderEntries(file.FourierEntryCount,
                             file.FourierLayer,
                             file.FourierKind,
                             nlay,
                             what,
                             target->blocks,
                             error)) {
      return false;
    }
  }
  return true;
}

}  // namespace
// The control card: the title, the iteration and the modulus form.
bool BuildControl(const SolverDeckData& deck, SolverInput& input, std::string& error) {
  const DeckControl& control = deck.control;
  SolverOptions& o = input.options;
  input.title = deck.AnalysisTitle;
  // ITER0 0 is valid and means a linear pass, in which BuildLayer lets a layer do without a
  // material.
  if (control.ITER0 < 0) {
    return Fail(error, "反復回数 ITER0 " + std::to_string(control.ITER0) + ": 0以上にして下さい");
  }
  o.iterations = control.ITER0;
  // A blank field (0) takes the program's default form 2, as a new case has it.
  o.modulusForm = static_cast<ModulusForm>(control.IDMP == 0 ? 2 : control.IDMP);
  o.gravity = control.ACCG;
  o.tolerancePercent = control.ERR0;
  o.strainRatio = control.ALPHA;
  return true;
}

// The strain curve of every material card.
bool BuildMaterials(const SolverDeckData& deck, SolverOptions& o, std::string& error) {
  const int nmat = static_cast<int>(deck.materials.size());
  for (int m = 0; m < nmat; ++m) {
    const DeckMaterial& material = deck.materials[m];
    if (!CheckMaterial(material, m + 1, o.modulusForm, error)) return false;
    // A curve of the layer's own stress or G0 is made per layer (below); the material's own
    // place then holds a flat curve that no layer uses.
    StrainCurve curve{{1e-6}, {1.0}, {0.0}};
    // The curve is computed only if it is shared; a refusal ends the build.
    if (!CurvePerLayer(material) &&
        !MaterialCurve(material, ModelInputOf(material), m + 1, 0, "", curve, error)) {
      return false;
    }
    // Pushed for every material, used or not, so that curve index = material number - 1.
    // BuildLayer depends on this, and the layers' own curves may only be appended behind these.
    o.curves.push_back(std::move(curve));
  }
  return true;
}

// Layer i (0-based) from its card and its material; *stressAbove, sigma'v above the layer
// (tf/m2, theory.md, section 12), moves to the layer's bottom.
bool BuildLayer(const SolverDeckData& deck,
                int i,
                double* stressAbove,
                SolverInput& input,
                std::string& error) {
  SolverOptions& o = input.options;
  const int nmat = static_cast<int>(deck.materials.size());
  const int nlay = static_cast<int>(deck.layers.size());
  const double water = deck.control.WATROW;
  const DeckLayer& d = deck.layers[i];
  const bool base = i == nlay - 1;
  const std::string name = std::to_string(i + 1) + "層目の";
  SoilLayer layer;
  const int material = d.LayerMaterial;
  // Null when the card names no existing material. The steps below test for it before reading any
  // material default.
  const DeckMaterial* mat =
      material >= 1 && material <= nmat ? &deck.materials[material - 1] : nullptr;
  if (mat == nullptr) {
    if (o.iterations != 0 && nmat == 0) {
      return Fail(error,
                  name + "材料番号 " + std::to_string(material) +
                      ": 材料が1つもありません（等価線形解析には材料が必要です）");
    }
    if (o.iterations != 0) {
      return Fail(error,
                  name + "材料番号 " + std::to_string(material) + ": 1以上" + std::to_string(nmat) +
                      "以下にして下さい");
    }
    // A linear pass needs no curve: a flat one carrying the layer's damping.
    o.curves.push_back({{1e-6}, {1.0}, {d.LayerDamping / 100.0}});
    layer.curve = static_cast<int>(o.curves.size()) - 1;
  } else {
    layer.curve = material - 1;
  }
  // The base is a half-space, so a thickness typed on its card is ignored. The zero also makes the
  // mid-depth stress below equal to the stress at its top.
  layer.thickness = base ? 0.0 : d.LayerThickness;
  // The layer's own value wins over the material's ROW. When neither is positive the layer is
  // refused, as the density and so G0 and Vs depend on it.
  layer.unitWeight = d.LayerUnitWeight > 0 ? d.LayerUnitWeight : (mat ? mat->ROW : 0.0f);
  if (!(layer.unitWeight > 0)) {
    return Fail(error, name + "単位体積重量 " + Num(layer.unitWeight) + ": 0より大きくして下さい");
  }
  // sigma'v at mid-depth (the base layer: at its top), the water's unit weight taken off from
  // the top of the water-table layer down; sigma'm = (1 + 2 K0) / 3 sigma'v.
  const bool submerged = deck.WLAY > 0 && i + 1 >= deck.WLAY;
  const double effectiveWeight = layer.unitWeight - (submerged ? water : 0.0);
  // Must be computed before stressAbove moves on. Example with water 1.0: a dry layer of 1.8 tf/m3
  // and 2 m gives 1.8 at mid-depth and 3.6 at its bottom; a submerged one of 1.8 and 4 m below it
  // weighs 0.8, giving 3.6 + 1.6 = 5.2 at mid-depth and 6.8 at its bottom.
  const double verticalStress = *stressAbove + effectiveWeight * layer.thickness / 2;
  *stressAbove += effectiveWeight * layer.thickness;
  const double density = layer.unitWeight / o.gravity;
  const double vs = d.LayerVs > 0 ? d.LayerVs : (mat ? mat->VS : 0.0f);
  // The first positive value decides: the layer's G0, the layer's Vs, the material's VS, then the
  // material's GMAX. With Vs, G0 = density x Vs^2: 1.8 tf/m3, gravity 9.8 and 200 m/s give about
  // 7347 tf/m2.
  if (d.LayerG0 > 0) {
    layer.g0 = d.LayerG0;
  } else if (vs > 0) {
    layer.g0 = density * vs * vs;
  } else if (mat != nullptr && mat->GMAX > 0) {
    layer.g0 = mat->GMAX;
  } else {
    return Fail(error, name + "Vs " + Num(d.LayerVs) + ": 0より大きくして下さい");
  }
  // G0 x (sigma'm / SIGM0)^GMXPWR, sigma'm in tf/m2 (theory.md, eq. 12.3).
  if (mat != nullptr && mat->SIGM0 != 0) {
    // A blank K0 counts as 0.5, which makes the mean stress two thirds of the vertical one. A
    // vertical stress of 6 gives 4; with SIGM0 1 and GMXPWR 0.5 the factor is 2 and G0 doubles.
    const double k0 = mat->K0 == 0 ? 0.5 : mat->K0;
    const double meanStress = (1 + 2 * k0) / 3 * verticalStress;
    const double factor = std::pow(meanStress / mat->SIGM0, static_cast<double>(mat->GMXPWR));
    // A zero mean stress gives a factor of 0 for a positive exponent and infinity for a negative
    // one, and a negative stress with a fractional exponent gives NaN. The negated test catches
    // the NaN as well.
    if (!(factor > 0) || !std::isfinite(factor)) {
      return Fail(error,
                  name + "拘束圧依存性 SIGM0 " + Num(mat->SIGM0) + ", GMXPWR " + Num(mat->GMXPWR) +
                      "（平均有効応力 " + Num(meanStress) + "）: Gの倍率が正の有限値になりません");
    }
    layer.g0 *= factor;
  }
  // Worked back from the final G0, after the pressure scaling, so it can differ from the Vs on the
  // card: a factor of 4 doubles it. One value is added per layer, in layer order.
  input.initialVs.push_back(std::sqrt(layer.g0 / density));
  if (mat != nullptr && CurvePerLayer(*mat)) {
    // The model's stress from the layer's effective vertical stress (theory.md, eq. 12.3);
    // a blank GMAX of the Ramberg-Osgood model is the layer's own G0.
    MaterialModelInput model = ModelInputOf(*mat);
    // Has to follow the pressure scaling above, so that the curve is built on the same G0 the
    // layer carries.
    if (model.type == MatRambergOsgood) model.GMAX = static_cast<float>(layer.g0);
    const std::string where = "（" + std::to_string(i + 1) + "層目）";
    StrainCurve curve;
    if (!MaterialCurve(*mat,
                       model,
                       material,
                       ModelStress(model, static_cast<float>(verticalStress)),
                       where,
                       curve,
                       error)) {
      return false;
    }
    o.curves.push_back(std::move(curve));
    layer.curve = static_cast<int>(o.curves.size()) - 1;
    // Keeps curveNames in step with curves by index. The resize fills the places of curves that
    // have no name of their own with default entries.
    o.curveNames.resize(o.curves.size());
    o.curveNames.back() = MaterialName(material) + where;
  }
  // Bound only now, because the push_back calls above may move the curves and would leave an
  // earlier reference dangling.
  const StrainCurve& curve = o.curves[static_cast<std::size_t>(layer.curve)];
  // The first pass: the layer's damping, else its curve's damping at the smallest strain;
  // the base layer keeps its elastic material's damping (theory.md, section 5).
  const double curveStart = curve.damping.empty() ? 0.0 : curve.damping.front();
  if (base && mat != nullptr && mat->MTYP == MatElastic) {
    layer.initialDamping = mat->DMP / 100.0;
  } else {
    // DMP and LayerDamping are percentages while the curve's damping is already a ratio, so only
    // the first two are divided by 100.
    layer.initialDamping = d.LayerDamping > 0 ? d.LayerDamping / 100.0 : curveStart;
  }
  layer.strainRatio = mat != nullptr && mat->MALPHA > 0 ? mat->MALPHA : 0.0;
  // h(w) = hysteretic + HSCAT / w + HVOGT w (theory.md, section 11); the base layer keeps
  // its own damping, as it does under the scattering damping.
  if (!base && mat != nullptr && (mat->HSCAT != 0 || mat->HVOGT != 0)) {
    layer.addedDamping.push_back(InverseAndProportionalDamping(mat->HSCAT, mat->HVOGT));
  }
  o.layers.push_back(layer);
  return true;
}

// The layer cards, top down.
bool BuildLayers(const SolverDeckData& deck, SolverInput& input, std::string& error) {
  // The stress starts at 0 at the ground surface and is carried from layer to layer, so the layers
  // have to be built from the top down.
  double stressAbove = 0;
  const int nlay = static_cast<int>(deck.layers.size());
  // At least two layers are needed: one of soil and the base below it.
  if (nlay < 2 || nlay > kMaxLayers) {
    return Fail(error,
                "層数 NLAY " + std::to_string(nlay) + ": 2以上" + std::to_string(kMaxLayers) +
                    "以下にして下さい");
  }
  for (int i = 0; i < nlay; ++i) {
    if (!BuildLayer(deck, i, &stressAbove, input, error)) return false;
  }
  return true;
}

// The earthquake card: the wave file's layout and scaling, the transform and the input.
bool BuildEarthquake(const SolverDeckData& deck, SolverInput& input, std::string& error) {
  SolverOptions& o = input.options;
  const DeckEarthquake& eq = deck.earthquake;
  input.sampleCount = eq.NACC;
  input.headerLines = eq.NSKP;
  input.format = eq.FORMT;
  input.targetPeak = eq.EQMAX;
  input.multiplier = eq.EQMULT;
  // Checked before NACC takes part in the transform length further down.
  if (eq.NACC < 1 || eq.NACC > kMaxWavePoints) {
    return Fail(error,
                "波のデータ数 NACC " + std::to_string(eq.NACC) + ": 1以上" +
                    std::to_string(kMaxWavePoints) + "以下にして下さい");
  }
  if (eq.NSKP < 0) {
    return Fail(error, "ヘッダー行数 NSKP " + std::to_string(eq.NSKP) + ": 0以上にして下さい");
  }
  if (eq.NT1 > kMaxFftLength) {
    return Fail(error,
                "計算点数 NT1 " + std::to_string(eq.NT1) + ": " + std::to_string(kMaxFftLength) +
                    "以下にして下さい");
  }
  // The longest of NT1, NACC and 2 sets the length, so a blank NT1 falls back to the wave itself.
  // NT1 2048 with NACC 3000 passes 3000 on to be rounded.
  o.fftLength = NextPowerOfTwo(std::max<int>({eq.NT1, eq.NACC, 2}));
  o.dt = eq.DT;
  o.inputLayer = eq.LIPT;
  o.inputWave = static_cast<InputWave>(eq.LTYP);
  // Must come before the division below; the negated form refuses a NaN as well as 0.
  if (!(eq.DT > 0)) return Fail(error, "時間刻み DT " + Num(eq.DT) + ": 0より大きくして下さい");
  // The highest frequency the sampling can carry: DT 0.01 s gives 50 Hz. A CUTFQ of 80 is then
  // lowered to 50, and a blank one gives 20. With DT 0.05 the limit is 10 Hz and holds for the
  // default too.
  const double nyquist = 0.5 / eq.DT;
  o.cutoffHz =
      eq.CUTFQ > 0 ? std::min<double>(eq.CUTFQ, nyquist) : std::min(kDefaultCutoffHz, nyquist);
  return true;
}

// The response card (when there is one) and the second input direction.
bool BuildResponse(const SolverDeckData& deck, SolverInput& input, std::string& error) {
  const DeckControl& control = deck.control;
  const DeckEarthquake& eq = deck.earthquake;
  SolverOptions& o = input.options;
  // Without the card these options keep the defaults that SolverInput starts with.
  if (deck.hasResponse) {
    const DeckResponse& r = deck.response;
    input.relativeVelocity = r.IVELOT == 1;
    input.stressFromStrain = r.LSTRS == 1;
    input.scattering = r.ISCAT;
    // A blank 0 becomes 1, no frequency dependence. CheckResponseOptions has already limited the
    // number to 0 to 5, so the cast gets 1 to 5.
    o.frequencyDependence = static_cast<FrequencyDependence>(r.IANATP == 0 ? 1 : r.IANATP);
    o.frequencyExponent = r.DMPF;
    o.smoothingHalfWidth = r.NBND;
    o.zeroStrainHz = r.DYNFRQ;
    // ISHCON matters only with two directions (where it is checked); a blank field takes 1.
    if (control.IMULT == 2 && r.ISHCON != 0) {
      o.strainCombination = static_cast<StrainCombination>(r.ISHCON);
    }
  }
  if (control.IMULT == 2) {
    input.twoDirections = true;
    input.headerLines2 = eq.NSKP2;
    input.format2 = eq.FORMT2;
    if (eq.NSKP2 < 0) {
      return Fail(error, "ヘッダー行数 NSKP2 " + std::to_string(eq.NSKP2) + ": 0以上にして下さい");
    }
  }
  return true;
}
// namespace

const char* HistoryLabel(HistoryKind kind) {
  // The labels are padded to the same 17 characters so that columns line up; a new one should keep
  // that width. There is no default case, which lets a compiler warn about a kind left out.
  switch (kind) {
    case HistoryKind::kAccelerationEF:
      return "Acceleration(E+F)";
    case HistoryKind::kVelocityEF:
      return "Velocity    (E+F)";
    case HistoryKind::kDisplacementEF:
      return "Displacement(E+F)";
    case HistoryKind::kAccelerationE:
      return "Acceleration(E  )";
    case HistoryKind::kVelocityE:
      return "Velocity    (E  )";
    case HistoryKind::kDisplacementE:
      return "Displacement(E  )";
    case HistoryKind::kStrain:
      return "S.strain    (%)  ";
    case HistoryKind::kStress:
      return "S.Stress         ";
    case HistoryKind::kDampedStress:
      return "S.S.(w/d)   (w/D)";
  }
  return "";
}

// Translates an output block into what the solver computes. E+F kinds ask for the composite wave
// and E kinds for the incident one; displacements are requested as relative displacement. Strain
// and stresses use the composite wave.
HistoryRequest HistoryRequestOf(HistoryKind kind, int layer) {
  switch (kind) {
    case HistoryKind::kAccelerationEF:
      return {Quantity::kAcceleration, Wave::kComposite, layer};
    case HistoryKind::kVelocityEF:
      return {Quantity::kVelocity, Wave::kComposite, layer};
    case HistoryKind::kDisplacementEF:
      return {Quantity::kRelativeDisplacement, Wave::kComposite, layer};
    case HistoryKind::kAccelerationE:
      return {Quantity::kAcceleration, Wave::kIncident, layer};
    case HistoryKind::kVelocityE:
      return {Quantity::kVelocity, Wave::kIncident, layer};
    case HistoryKind::kDisplacementE:
      return {Quantity::kRelativeDisplacement, Wave::kIncident, layer};
    case HistoryKind::kStrain:
      return {Quantity::kStrain, Wave::kComposite, layer};
    case HistoryKind::kStress:
      return {Quantity::kStress, Wave::kComposite, layer};
    case HistoryKind::kDampedStress:
      return {Quantity::kDampedStress, Wave::kComposite, layer};
  }
  return {};
}

double HistoryFactor(HistoryKind kind) {
  // The solver's strain is a ratio and its label says %, so 0.001 is written as 0.1. The other
  // quantities are written as computed.
  return kind == HistoryKind::kStrain ? 100.0 : 1.0;
}

bool BuildSolverInput(const SolverDeckData& deck, SolverInput& input, std::string& error) {
  // Starts from an empty input, since the builders append to its lists and a second call would
  // otherwise add to the first. After a failure the input is left partly filled and only the error
  // is of use.
  input = SolverInput{};
  if (!deck.hasMaterials) return Fail(error, "data.dat に MATERIAL のカードがありません");
  if (!deck.hasLayers) return Fail(error, "data.dat に LAYER のカードがありません");
  if (!deck.hasEarthquake) return Fail(error, "data.dat に EARTHQUAKE のカードがありません");
  if (!CheckResponseOptions(deck, error)) return false;
  const int nlay = static_cast<int>(deck.layers.size());
  // The && chain fixes the order. BuildLayers has to succeed before ApplyScattering pairs layers
  // with deck cards by index and before the output requests use nlay, which it limits to 2 or
  // more. CheckSolverOptions comes once the options are complete.
  return BuildControl(deck, input, error) && BuildMaterials(deck, input.options, error) &&
         BuildLayers(deck, input, error) && BuildEarthquake(deck, input, error) &&
         BuildResponse(deck, input, error) && ApplyScattering(deck, input, error) &&
         CheckSolverOptions(input.options, deck.earthquake.NACC, &error) &&
         BuildTimeFiles(deck, nlay, input, error) && BuildTransferFiles(deck, nlay, input, error) &&
         BuildSpectrumFiles(deck, nlay, input, error) &&
         BuildFourierFiles(deck, nlay, input, error);
}

}  // namespace grova::solver
