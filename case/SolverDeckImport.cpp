#include "case/SolverDeckImport.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "case/CaseFile.h"
#include "case/MaterialFields.h"
#include "case/PrintItemReader.h"
#include "case/SolverFiles.h"
#include "case/TextFile.h"

namespace grova {
namespace {

// Reading stops here: `line` and `problem` say where and what.
struct ImportFailure {
  // Counted from 1, taken from the headerLine, cardLine or card2Line the parser stored with the
  // data.
  int line = 0;
  // The bare reason; Failed adds the path and the line for the full message.
  std::string problem;
};

// The parser has already put defaults in place of zeros, so a deck with ACCG 0 sets the case to
// 9.80665 rather than keeping the case's own value. MXFIL is not on the card either: it arrives as
// the parser's fixed name.
void ImportControl(const DeckControl& d, ControlData& k) {
  k.NNUM = d.NNUM;
  k.ITER0 = d.ITER0;
  k.IDMP = d.IDMP;
  k.IMULT = d.IMULT;
  k.ACCG = d.ACCG;
  k.ERR0 = d.ERR0;
  k.ALPHA = d.ALPHA;
  k.WATROW = d.WATROW;
  k.MXFIL = d.MXFIL;
}

// Only the values of the material's own type cards are read; the others keep what the case
// held for that number.
void ImportTypeValues(const DeckMaterial& d, MaterialTable& m, int i) {
  const MaterialTypeFields* own = FieldsOfMaterialType(d.MTYP);
  if (own == nullptr) return;
  for (const MaterialField& f : own->fields) (m.*f.stored)[i] = d.*f.deck;
  if (!own->pointTable) return;
  for (int p = 1; p <= static_cast<int>(d.StrainTable.size()); ++p) {
    m.StrainTable[i][p] = d.StrainTable[p - 1];
    m.GRatioTable[i][p] = d.GRatioTable[p - 1];
    m.DampingTable[i][p] = d.DampingTable[p - 1];
  }
}

void ImportMaterials(const SolverDeckData& deck, MaterialTable& m) {
  // A negative count reads as no material: the materials the block holds.
  m.NMAT = static_cast<std::int16_t>(deck.materials.size());
  m.MaterialHeaderExtra = deck.MaterialHeaderExtra;
  for (int i = 1; i <= static_cast<int>(deck.materials.size()); ++i) {
    const DeckMaterial& d = deck.materials[static_cast<std::size_t>(i - 1)];
    m.MSCT[i] = d.MSCT;
    m.MTYP[i] = d.MTYP;
    m.NTAB[i] = d.NTAB;
    m.GMAX[i] = d.GMAX;
    m.VS[i] = d.VS;
    m.CNAM[i] = d.CNAM;
    for (const MaterialOption& o : MaterialOptionFields()) (m.*o.stored)[i] = d.*o.deck;
    if (d.MSCT == 1) m.MaterialScatter[i] = d.MaterialScatter;
    ImportTypeValues(d, m, i);
  }
}

void ImportLayers(const SolverDeckData& deck, SoilProfile& s) {
  s.NLAY = deck.NLAY;
  s.WLAY = deck.WLAY;
  // Both copies of WLAY must agree after an import, as the deck has one value for them.
  s.WLAYView = deck.WLAY;
  for (int i = 1; i <= static_cast<int>(deck.layers.size()); ++i) {
    const DeckLayer& d = deck.layers[static_cast<std::size_t>(i - 1)];
    s.LayerMaterial[i] = d.LayerMaterial;
    s.LayerThickness[i] = d.LayerThickness;
    s.LayerG0[i] = d.LayerG0;
    s.LayerVs[i] = d.LayerVs;
    s.LayerUnitWeight[i] = d.LayerUnitWeight;
    s.LayerField5[i] = d.LayerField5;
    s.LayerDamping[i] = d.LayerDamping;
    s.LayerField7[i] = d.LayerField7;
    // Not a deck column: the parser adds it up from the thicknesses.
    s.LayerDepth[i] = d.LayerDepth;
  }
}

void ImportEarthquake(const DeckEarthquake& d, InputMotion& m) {
  m.NACC = d.NACC;
  m.NT1 = d.NT1;
  m.DT = d.DT;
  m.CUTFQ = d.CUTFQ;
  m.NSKP = d.NSKP;
  m.LIPT = d.LIPT;
  m.LTYP = d.LTYP;
  m.EQMAX = d.EQMAX;
  m.EQMULT = d.EQMULT;
  m.EQNUM = d.EQNUM;
  m.LDTTL = d.LDTTL;
  m.FORMT = d.FORMT;
  // Without the fourth card, the case keeps its former NSKP2, LDTTL2 and FORMT2.
  if (d.hasCard4) {
    // The second wave stays where it is: the run copies it into its own folder as it does
    // the first, so nothing the deck names is ever written anywhere on import.
    m.NSKP2 = d.NSKP2;
    m.LDTTL2 = d.LDTTL2;
    m.FORMT2 = d.FORMT2;
  }
}

void ImportResponse(const DeckResponse& d, ResponseOptions& r) {
  r.IVELOT = d.IVELOT;
  r.ISCAT = d.ISCAT;
  r.IANATP = d.IANATP;
  r.ISHCON = d.ISHCON;
  r.NBND = d.NBND;
  r.LSTRS = d.LSTRS;
  r.DMPF = d.DMPF;
  r.DYNFRQ = d.DYNFRQ;
  // The same condition under which the parser reads the ground's scatter card; otherwise the case
  // keeps its pattern.
  if (d.ISCAT == 1 || d.ISCAT == 2) r.GroundScatter = d.GroundScatter;
}

// The three files of the writer's fixed trailer, at the end of the time-history files:
// "-1        fort.tmp", "-3", "-4".
bool EndsWithTrailer(const std::vector<DeckTimeFile>& files) {
  // Keeps the unsigned subtraction below from wrapping round.
  if (files.size() < 3) return false;
  const DeckTimeFile* t = &files[files.size() - 3];
  // All three entries have to match in this order. An incomplete trailer stays in the list, and
  // its nameless entries are then refused by CheckName.
  return t[0].TimeEntryCount == -1 && t[0].TimeFileName == solver_files::kAllLayerHistory &&
         t[1].TimeEntryCount == -3 && t[1].TimeFileName.empty() && t[2].TimeEntryCount == -4 &&
         t[2].TimeFileName.empty();
}

// The one request-name check of the program: a name the windows and the run would refuse is
// refused here, where the line that holds it can still be named.
std::optional<ImportFailure> CheckName(const std::string& name, int line, const char* kind) {
  // A missing name gets its own message, since there is no name to quote.
  if (name.empty()) return ImportFailure{line, std::string(kind) + "の出力ファイル名がありません"};
  const std::string problem = RequestFileNameProblem(name);
  if (problem.empty()) return std::nullopt;
  return ImportFailure{line,
                       std::string(kind) + "の出力ファイル名「" + ShownName(name) +
                           "」は使用できません（" + problem + "）"};
}

std::optional<ImportFailure> ImportTimeRequests(const SolverDeckData& deck,
                                                TimeHistoryRequests& t) {
  // A copy, because the deck is const and the trailer is cut off here.
  std::vector<DeckTimeFile> files = deck.timeFiles;
  // Must come before the limit check: 50 files of the case plus the trailer make 53, which is
  // within bounds once the three are gone.
  if (EndsWithTrailer(files)) files.resize(files.size() - 3);
  // The parser lets three more files through than the case can hold, so 51 files without a trailer
  // get this far. The line named is that of the first file too many.
  if (files.size() > static_cast<std::size_t>(kMaxRequestFiles)) {
    return ImportFailure{files[kMaxRequestFiles].headerLine,
                         "時刻歴波形の出力ファイル数が上限の " + std::to_string(kMaxRequestFiles) +
                             " を超えています"};
  }
  t.TimeFileCount = static_cast<std::int16_t>(files.size());
  // Taken from the last file that is left, because deck.TimeHeaderExtra holds the value of the
  // last header read, which may be one of the trailer's.
  if (!files.empty()) t.TimeHeaderExtra = files.back().headerExtra;
  for (int f = 1; f <= static_cast<int>(files.size()); ++f) {
    const DeckTimeFile& d = files[static_cast<std::size_t>(f - 1)];
    if (auto failure = CheckName(d.TimeFileName, d.headerLine, "時刻歴波形")) return failure;
    t.TimeEntryCount[f] = d.TimeEntryCount;
    t.TimeFileName[f] = d.TimeFileName;
    for (int e = 1; e <= static_cast<int>(d.TimeLayer.size()); ++e) {
      t.TimeLayer[f][e] = d.TimeLayer[static_cast<std::size_t>(e - 1)];
      // Kind 5 (the stress with hysteretic damping) is kept as the stress.
      const std::int16_t kind = d.TimeKind[static_cast<std::size_t>(e - 1)];
      t.TimeKind[f][e] = kind == 5 ? std::int16_t{4} : kind;
    }
  }
  return std::nullopt;
}

// Copies the transfer and spectrum requests and the Fourier band. File and entry counts need no
// check here, since the parser has already held them to the case's limits.
std::optional<ImportFailure> ImportOtherRequests(const SolverDeckData& deck, AnalysisCase& c) {
  TransferRequests& a = c.transferRequests;
  a.TransferFileCount = static_cast<std::int16_t>(deck.transferFiles.size());
  // With no such block in the deck, the case's header value stays.
  if (!deck.transferFiles.empty()) a.TransferHeaderExtra = deck.TransferHeaderExtra;
  for (int f = 1; f <= a.TransferFileCount; ++f) {
    const DeckTransferFile& d = deck.transferFiles[static_cast<std::size_t>(f - 1)];
    if (auto failure = CheckName(d.TransferFileName, d.headerLine, "伝達関数")) return failure;
    a.TransferCount[f] = d.TransferCount;
    a.TransferFileName[f] = d.TransferFileName;
    for (int e = 1; e <= static_cast<int>(d.TransferTarget.size()); ++e) {
      a.TransferTarget[f][e] = d.TransferTarget[static_cast<std::size_t>(e - 1)];
      a.TransferBase[f][e] = d.TransferBase[static_cast<std::size_t>(e - 1)];
    }
  }

  SpectrumRequests& s = c.spectrumRequests;
  s.SpectrumFileCount = static_cast<std::int16_t>(deck.spectrumFiles.size());
  // The case has one NDMP for all spectrum files; with several headers in the deck, the last one
  // counts.
  if (!deck.spectrumFiles.empty()) s.NDMP = deck.NDMP;
  for (int f = 1; f <= s.SpectrumFileCount; ++f) {
    const DeckSpectrumFile& d = deck.spectrumFiles[static_cast<std::size_t>(f - 1)];
    if (auto failure = CheckName(d.SpectrumFileName, d.headerLine, "応答スペクトル")) {
      return failure;
    }
    s.SpectrumCount[f] = d.SpectrumCount;
    s.SpectrumFileName[f] = d.SpectrumFileName;
    for (int e = 1; e <= static_cast<int>(d.SpectrumLayer.size()); ++e) {
      const std::size_t j = static_cast<std::size_t>(e - 1);
      s.SpectrumLayer[f][e] = d.SpectrumLayer[j];
      s.ITYP[f][e] = d.ITYP[j];
      // The number of dampings is that of the file's own header, so it can differ from the NDMP
      // set above when headers disagree. The case's array has the damping index first, then file
      // and entry.
      for (int k = 1; k <= static_cast<int>(d.SpectrumDamping[j].size()); ++k) {
        s.SpectrumDamping[k][f][e] = d.SpectrumDamping[j][static_cast<std::size_t>(k - 1)];
      }
    }
  }

  // Fourier requests do not outlive the import (the normalisation drops them); the band of
  // the last header is kept.
  if (!deck.fourierFiles.empty()) c.fourierRequests.NBAND = deck.NBAND;
  return std::nullopt;
}

// Values the case holds but could not save or open again: a table count beyond its array
// (the case file bounds it whatever the type), a target peak the input-wave window cannot
// show in gal.
std::optional<ImportFailure> CheckStorable(const SolverDeckData& deck) {
  // The parser bounds NTAB just for the two table types, where it decides how many cards are read;
  // this covers the remaining types.
  for (const DeckMaterial& m : deck.materials) {
    if (m.NTAB > kMaxTablePoints) {
      return ImportFailure{m.cardLine,
                           "NTAB " + std::to_string(m.NTAB) + " が上限の " +
                               std::to_string(kMaxTablePoints) + " を超えています"};
    }
  }
  // The window multiplies by 100, so a peak above about 3.4E36 would leave the float range there.
  if (deck.hasEarthquake &&
      std::fabs(deck.earthquake.EQMAX) > std::numeric_limits<float>::max() / 100) {
    return ImportFailure{deck.earthquake.card2Line, "EQMAXの値が範囲を超えています"};
  }
  return std::nullopt;
}

// A layer whose G0 stands for its Vs (no Vs of its own) needs a unit weight, its own or its
// material's, for the G0 to become a Vs when the case is normalised; without one the layer
// would come in with a Vs of 0, so it is refused as the layer editor refuses it.
std::optional<ImportFailure> CheckLayerWeights(const SolverDeckData& deck, const AnalysisCase& c) {
  const MaterialTable& m = c.materials;
  const SoilProfile& s = c.profile;
  for (int i = 1; i <= static_cast<int>(deck.layers.size()); ++i) {
    if (!(s.LayerG0[i] > 0) || s.LayerVs[i] > 0 || s.LayerUnitWeight[i] > 0) continue;
    const int mat = s.LayerMaterial[i];
    const bool known = mat >= 1 && mat <= std::min<int>(m.NMAT, kMaxMaterials);
    if (known && m.ROW[mat] > 0) continue;
    return ImportFailure{deck.layers[static_cast<std::size_t>(i - 1)].cardLine,
                         std::to_string(i) + "層目の単位体積重量を設定して下さい"};
  }
  return std::nullopt;
}

std::optional<ImportFailure> Import(const SolverDeckData& deck, AnalysisCase& c) {
  if (auto failure = CheckStorable(deck)) return failure;
  c.timeRequests.TimeFileCount = 0;
  c.transferRequests.TransferFileCount = 0;
  c.spectrumRequests.SpectrumFileCount = 0;
  c.fourierRequests.FourierFileCount = 0;
  if (deck.hasControl) ImportControl(deck.control, c.control);
  if (deck.hasTitle) c.AnalysisTitle = deck.AnalysisTitle;
  if (deck.hasMaterials) ImportMaterials(deck, c.materials);
  if (deck.hasLayers) ImportLayers(deck, c.profile);
  if (deck.hasEarthquake) ImportEarthquake(deck.earthquake, c.motion);
  if (deck.hasResponse) ImportResponse(deck.response, c.response);
  if (auto failure = ImportTimeRequests(deck, c.timeRequests)) return failure;
  if (auto failure = ImportOtherRequests(deck, c)) return failure;
  if (auto failure = CheckLayerWeights(deck, c)) return failure;
  NormalizeOpenedCase(c);
  ClearMaterialExtras(c);
  return std::nullopt;
}

// Returns false so that callers can return its result directly. `problem` is taken by value
// because a caller passes error.problem itself, which is overwritten here.
bool Failed(const std::string& path, int line, std::string problem, SolverDeckError& error) {
  error.path = path;
  error.line = line;
  // Built before the next statement moves `problem` away.
  error.message = CannotReadMessage(path, line, problem);
  error.problem = std::move(problem);
  return false;
}

}  // namespace

DeckReadRules DeckImportRules() {
  DeckReadRules rules;
  rules.layersFillUpwards = true;
  rules.maxMaterials = kMaxMaterials;
  rules.maxTimeFiles = kMaxRequestFiles + 3;
  return rules;
}

bool ImportSolverDeckLines(const std::vector<std::string>& lines,
                           const std::string& path,
                           AnalysisCase& c,
                           SolverDeckError& error) {
  // Checks the whole deck before parsing, including lines the parser would pass over.
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // A carriage return alone inside a line would stay in a text that cannot be saved.
    if (lines[i].find('\r') != std::string::npos) {
      return Failed(path, static_cast<int>(i + 1), "改行文字（CR）があります", error);
    }
  }
  SolverDeckData deck;
  if (!ParseSolverDeck(lines, path, deck, error, DeckImportRules())) {
    // The parser has filled `error` already; this rebuilds the message in the wording of
    // CannotReadMessage, keeping line and reason.
    return Failed(path, error.line, error.problem, error);
  }
  // Starts from the caller's case, so whatever the deck lacks carries over.
  auto imported = std::make_unique<AnalysisCase>(c);
  if (std::optional<ImportFailure> failure = Import(deck, *imported)) {
    return Failed(path, failure->line, failure->problem, error);
  }
  c = *imported;
  return true;
}

bool ReadSolverDeck(const std::string& path, AnalysisCase& c, SolverDeckError& error) {
  error = SolverDeckError{path, 0, {}, {}};
  TextLines text;
  std::string message;
  if (!ReadTextLines(path, text, message)) {
    error.problem = message;
    error.message = message;
    return false;
  }
  return ImportSolverDeckLines(text.lines, path, c, error);
}

}  // namespace grova
