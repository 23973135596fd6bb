/*
 * Turns an analysis case into the solver's fixed-column cards and writes them to disk. Each block
 * writer appends fields to the one open line of a shared DeckBuilder and then closes it as a card,
 * so the order of calls fixes both the columns and the order of the cards. The builder keeps the
 * first problem it meets and goes on building; WriteDeckLines looks at it only at the end and
 * hands out lines only if there was none. DeckMaterialPlan is worked out once and given to both
 * the material and the layer block, so that the material numbers on the layer cards match the
 * materials written. Callers that start from a raw case go through BuildSolverDeck, which
 * normalises the layers first and undoes that on failure.
 */
#include "case/SolverDeck.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "case/MaterialFields.h"
#include "case/NumberText.h"
#include "case/SolverFiles.h"
#include "case/TextFile.h"

namespace grova {
namespace {

std::string Trimmed(std::string line) {
  // Strips blanks only, no tabs. For a line of nothing but blanks the search gives npos and the
  // erase starts at 0, which leaves an empty line.
  std::size_t end = line.find_last_not_of(' ');
  line.erase(end == std::string::npos ? 0 : end + 1);
  return line;
}

// Builds the cards of the deck and remembers the first field that cannot be written as the
// solver reads it (asterisks, NaN, a line end inside a text), so no such deck is written.
class DeckBuilder {
 public:
  // Keeps a reference: the vector must outlive the builder, and finished cards go straight into it
  // even when the deck later fails.
  explicit DeckBuilder(std::vector<std::string>& lines) : lines_(lines) {}

  // A value that does not fit is recorded, yet its field is still appended, so building carries on
  // and the deck is refused at the end.
  void Int(std::int32_t value, int width, const std::string& what) {
    if (!IntFitsField(value, width)) Fail(what, std::to_string(value));
    FormatLongField(line_, value, static_cast<std::int16_t>(width));
  }
  void Real(float value, int width, const std::string& what) {
    if (!FormatRealField(line_, value, width)) Fail(what, ShortestNumberText(value));
  }
  // Zero and negative values leave the field blank, at full width so that the following fields
  // keep their columns. NaN compares false as well and is left blank here, not reported.
  void RealIfPositive(float value, int width, const std::string& what) {
    if (value > 0) {
      Real(value, width, what);
    } else {
      Blank(width);
    }
  }
  void RealIfNonZero(float value, int width, const std::string& what) {
    if (value != 0) {
      Real(value, width, what);
    } else {
      Blank(width);
    }
  }
  // A strain of a table, with the mask "0.0000E+00" (ten characters for a positive value).
  void Strain(float value, const std::string& what) {
    // The field has no width of its own, so the length is checked: 0.0001 gives "1.0000E-04", ten
    // characters, while a negative strain gets a sign, makes eleven and fails.
    std::string text = FormatMaskSingle(value, "0.0000E+00");
    if (text.size() != 10) Fail(what, ShortestNumberText(value));
    line_ += text;
  }
  void Blank(int width) { line_.append(static_cast<std::size_t>(width), ' '); }
  void Text(std::string_view text, const std::string& what) {
    if (text.find_first_of("\r\n") != std::string_view::npos) {
      if (error_.empty()) error_ = "入力データに書けない文字（改行）があります：" + what;
    }
    line_ += text;
  }
  // A number in the free print form, alone on its line.
  void FreeNumberLine(float value, const std::string& what) {
    // Goes directly to the finished lines and bypasses the open card, so the card before it must
    // already be closed, or it would come out after this number.
    if (!std::isfinite(value)) Fail(what, ShortestNumberText(value));
    lines_.push_back(FreePrintNumber(value));
  }

  // Like FreeNumberLine, this leaves the open card alone; close that card first to keep the order.
  void Line(std::string_view text) { lines_.emplace_back(text); }
  void EndCard() {
    lines_.push_back(line_);
    line_.clear();
  }
  // For cards whose last fields may be blank. A card with only blank fields still yields an empty
  // line, so the number of cards does not change.
  void EndTrimmedCard() {
    lines_.push_back(Trimmed(line_));
    line_.clear();
  }

  // Only records the excess. The callers limit their loops themselves so that no array is read
  // past its end while the rest is built.
  void CountWithinBound(int count, int bound, const std::string& what) {
    if (count > bound && error_.empty()) {
      error_ = "入力データを作成できません：" + what + " " + std::to_string(count) + " が上限の " +
               std::to_string(bound) + " を超えています";
    }
  }

  const std::string& error() const { return error_; }

 private:
  // Written only while no error is held, so the message names the first bad field in deck order
  // and later ones cannot replace it.
  void Fail(const std::string& what, const std::string& value) {
    if (error_.empty()) {
      error_ = "入力データの欄に収まらない値があります：" + what + " = " + value;
    }
  }

  std::vector<std::string>& lines_;
  std::string line_;
  std::string error_;
};

// Prefix for the messages; the field name follows it, as in "MATERIAL（材料3）のGMAX".
std::string Material(int i) {
  return "MATERIAL（材料" + std::to_string(i) + "）の";
}
std::string Layer(int i) {
  return "LAYER（" + std::to_string(i) + "層目）の";
}

// Fills 80 columns (two fields of 5, seven of 10) and leaves the card open: the caller has to end
// it.
void ScatterCard(DeckBuilder& b, const ScatteringPattern& p, const std::string& where) {
  b.Int(p.MHTP, 5, where + "MHTP");
  b.Blank(5);
  b.Real(p.COEFA, 10, where + "COEFA");
  b.Real(p.COEFB, 10, where + "COEFB");
  b.Real(p.FLOW, 10, where + "FLOW");
  b.Real(p.FUNDR, 10, where + "FUNDR");
  b.Real(p.FUPER, 10, where + "FUPER");
  b.Real(p.HLOW, 10, where + "HLOW");
  b.Real(p.HUPER, 10, where + "HUPER");
}

// Eight values to a line, a new line after every eighth unless it is the last; no points
// give one empty line.
template <class WriteValue>
void TableGroup(DeckBuilder& b, int points, WriteValue write) {
  // With 16 points the card is ended after p = 8, but not after p = 16; the call after the loop
  // ends that one, so no empty line follows a full group. 20 points give lines of 8, 8 and 4.
  for (int p = 1; p <= points; ++p) {
    write(p);
    if (p % 8 == 0 && p != points) b.EndCard();
  }
  b.EndCard();
}

void OptionField(DeckBuilder& b, const MaterialOption& o, float value, const std::string& where) {
  // Both end columns count: 11 to 20 is a width of 10. The first column is used for nothing else,
  // so the options must be listed in column order without gaps for each to land in its place.
  const int width = o.lastColumn - o.firstColumn + 1;
  switch (o.deckRule) {
    case DeckOptionRule::kIfPositive:
      b.RealIfPositive(value, width, where + o.name);
      break;
    case DeckOptionRule::kIfNonZero:
      b.RealIfNonZero(value, width, where + o.name);
      break;
    // The comparisons with 1 are exact: this rule leaves out just the value 1 and the next one
    // writes nothing else. Either way the full width is filled.
    case DeckOptionRule::kBlankWhenOne:
      if (value == 1.0f) {
        b.Blank(width);
      } else {
        b.Real(value, width, where + o.name);
      }
      break;
    case DeckOptionRule::kOnlyWhenOne:
      if (value == 1.0f) {
        b.Real(value, width, where + o.name);
      } else {
        b.Blank(width);
      }
      break;
  }
}

void MaterialTypeCards(DeckBuilder& b, const MaterialTable& m, int i) {
  const MaterialTypeFields* own = FieldsOfMaterialType(m.MTYP[i]);
  if (own == nullptr) return;  // standard curves (17, 18) and other codes carry no type card
  const std::string where = Material(i);
  if (own->freeNumberCard) {
    // A type with a free number card must have at least one field, since the first is taken
    // without a check.
    const MaterialField& f = own->fields.front();
    b.FreeNumberLine((m.*f.stored)[i], where + f.name);
  } else if (!own->fields.empty()) {
    const bool firstIsZero = (m.*own->fields.front().stored)[i] == 0;
    for (const MaterialField& f : own->fields) {
      // A skipped field leaves no blanks behind, so any field written after it would move to the
      // left.
      if (f.deckOnlyWhenFirstIsZero && !firstIsZero) continue;
      b.Real((m.*f.stored)[i], f.lastColumn - f.firstColumn + 1, where + f.name);
    }
    b.EndTrimmedCard();
  }
  if (own->pointTable) {
    // The limit keeps the reads inside the arrays. With zero points or fewer, the three groups
    // still write one empty line each.
    const int points = std::clamp<int>(m.NTAB[i], 0, kMaxTablePoints);
    TableGroup(b, points, [&](int p) { b.Strain(m.StrainTable[i][p], where + "ひずみ"); });
    TableGroup(b, points, [&](int p) { b.Real(m.GRatioTable[i][p], 10, where + "G/Go"); });
    TableGroup(b, points, [&](int p) { b.Real(m.DampingTable[i][p], 10, where + "減衰定数"); });
  }
}

void EquivalentLinearMaterials(DeckBuilder& b, const MaterialTable& m, int nmat) {
  // Each material gives its main card, an option card, a scatter card when MSCT is 1, and then
  // whatever its type calls for. Numbers run from 1 and are the ones the layer cards refer to.
  for (int i = 1; i <= nmat; ++i) {
    const std::string where = Material(i);
    b.Int(i, 5, where + "番号");
    b.Int(m.MSCT[i], 5, where + "MSCT");
    b.Int(m.MTYP[i], 5, where + "MTYP");
    if (m.MTYP[i] == MatTable || m.MTYP[i] == MatTableConfined) {
      b.CountWithinBound(m.NTAB[i], kMaxTablePoints, where + "NTAB");
      b.Int(m.NTAB[i], 5, where + "NTAB");
    } else {
      // Holds the place of NTAB, so that GMAX starts in column 21 for every type.
      b.Blank(5);
    }
    b.RealIfPositive(m.GMAX[i], 10, where + "GMAX");
    b.RealIfPositive(m.VS[i], 10, where + "VS");
    b.Text(m.CNAM[i], where + "CNAM");
    b.EndTrimmedCard();

    for (const MaterialOption& o : MaterialOptionFields())
      OptionField(b, o, (m.*o.stored)[i], where);
    // When all options are blank this is an empty line, which still has to stand as the second
    // card.
    b.EndTrimmedCard();

    if (m.MSCT[i] == 1) {
      ScatterCard(b, m.MaterialScatter[i], where);
      b.EndTrimmedCard();
    }
    MaterialTypeCards(b, m, i);
  }
}

// The generated elastic material of a layer (linear analysis) or of the base (when the base
// layer has no material): number, type 0, a name, an empty second card, the damping.
void ElasticMaterial(
    DeckBuilder& b, int number, std::string_view name, float damping, const std::string& where) {
  b.Int(number, 5, where + "番号");
  // Zeros in the MSCT and MTYP columns. The 25 blanks after them stand for NTAB (5), GMAX (10) and
  // VS (10), so the name starts in column 41 as on the other material cards.
  b.Text("    0    0", where);
  b.Blank(25);
  b.Text(name, where + "CNAM");
  b.EndTrimmedCard();
  b.Line("");
  b.FreeNumberLine(damping, where + "減衰定数");
}

template <class Layers, class Kinds>
void EntryGroups(DeckBuilder& b,
                 std::string_view keyword,
                 int count,
                 std::int16_t headerExtra,
                 const std::string& fileName,
                 Layers layerAt,
                 Kinds kindAt,
                 const std::string& where) {
  // A negative count is written as it is, with a header card and no entry cards. A count of zero
  // passes this test and the loop below, and writes nothing, not even the keyword.
  if (count < 0) {
    b.Line(keyword);
    b.Int(count, 5, where + "出力数");
    b.Int(headerExtra, 5, where + "ヘッダ");
    b.Text(fileName, where + "ファイル名");
    b.EndCard();
    return;
  }
  b.CountWithinBound(count, kMaxRequestEntries, where + "出力数");
  count = std::min(count, kMaxRequestEntries);
  // At most ten entries to a block, each with its own keyword and header: 23 entries give blocks 1
  // to 10, 11 to 20 and 21 to 23, with counts 10, 10 and 3. The file name stands in the first
  // block only.
  for (int first = 1; first <= count; first += 10) {
    const int last = std::min(count, first + 9);
    b.Line(keyword);
    b.Int(last - first + 1, 5, where + "出力数");
    b.Int(headerExtra, 5, where + "ヘッダ");
    if (first == 1) b.Text(fileName, where + "ファイル名");
    b.EndCard();
    for (int e = first; e <= last; ++e) b.Int(layerAt(e), 5, where + "層番号");
    b.EndCard();
    // Runs over the same entries as the layer card, so a kind stands in the same columns as its
    // layer.
    for (int e = first; e <= last; ++e) b.Int(kindAt(e), 5, where + "種類");
    b.EndCard();
  }
}

void RequestBlocks(DeckBuilder& b, const AnalysisCase& c) {
  const TimeHistoryRequests& t = c.timeRequests;
  b.CountWithinBound(t.TimeFileCount, kMaxRequestFiles, "TIMERESPのファイル数");
  // File and entry numbers start at 1. A file count over the bound has been recorded just before,
  // so limiting it here cannot shorten a deck that is accepted.
  for (int f = 1; f <= std::clamp<int>(t.TimeFileCount, 0, kMaxRequestFiles); ++f) {
    EntryGroups(
        b,
        "TIMERESP",
        t.TimeEntryCount[f],
        t.TimeHeaderExtra,
        t.TimeFileName[f],
        [&](int e) { return t.TimeLayer[f][e]; },
        [&](int e) { return t.TimeKind[f][e]; },
        "TIMERESP（ファイル" + std::to_string(f) + "）の");
  }

  const TransferRequests& a = c.transferRequests;
  b.CountWithinBound(a.TransferFileCount, kMaxRequestFiles, "AMPRESPのファイル数");
  for (int f = 1; f <= std::clamp<int>(a.TransferFileCount, 0, kMaxRequestFiles); ++f) {
    const std::string where = "AMPRESP（ファイル" + std::to_string(f) + "）の";
    b.Line("AMPRESP");
    b.Int(a.TransferCount[f], 5, where + "出力数");
    b.Int(a.TransferHeaderExtra, 5, where + "ヘッダ");
    b.Text(a.TransferFileName[f], where + "ファイル名");
    b.EndCard();
    b.CountWithinBound(a.TransferCount[f], kMaxRequestEntries, where + "出力数");
    // The header carries the count as stored. Zero or a negative count gives no pairs but still
    // one empty card, unlike EntryGroups.
    const int pairs = std::clamp<int>(a.TransferCount[f], 0, kMaxRequestEntries);
    for (int p = 1; p <= pairs; ++p) {
      b.Int(a.TransferTarget[f][p], 5, where + "層番号");
      b.Int(a.TransferBase[f][p], 5, where + "基準層番号");
      // Five pairs fill a card of 50 columns. With ten pairs the second card is ended after the
      // loop, so no empty one follows.
      if (p % 5 == 0 && p != pairs) b.EndCard();
    }
    b.EndCard();
  }

  const SpectrumRequests& s = c.spectrumRequests;
  b.CountWithinBound(s.SpectrumFileCount, kMaxRequestFiles, "SPECOUTのファイル数");
  for (int f = 1; f <= std::clamp<int>(s.SpectrumFileCount, 0, kMaxRequestFiles); ++f) {
    const std::string where = "SPECOUT（ファイル" + std::to_string(f) + "）の";
    b.Line("SPECOUT");
    b.Int(s.SpectrumCount[f], 5, where + "出力数");
    b.Int(s.NDMP, 5, where + "減衰定数の数");
    b.Text(s.SpectrumFileName[f], where + "ファイル名");
    b.EndCard();
    b.CountWithinBound(s.SpectrumCount[f], kMaxRequestEntries, where + "出力数");
    b.CountWithinBound(s.NDMP, kMaxSpectrumDampings, where + "減衰定数の数");
    const int dampings = std::clamp<int>(s.NDMP, 0, kMaxSpectrumDampings);
    // One card per entry: layer, kind, then the dampings in fields of 5. NDMP is common to all
    // files, and the damping array is indexed by damping first, then file, then entry.
    for (int k = 1; k <= std::clamp<int>(s.SpectrumCount[f], 0, kMaxRequestEntries); ++k) {
      b.Int(s.SpectrumLayer[f][k], 5, where + "層番号");
      b.Int(s.ITYP[f][k], 5, where + "種類");
      for (int d = 1; d <= dampings; ++d) b.Real(s.SpectrumDamping[d][f][k], 5, where + "減衰定数");
      b.EndCard();
    }
  }

  const FourierRequests& r = c.fourierRequests;
  b.CountWithinBound(r.FourierFileCount, kMaxRequestFiles, "FOURIEのファイル数");
  for (int f = 1; f <= std::clamp<int>(r.FourierFileCount, 0, kMaxRequestFiles); ++f) {
    EntryGroups(
        b,
        "FOURIE",
        r.FourierEntryCount[f],
        r.NBAND,
        r.FourierFileName[f],
        [&](int e) { return r.FourierLayer[f][e]; },
        [&](int e) { return r.FourierKind[f][e]; },
        "FOURIE（ファイル" + std::to_string(f) + "）の");
  }
}

void ControlBlock(DeckBuilder& b, const ControlData& k) {
  b.Line("CONTROL");
  // NNUM below 2 and a negative ITER0 are left blank; an ITER0 of 0 is written, and it is the
  // value that PlanOf takes as a linear analysis.
  if (k.NNUM >= 2) {
    b.Int(k.NNUM, 5, "CONTROLのNNUM");
  } else {
    b.Blank(5);
  }
  if (k.ITER0 >= 0) {
    b.Int(k.ITER0, 5, "CONTROLのITER0");
  } else {
    b.Blank(5);
  }
  b.Int(k.IDMP, 5, "CONTROLのIDMP");
  b.Int(k.IMULT, 5, "CONTROLのIMULT");
  b.Real(k.ACCG, 10, "CONTROLのACCG");
  b.Real(k.ERR0, 10, "CONTROLのERR0");
  b.Real(k.ALPHA, 10, "CONTROLのALPHA");
  b.Real(k.WATROW, 10, "CONTROLのWATROW");
  b.Text(k.MXFIL, "CONTROLのMXFIL");
  b.EndTrimmedCard();
}

void TitleBlock(DeckBuilder& b, const std::string& title) {
  b.Line("TITLE");
  b.Text(title, "TITLE");
  b.EndCard();
}

// Where the deck's materials come from: a linear analysis writes one elastic material per
// layer; otherwise the case's materials, and a base material after them when the base layer
// has none.
struct DeckMaterialPlan {
  bool linear = false;
  bool baseMaterialAdded = false;
  int nmat = 0;  // the case's materials written, within the array
  int nlay = 0;  // the layers written, within the array
};

DeckMaterialPlan PlanOf(const AnalysisCase& c) {
  DeckMaterialPlan plan;
  plan.linear = c.control.ITER0 == 0;
  plan.nmat = std::clamp<int>(c.materials.NMAT, 0, kMaxMaterials);
  plan.nlay = std::clamp<int>(c.profile.NLAY, 0, kMaxLayers);
  // The base is the last layer. With NMAT = 4, 18 layers and no material on layer 18, a fifth
  // material is added: MaterialBlock writes the count 5, and LayerBlock gives layer 18 the number
  // 5.
  plan.baseMaterialAdded = !plan.linear && c.profile.LayerMaterial[plan.nlay] == 0;
  return plan;
}

void MaterialBlock(DeckBuilder& b, const AnalysisCase& c, const DeckMaterialPlan& plan) {
  const MaterialTable& m = c.materials;
  const SoilProfile& s = c.profile;
  b.Line("MATERIAL");
  // Uses the stored counts, while the cards follow the limited ones of the plan. They differ above
  // the bounds only in a deck that WriteDeckLines already refuses.
  const int materialCount = plan.linear ? s.NLAY : (plan.baseMaterialAdded ? m.NMAT + 1 : m.NMAT);
  b.Int(materialCount, 5, "MATERIALの材料数");
  b.Int(m.MaterialHeaderExtra, 5, "MATERIALのヘッダ");
  b.EndTrimmedCard();
  if (plan.linear) {
    for (int i = 1; i <= plan.nlay; ++i) {
      ElasticMaterial(b, i, m.CNAM[i], s.LayerDamping[i], Material(i));
    }
  } else {
    EquivalentLinearMaterials(b, m, plan.nmat);
    if (plan.baseMaterialAdded) {
      ElasticMaterial(
          b, m.NMAT + 1, "Basement", s.LayerDamping[plan.nlay], "MATERIAL（基盤材料）の");
    }
  }
}

// The layer cards, from a case whose layers NormalizeLayersForDeck has brought into the deck's
// form.
void LayerBlock(DeckBuilder& b, const AnalysisCase& c, const DeckMaterialPlan& plan) {
  const SoilProfile& s = c.profile;
  b.Line("LAYER");
  b.Int(s.NLAY, 5, "LAYERの層数");
  b.Int(s.WLAY, 5, "LAYERのWLAY");
  b.EndCard();
  for (int i = 1; i <= plan.nlay; ++i) {
    const std::string where = Layer(i);
    b.Int(i, 5, where + "番号");
    // In a linear analysis material i was generated from layer i, so the layer number serves as
    // the material number and the case's own assignment is ignored.
    int material = plan.linear ? i : s.LayerMaterial[i];
    if (i == plan.nlay && plan.baseMaterialAdded) material = c.materials.NMAT + 1;
    b.Int(material, 5, where + "材料番号");
    if (i < plan.nlay) {
      b.Real(s.LayerThickness[i], 10, where + "層厚");
    } else {
      // The base has no thickness; the blanks keep G0 and the fields after it in their columns.
      b.Blank(10);
    }
    b.RealIfPositive(s.LayerG0[i], 10, where + "G0");
    b.RealIfPositive(s.LayerVs[i], 10, where + "Vs");
    b.RealIfPositive(s.LayerUnitWeight[i], 10, where + "単位体積重量");
    b.RealIfPositive(s.LayerField5[i], 10, where + "LayerField5");
    b.RealIfPositive(s.LayerDamping[i], 10, where + "減衰定数");
    b.RealIfPositive(s.LayerField7[i], 10, where + "LayerField7");
    b.EndTrimmedCard();
  }
}

void EarthquakeBlock(DeckBuilder& b, const InputMotion& w, const ControlData& k) {
  b.Line("EARTHQUAKE");
  b.Int(w.NACC, 5, "EARTHQUAKEのNACC");
  b.Int(w.NT1, 5, "EARTHQUAKEのNT1");
  b.Real(w.DT, 10, "EARTHQUAKEのDT");
  b.Real(w.CUTFQ, 10, "EARTHQUAKEのCUTFQ");
  b.EndCard();
  b.Int(w.NSKP, 5, "EARTHQUAKEのNSKP");
  b.Blank(5);
  b.Int(w.LIPT, 5, "EARTHQUAKEのLIPT");
  b.Int(w.LTYP, 5, "EARTHQUAKEのLTYP");
  b.Real(w.EQMAX, 10, "EARTHQUAKEのEQMAX");
  b.Real(w.EQMULT, 10, "EARTHQUAKEのEQMULT");
  b.Text(w.EQNUM, "EARTHQUAKEのEQNUM");
  b.EndCard();
  // FORMT is placed by the length of this file name plus 13 blanks, so a name of another length
  // would move it. The second wave card depends on its name in the same way.
  b.Text(solver_files::kWave, "EARTHQUAKE");
  b.Blank(13);
  b.Text(w.FORMT, "EARTHQUAKEのFORMT");
  b.EndCard();
  if (k.IMULT == 2) {
    b.Int(w.NSKP2, 5, "EARTHQUAKEのNSKP2");
    b.Text(solver_files::kWave2, "EARTHQUAKE");
    b.Blank(12);
    b.Text(w.FORMT2, "EARTHQUAKEのFORMT2");
    b.EndCard();
  }
}

void ResponseBlock(DeckBuilder& b, const ResponseOptions& r) {
  b.Line("RESPONSE");
  // IVELOT and ISCAT share the first five columns: 1 and 2 give "1   2". IVELOT has a single
  // column, so a negative value or one above 9 fails the deck.
  b.Int(r.IVELOT, 1, "RESPONSEのIVELOT");
  b.Int(r.ISCAT, 4, "RESPONSEのISCAT");
  b.Int(r.IANATP, 5, "RESPONSEのIANATP");
  b.Int(r.ISHCON, 5, "RESPONSEのISHCON");
  b.Int(r.NBND, 5, "RESPONSEのNBND");
  b.Int(r.LSTRS, 5, "RESPONSEのLSTRS");
  b.Blank(5);
  b.Real(r.DMPF, 10, "RESPONSEのDMPF");
  b.Real(r.DYNFRQ, 10, "RESPONSEのDYNFRQ");
  b.EndCard();
  if (r.ISCAT == 1 || r.ISCAT == 2) {
    ScatterCard(b, r.GroundScatter, "RESPONSEの");
    b.EndCard();
  }
}

// The solver's own all-layer requests and the end of the deck.
void Trailer(DeckBuilder& b) {
  // These lines are ready-made, in the header layout of a negative count in EntryGroups: the file
  // name starts in column 11, after two fields of 5. END must stay last.
  for (const char* trailer :
       {"TIMERESP", "-1        fort.tmp", "TIMERESP", "-3", "TIMERESP", "-4", "END"}) {
    b.Line(trailer);
  }
}

}  // namespace

void NormalizeLayersForDeck(AnalysisCase& c) {
  SoilProfile& s = c.profile;
  const int nlay = std::clamp<int>(s.NLAY, 0, kMaxLayers);
  for (int i = 1; i <= nlay; ++i) {
    if (c.control.ITER0 == 1) s.LayerField5[i] = s.LayerG0[i];
    if (i < nlay) {
      // Rounds half up at the fifth decimal: 1.234567 becomes 123456.7, then 123457 and 1.23457;
      // 0.000004 becomes 0. In single precision, adding 0.5 would no longer be exact for products
      // above 8388608, a thickness of about 84 m.
      s.LayerThickness[i] = static_cast<float>(
          std::floor(static_cast<double>(s.LayerThickness[i]) * 100000.0 + 0.5) / 100000.0);
    }
  }
}

bool WriteDeckLines(const AnalysisCase& c, std::vector<std::string>& lines, std::string& error) {
  // Built apart from the caller's vector, which stays as it was on failure.
  std::vector<std::string> out;
  DeckBuilder b(out);
  // Checked before any block, so a case with too many materials or layers is reported as such and
  // not by some field written later.
  b.CountWithinBound(c.materials.NMAT, kMaxMaterials, "材料数");
  b.CountWithinBound(c.profile.NLAY, kMaxLayers, "層数");
  const DeckMaterialPlan plan = PlanOf(c);
  ControlBlock(b, c.control);
  TitleBlock(b, c.AnalysisTitle);
  MaterialBlock(b, c, plan);
  LayerBlock(b, c, plan);
  EarthquakeBlock(b, c.motion, c.control);
  ResponseBlock(b, c.response);
  RequestBlocks(b, c);
  Trailer(b);
  if (!b.error().empty()) {
    error = b.error();
    return false;
  }
  lines = std::move(out);
  return true;
}

bool BuildSolverDeck(AnalysisCase& c, std::vector<std::string>& lines, std::string& error) {
  // The normalised thicknesses and G0 copies stay in the case only when the whole deck could
  // be built.
  const Numbered<float, kMaxLayers> thickness = c.profile.LayerThickness;
  const Numbered<float, kMaxLayers> field5 = c.profile.LayerField5;
  NormalizeLayersForDeck(c);
  if (WriteDeckLines(c, lines, error)) return true;
  // Thickness and LayerField5 are all that NormalizeLayersForDeck changes. A further field changed
  // there must be saved and restored here, and copied back in WriteSolverDeck.
  c.profile.LayerThickness = thickness;
  c.profile.LayerField5 = field5;
  return false;
}

bool WriteSolverDeck(AnalysisCase& c, const std::string& path, std::string& error) {
  // The case changes only once the deck is on the disk.
  auto copy = std::make_unique<AnalysisCase>(c);
  std::vector<std::string> lines;
  if (!BuildSolverDeck(*copy, lines, error)) return false;
  // The deck can be built and still not be written; returning here leaves the caller's case
  // unnormalised, since only the copy was changed.
  if (!WriteTextLines(path, lines, error)) return false;
  c.profile.LayerThickness = copy->profile.LayerThickness;
  c.profile.LayerField5 = copy->profile.LayerField5;
  return true;
}

}  // namespace grova
