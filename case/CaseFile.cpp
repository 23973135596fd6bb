/*
 * Converts an analysis case to a text of number and string lines and back. The fields carry no
 * tags and are known only by their position, so each Write function and its Read partner must go
 * through the same fields in the same order and change together. Writing collects lines in a
 * CaseWriter, which remembers the first problem, and bytes are produced only if there was none.
 * Reading converts the lines to UTF-8, fills a copy of the caller's case through a
 * PrintItemReader, normalizes it and hands it over only if the whole read succeeded.
 */
#include "case/CaseFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <vector>

#include "case/MaterialFields.h"
#include "case/NumberText.h"
#include "case/PrintItemReader.h"
#include "case/TextFile.h"

namespace grova {
namespace {

// A case file begins with the four control counts on its first line (blank or comma
// separated numbers); a file whose first line does not is no case file of this program.
bool StartsLikeACaseFile(const std::vector<std::string>& lines) {
  if (lines.empty()) return false;
  const std::string& first = lines.front();
  int numbers = 0;
  std::size_t at = 0;
  while (numbers < 4) {
    // A run of blanks and commas counts as one separator, so "20,,20" holds two numbers here.
    at = first.find_first_not_of(" \t,", at);
    if (at == std::string::npos) return false;
    // For the last item on the line find_first_of returns npos, and min turns that into the line's
    // length.
    const std::size_t end = std::min(first.find_first_of(" \t,", at), first.size());
    const std::string item = first.substr(at, end - at);
    char* stop = nullptr;
    std::strtod(item.c_str(), &stop);
    // strtod has to use up the whole item: "20x" stops before the x and the file is rejected.
    // Whatever follows the fourth number is not looked at.
    if (stop != item.c_str() + item.size()) return false;
    ++numbers;
    at = end;
  }
  return true;
}

// Width of a print zone in characters. NumberLine pads to its multiples.
constexpr std::size_t kPrintZone = 14;

// The status item as the reader takes it back: as it stands when that reads back unchanged
// (the usual five characters), else in double quotes, which keep blanks at either end and
// commas. A status read from a file that needs the quotes holds no quote of its own (the reader
// ends a quoted text at the first one), so the quotes always close around it.
std::string StatusItemText(const std::string& status) {
  auto isBlank = [](char ch) { return ch == ' ' || ch == '\t'; };
  // The empty test comes first because front() and back() need at least one character. "00000"
  // goes out as it stands, while a status of 1,0 goes out in quotes because the comma would end
  // the item.
  const bool readsBackPlain =
      status.find(',') == std::string::npos &&
      (status.empty() ||
       (!isBlank(status.front()) && !isBlank(status.back()) && status.front() != '"'));
  if (readsBackPlain || status.find('"') != std::string::npos) return status;
  return "\"" + status + "\"";
}

// Keeps the writing loops inside the arrays even when CaseWriter::Count has just recorded that a
// count is too large, since writing goes on after a problem.
int Bounded(int count, int bound) {
  return std::clamp(count, 0, bound);
}

// ---------------------------------------------------------------------------------------------
// Writing

// One number line: each number in the free print form, each further one at the next print
// zone start after the end of the one before. `zoneAfterLast` also moves on after the last
// number (the thickness line and the damping line of a spectrum are written so).
class NumberLine {
 public:
  NumberLine& Int(std::int32_t value) { return Add(FreePrintInteger(value)); }
  NumberLine& Real(float value) {
    // Only noted here, because the line number for the message is known to CaseWriter::Numbers.
    // Once cleared, the flag stays cleared for this line.
    if (!std::isfinite(value)) finite_ = false;
    return Add(FreePrintNumber(value));
  }
  std::string Text(bool zoneAfterLast = false) const {
    std::string line;
    for (std::size_t k = 0; k < items_.size(); ++k) {
      line += items_[k];
      if (k + 1 < items_.size() || zoneAfterLast) {
        // The padding depends on the length of the whole line so far, not of the item. After 5
        // characters 9 blanks follow; after 16 characters 12 follow, up to column 28; a line
        // already at a multiple of 14 gets none.
        std::size_t rest = line.size() % kPrintZone;
        if (rest != 0) line.append(kPrintZone - rest, ' ');
      }
    }
    return line;
  }
  bool finite() const { return finite_; }

 private:
  NumberLine& Add(std::string item) {
    items_.push_back(std::move(item));
    return *this;
  }
  std::vector<std::string> items_;
  bool finite_ = true;
};

// Collects the file's lines and the first problem met. No method stops the writing, so the caller
// has to look at problem() before it uses lines().
class CaseWriter {
 public:
  void Numbers(const NumberLine& n, bool zoneAfterLast = false) {
    if (!n.finite())
      Fail("数値でない値があります（" + std::to_string(lines_.size() + 1) + "行目）");
    lines_.push_back(n.Text(zoneAfterLast));
  }
  void Text(const std::string& text) {
    // A line break inside a text would become an extra line in the file and shift every field
    // after it when the file is read back.
    if (text.find_first_of("\r\n") != std::string::npos) {
      Fail("改行を含む文字列は保存できません（" + std::to_string(lines_.size() + 1) + "行目）");
    }
    lines_.push_back(text);
  }
  void Count(int count, int bound, const char* what) {
    // Only the upper bound is a problem. A negative count passes and is written as it stands, with
    // no entries after it; a time-history file uses this for its "all layers of kind k" code.
    if (count > bound) {
      Fail(std::string(what) + " " + std::to_string(count) + " が上限の " + std::to_string(bound) +
           " を超えています");
    }
  }

  const std::vector<std::string>& lines() const { return lines_; }
  const std::string& problem() const { return problem_; }

 private:
  void Fail(const std::string& problem) {
    // Later problems are dropped, so the message names the first place that needs correcting.
    if (problem_.empty()) problem_ = problem;
  }
  std::vector<std::string> lines_;
  std::string problem_;
};

// Appends the six constants that follow COEFA. Materials and the ground pattern share it, and
// ReadScatterTail must take them back in this order.
void WriteScatterTail(NumberLine& n, const ScatteringPattern& p) {
  n.Real(p.COEFB).Real(p.FLOW).Real(p.FUNDR).Real(p.FUPER).Real(p.HLOW).Real(p.HUPER);
}

// Each material takes five fixed lines, followed by a line of its type's own values and one line
// per table point where the type has them. Which of these follow is decided by
// FieldsOfMaterialType, for reading as well as for writing.
void WriteMaterials(CaseWriter& w, const MaterialTable& m) {
  w.Count(m.NMAT, kMaxMaterials, "材料数");
  w.Numbers(NumberLine().Int(m.NMAT).Int(m.MaterialHeaderExtra));
  for (int i = 1; i <= Bounded(m.NMAT, kMaxMaterials); ++i) {
    const ScatteringPattern& p = m.MaterialScatter[i];
    w.Count(m.NTAB[i], kMaxTablePoints, "表入力のデータ数");
    w.Numbers(
        NumberLine().Int(m.MSCT[i]).Int(m.MTYP[i]).Int(m.NTAB[i]).Real(m.GMAX[i]).Real(m.VS[i]));
    w.Text(m.CNAM[i]);
    // ReadMaterials takes these five values and the first three of the next line by walking
    // MaterialOptionFields(), so the order of that table has to match the order written here.
    w.Numbers(NumberLine()
                  .Real(m.ROW[i])
                  .Real(m.HDMPF[i])
                  .Real(m.HMIN[i])
                  .Real(m.HSCAT[i])
                  .Real(m.HVOGT[i]));
    w.Numbers(NumberLine()
                  .Real(m.MALPHA[i])
                  .Real(m.SIGM0[i])
                  .Real(m.GMXPWR[i])
                  .Int(p.MHTP)
                  .Real(p.COEFA));
    NumberLine tail;
    WriteScatterTail(tail, p);
    w.Numbers(tail);

    // The values of the material's own type, then its table.
    const MaterialTypeFields* own = FieldsOfMaterialType(m.MTYP[i]);
    // A type without a description has nothing more in the file; the reader makes the same test
    // and goes straight to the next material.
    if (own == nullptr) continue;
    // A type without values of its own gets no line at all, not an empty one.
    if (!own->fields.empty()) {
      NumberLine values;
      for (const MaterialField& f : own->fields) values.Real((m.*f.stored)[i]);
      w.Numbers(values);
    }
    // NTAB is written for every material, but the points themselves only for types that use a
    // table.
    if (own->pointTable) {
      for (int k = 1; k <= Bounded(m.NTAB[i], kMaxTablePoints); ++k) {
        w.Numbers(NumberLine()
                      .Real(m.StrainTable[i][k])
                      .Real(m.GRatioTable[i][k])
                      .Real(m.DampingTable[i][k]));
      }
    }
  }
}

// Thicknesses appear twice: together on one line, then again in each layer's own line. The reader
// keeps the second.
void WriteProfile(CaseWriter& w, const SoilProfile& s) {
  w.Count(s.NLAY, kMaxLayers, "層数");
  const int nlay = Bounded(s.NLAY, kMaxLayers);
  w.Numbers(NumberLine().Int(s.NLAY).Int(s.WLAY));
  NumberLine thicknesses;
  for (int i = 1; i <= nlay; ++i) thicknesses.Real(s.LayerThickness[i]);
  // With no layers this still adds an empty line, which ReadProfile steps over with SkipEmptyLine.
  w.Numbers(thicknesses, true);
  for (int i = 1; i <= nlay; ++i) {
    w.Numbers(NumberLine()
                  .Int(s.LayerMaterial[i])
                  .Real(s.LayerThickness[i])
                  .Real(s.LayerDepth[i])
                  .Real(s.LayerG0[i])
                  .Real(s.LayerVs[i])
                  .Real(s.LayerUnitWeight[i])
                  .Real(s.LayerField5[i])
                  .Real(s.LayerDamping[i])
                  .Real(s.LayerField7[i]));
  }
}

// Each text takes a line of its own even when it is empty, and the second wave's fields are
// written whatever IMULT is, so the number of lines in this part does not vary.
void WriteMotionAndResponse(CaseWriter& w, const InputMotion& m, const ResponseOptions& r) {
  w.Text(m.WaveFolder);
  w.Numbers(
      NumberLine().Int(m.NACC).Int(m.NT1).Real(m.DT).Real(m.CUTFQ).Int(m.NSKP).Int(m.LIPT).Int(
          m.LTYP));
  w.Numbers(NumberLine().Real(m.EQMAX).Real(m.EQMULT));
  w.Text(m.EQNUM);
  w.Text(m.LDTTL);
  w.Text(m.FORMT);
  w.Numbers(NumberLine().Int(m.NSKP2));
  w.Text(m.LDTTL2);
  w.Text(m.FORMT2);
  w.Numbers(
      NumberLine().Int(r.IVELOT).Int(r.ISCAT).Int(r.IANATP).Int(r.ISHCON).Int(r.NBND).Int(r.LSTRS));
  NumberLine options;
  options.Real(r.DMPF).Real(r.DYNFRQ).Int(r.GroundScatter.MHTP).Real(r.GroundScatter.COEFA);
  WriteScatterTail(options, r.GroundScatter);
  w.Numbers(options);
}

// The four request blocks have one shape: a file count, then for each file a header line, the file
// name and the entries. The second header number is a single value for the whole block, repeated
// in each file's header.
void WriteRequests(CaseWriter& w, const AnalysisCase& c) {
  const TimeHistoryRequests& t = c.timeRequests;
  w.Count(t.TimeFileCount, kMaxRequestFiles, "時刻歴の出力ファイル数");
  w.Numbers(NumberLine().Int(t.TimeFileCount));
  for (int f = 1; f <= Bounded(t.TimeFileCount, kMaxRequestFiles); ++f) {
    w.Count(t.TimeEntryCount[f], kMaxRequestEntries, "時刻歴の出力数");
    w.Numbers(NumberLine().Int(t.TimeEntryCount[f]).Int(t.TimeHeaderExtra));
    w.Text(t.TimeFileName[f]);
    for (int e = 1; e <= Bounded(t.TimeEntryCount[f], kMaxRequestEntries); ++e) {
      w.Numbers(NumberLine().Int(t.TimeLayer[f][e]).Int(t.TimeKind[f][e]));
    }
  }

  const TransferRequests& a = c.transferRequests;
  w.Count(a.TransferFileCount, kMaxRequestFiles, "伝達関数の出力ファイル数");
  w.Numbers(NumberLine().Int(a.TransferFileCount));
  for (int f = 1; f <= Bounded(a.TransferFileCount, kMaxRequestFiles); ++f) {
    w.Count(a.TransferCount[f], kMaxRequestEntries, "伝達関数の出力数");
    w.Numbers(NumberLine().Int(a.TransferCount[f]).Int(a.TransferHeaderExtra));
    w.Text(a.TransferFileName[f]);
    for (int e = 1; e <= Bounded(a.TransferCount[f], kMaxRequestEntries); ++e) {
      w.Numbers(NumberLine().Int(a.TransferTarget[f][e]).Int(a.TransferBase[f][e]));
    }
  }

  const SpectrumRequests& s = c.spectrumRequests;
  w.Count(s.SpectrumFileCount, kMaxRequestFiles, "応答スペクトルの出力ファイル数");
  w.Numbers(NumberLine().Int(s.SpectrumFileCount));
  for (int f = 1; f <= Bounded(s.SpectrumFileCount, kMaxRequestFiles); ++f) {
    w.Count(s.SpectrumCount[f], kMaxRequestEntries, "応答スペクトルの出力数");
    // Checked inside the file loop because NDMP reaches the file only in these headers. A case
    // without spectrum files does not save it.
    w.Count(s.NDMP, kMaxSpectrumDampings, "応答スペクトルの減衰定数の数");
    w.Numbers(NumberLine().Int(s.SpectrumCount[f]).Int(s.NDMP));
    w.Text(s.SpectrumFileName[f]);
    for (int e = 1; e <= Bounded(s.SpectrumCount[f], kMaxRequestEntries); ++e) {
      w.Numbers(NumberLine().Int(s.SpectrumLayer[f][e]).Int(s.ITYP[f][e]));
      NumberLine dampings;
      for (int d = 1; d <= Bounded(s.NDMP, kMaxSpectrumDampings); ++d) {
        dampings.Real(s.SpectrumDamping[d][f][e]);
      }
      w.Numbers(dampings, true);
    }
  }

  const FourierRequests& r = c.fourierRequests;
  w.Count(r.FourierFileCount, kMaxRequestFiles, "フーリエスペクトルの出力ファイル数");
  w.Numbers(NumberLine().Int(r.FourierFileCount));
  for (int f = 1; f <= Bounded(r.FourierFileCount, kMaxRequestFiles); ++f) {
    w.Count(r.FourierEntryCount[f], kMaxRequestEntries, "フーリエスペクトルの出力数");
    w.Numbers(NumberLine().Int(r.FourierEntryCount[f]).Int(r.NBAND));
    w.Text(r.FourierFileName[f]);
    for (int e = 1; e <= Bounded(r.FourierEntryCount[f], kMaxRequestEntries); ++e) {
      w.Numbers(NumberLine().Int(r.FourierLayer[f][e]).Int(r.FourierKind[f][e]));
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Reading

void ReadScatterTail(PrintItemReader& r, ScatteringPattern& p) {
  p.COEFB = r.Single("COEFB");
  p.FLOW = r.Single("FLOW");
  p.FUNDR = r.Single("FUNDR");
  p.FUPER = r.Single("FUPER");
  p.HLOW = r.Single("HLOW");
  p.HUPER = r.Single("HUPER");
}

void ReadMaterials(PrintItemReader& r, MaterialTable& m) {
  // The loops below use the counts without clamping them, so they depend on Count never giving
  // more than the bound passed to it.
  m.NMAT = r.Count("材料数", kMaxMaterials);
  m.MaterialHeaderExtra = r.Int16("材料のヘッダ");
  // After a failure the loop ends early; the half-filled record is dropped by ParseCaseFile.
  for (int i = 1; i <= m.NMAT && !r.failed(); ++i) {
    m.MSCT[i] = r.Int16("MSCT");
    m.MTYP[i] = r.Int16("MTYP");
    // NTAB sizes the material's table whatever its type (an editor may switch the type later).
    m.NTAB[i] = r.Count("表入力のデータ数", kMaxTablePoints);
    m.GMAX[i] = r.Single("GMAX");
    m.VS[i] = r.Single("VS");
    m.CNAM[i] = r.TextLine("材料名");
    // Takes the values in the order of the option table, which WriteMaterials spells out field by
    // field.
    for (const MaterialOption& o : MaterialOptionFields()) (m.*o.stored)[i] = r.Single(o.name);
    ScatteringPattern& p = m.MaterialScatter[i];
    p.MHTP = r.Int16("MHTP");
    p.COEFA = r.Single("COEFA");
    ReadScatterTail(r, p);

    const MaterialTypeFields* own = FieldsOfMaterialType(m.MTYP[i]);
    if (own == nullptr) continue;
    for (const MaterialField& f : own->fields) (m.*f.stored)[i] = r.Single(f.name);
    if (own->pointTable) {
      for (int k = 1; k <= m.NTAB[i] && !r.failed(); ++k) {
        m.StrainTable[i][k] = r.Single("表入力のひずみ");
        m.GRatioTable[i][k] = r.Single("表入力のG/Go");
        m.DampingTable[i][k] = r.Single("表入力の減衰定数");
      }
    }
  }
}

void ReadProfile(PrintItemReader& r, SoilProfile& s) {
  s.NLAY = r.Count("層数", kMaxLayers);
  s.WLAY = r.Int16("地下水位の層");
  // The file holds only WLAY, so the view value is set from it.
  s.WLAYView = s.WLAY;
  // These values are replaced by the thickness in each layer's own line below, which wins if the
  // two differ. They still have to be read so that the reader reaches the layer lines.
  for (int i = 1; i <= s.NLAY; ++i) s.LayerThickness[i] = r.Single("層厚");
  // The writer leaves an empty thickness line for a profile without layers.
  if (s.NLAY <= 0) r.SkipEmptyLine();
  for (int i = 1; i <= s.NLAY && !r.failed(); ++i) {
    s.LayerMaterial[i] = r.Int16("材料番号");
    s.LayerThickness[i] = r.Single("層厚");
    s.LayerDepth[i] = r.Single("深さ");
    s.LayerG0[i] = r.Single("G0");
    s.LayerVs[i] = r.Single("Vs");
    s.LayerUnitWeight[i] = r.Single("単位体積重量");
    s.LayerField5[i] = r.Single("LayerField5");
    s.LayerDamping[i] = r.Single("減衰定数");
    s.LayerField7[i] = r.Single("LayerField7");
  }
}

void ReadMotionAndResponse(PrintItemReader& r, InputMotion& m, ResponseOptions& o) {
  m.WaveFolder = r.TextLine("波形ファイルのフォルダ");
  m.NACC = r.Int32("NACC");
  m.NT1 = r.Int32("NT1");
  m.DT = r.Single("DT");
  m.CUTFQ = r.Single("CUTFQ");
  m.NSKP = r.Int16("NSKP");
  m.LIPT = r.Int16("LIPT");
  m.LTYP = r.Int16("LTYP");
  // The input-wave window shows the target peak in gal (x 100); beyond this it would be an
  // infinity there, and the case could not be saved again.
  m.EQMAX = r.Single("EQMAX");
  // The largest float is about 3.4e38, so a target peak beyond about 3.4e36 in either direction is
  // refused. The failure is recorded before the next item is read, while itemLine() still belongs
  // to EQMAX.
  if (std::fabs(m.EQMAX) > std::numeric_limits<float>::max() / 100) {
    r.Fail(r.itemLine(), "EQMAXの値が範囲を超えています");
  }
  m.EQMULT = r.Single("EQMULT");
  m.EQNUM = r.TextLine("波形名");
  m.LDTTL = r.TextLine("波形ファイル名");
  m.FORMT = r.TextLine("読込みフォーマット");
  m.NSKP2 = r.Int16("NSKP2");
  m.LDTTL2 = r.TextLine("2成分目の波形ファイル名");
  m.FORMT2 = r.TextLine("2成分目の読込みフォーマット");
  o.IVELOT = r.Int16("IVELOT");
  o.ISCAT = r.Int16("ISCAT");
  o.IANATP = r.Int16("IANATP");
  o.ISHCON = r.Int16("ISHCON");
  o.NBND = r.Int16("NBND");
  o.LSTRS = r.Int16("LSTRS");
  o.DMPF = r.Single("DMPF");
  o.DYNFRQ = r.Single("DYNFRQ");
  o.GroundScatter.MHTP = r.Int16("MHTP");
  o.GroundScatter.COEFA = r.Single("COEFA");
  ReadScatterTail(r, o.GroundScatter);
}

// Mirrors WriteRequests block by block. A value repeated in each file's header has only one field
// to go to, so the last header read decides what the case keeps; with no files in a block, the
// value from before the read stays.
void ReadRequests(PrintItemReader& r, AnalysisCase& c) {
  TimeHistoryRequests& t = c.timeRequests;
  t.TimeFileCount = r.Count("時刻歴の出力ファイル数", kMaxRequestFiles);
  for (int f = 1; f <= t.TimeFileCount && !r.failed(); ++f) {
    t.TimeEntryCount[f] = r.Count("時刻歴の出力数", kMaxRequestEntries);
    t.TimeHeaderExtra = r.Int16("時刻歴のヘッダ");
    t.TimeFileName[f] = r.TextLine("時刻歴の出力ファイル名");
    for (int e = 1; e <= t.TimeEntryCount[f] && !r.failed(); ++e) {
      t.TimeLayer[f][e] = r.Int16("時刻歴の層番号");
      t.TimeKind[f][e] = r.Int16("時刻歴の種類");
    }
  }

  TransferRequests& a = c.transferRequests;
  a.TransferFileCount = r.Count("伝達関数の出力ファイル数", kMaxRequestFiles);
  for (int f = 1; f <= a.TransferFileCount && !r.failed(); ++f) {
    a.TransferCount[f] = r.Count("伝達関数の出力数", kMaxRequestEntries);
    a.TransferHeaderExtra = r.Int16("伝達関数のヘッダ");
    a.TransferFileName[f] = r.TextLine("伝達関数の出力ファイル名");
    for (int e = 1; e <= a.TransferCount[f] && !r.failed(); ++e) {
      a.TransferTarget[f][e] = r.Int16("伝達関数の層番号");
      a.TransferBase[f][e] = r.Int16("伝達関数の基準層番号");
    }
  }

  SpectrumRequests& s = c.spectrumRequests;
  s.SpectrumFileCount = r.Count("応答スペクトルの出力ファイル数", kMaxRequestFiles);
  for (int f = 1; f <= s.SpectrumFileCount && !r.failed(); ++f) {
    s.SpectrumCount[f] = r.Count("応答スペクトルの出力数", kMaxRequestEntries);
    // Has to be set before the entries of this file, since it tells how many dampings follow each
    // of them.
    s.NDMP = r.Count("応答スペクトルの減衰定数の数", kMaxSpectrumDampings);
    s.SpectrumFileName[f] = r.TextLine("応答スペクトルの出力ファイル名");
    for (int e = 1; e <= s.SpectrumCount[f] && !r.failed(); ++e) {
      s.SpectrumLayer[f][e] = r.Int16("応答スペクトルの層番号");
      s.ITYP[f][e] = r.Int16("応答スペクトルの種類");
      for (int d = 1; d <= s.NDMP && !r.failed(); ++d) {
        s.SpectrumDamping[d][f][e] = r.Single("応答スペクトルの減衰定数");
      }
    }
  }

  // NormalizeOpenedCase later sets the Fourier file count to 0, but the block must still be read
  // to get to the status item behind it.
  FourierRequests& o = c.fourierRequests;
  o.FourierFileCount = r.Count("フーリエスペクトルの出力ファイル数", kMaxRequestFiles);
  for (int f = 1; f <= o.FourierFileCount && !r.failed(); ++f) {
    o.FourierEntryCount[f] = r.Count("フーリエスペクトルの出力数", kMaxRequestEntries);
    o.NBAND = r.Int16("フーリエスペクトルのバンド幅");
    o.FourierFileName[f] = r.TextLine("フーリエスペクトルの出力ファイル名");
    for (int e = 1; e <= o.FourierEntryCount[f] && !r.failed(); ++e) {
      o.FourierLayer[f][e] = r.Int16("フーリエスペクトルの層番号");
      o.FourierKind[f][e] = r.Int16("フーリエスペクトルの種類");
    }
  }
}

// Clears the general values of one material but leaves its name, type, scattering pattern and
// point table alone. The layer fill in NormalizeOpenedCase uses some of these values, so it has to
// run first.
void ClearMaterialOptions(MaterialTable& m, int i) {
  m.MSCT[i] = 0;
  m.GMAX[i] = 0;
  m.VS[i] = 0;
  for (const MaterialOption& o : MaterialOptionFields()) (m.*o.stored)[i] = 0;
}

}  // namespace

// Builds the complete file content in memory without touching the disk. The sequence of calls is
// the file layout, and ParseCaseFile follows the same one. The path is used for messages and is
// passed on to EncodeTextLines.
bool EncodeCaseFile(const AnalysisCase& c,
                    const std::string& path,
                    std::string& bytes,
                    std::string& error) {
  CaseWriter w;
  const ControlData& k = c.control;
  w.Numbers(NumberLine().Int(k.NNUM).Int(k.ITER0).Int(k.IDMP).Int(k.IMULT));
  w.Numbers(NumberLine().Real(k.ACCG).Real(k.ERR0).Real(k.ALPHA).Real(k.WATROW));
  w.Text(k.MXFIL);
  w.Text(c.AnalysisTitle);
  WriteMaterials(w, c.materials);
  WriteProfile(w, c.profile);
  WriteMotionAndResponse(w, c.motion, c.response);
  WriteRequests(w, c);
  w.Text(StatusItemText(c.CaseStatus));
  // One check after the last line covers every part, because the writer keeps the first problem.
  // No bytes are encoded from lines that had one.
  if (!w.problem().empty()) {
    error = "「" + path + "」に書き込めませんでした（" + w.problem() + "）";
    return false;
  }
  return EncodeTextLines(path, w.lines(), bytes, error);
}

bool WriteCaseFile(const AnalysisCase& c, const std::string& path, std::string& error) {
  // The rename of the atomic write needs only the folder's permission: a file the user made
  // read-only is refused here, as an editor refuses it (also for root, by its mode).
  struct stat info {};
  // A path that does not exist yet, or is not a regular file, skips this test. Mode 0444 has none
  // of the three write bits and is refused at once; with mode 0644 the answer depends on access().
  if (::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
      ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(path.c_str(), W_OK) != 0)) {
    error = "「" + path + "」は読み取り専用のため保存できません";
    return false;
  }
  std::string bytes;
  // The file is touched only once encoding has succeeded, so a case that cannot be saved leaves
  // the earlier file as it was.
  return EncodeCaseFile(c, path, bytes, error) && WriteFileAtomically(path, bytes, error);
}

bool ReadCaseFile(const std::string& path, AnalysisCase& c, CaseFileError& error) {
  error = CaseFileError{path, 0, {}};
  std::string bytes;
  std::string message;
  if (!ReadFileBytes(path, bytes, message)) {
    error.message = message;
    return false;
  }
  return ParseCaseFile(bytes, path, c, error);
}

// Turns file content into a case in four steps: character conversion, the check of the first line,
// reading, and normalizing. Each failure returns before c is assigned, so the caller's case
// changes only on success.
bool ParseCaseFile(std::string_view bytes,
                   const std::string& path,
                   AnalysisCase& c,
                   CaseFileError& error) {
  // Set again here because this function can also be called directly, with an error record left
  // from an earlier use.
  error = CaseFileError{path, 0, {}};
  std::vector<std::string> lines = SplitLines(bytes);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Converting line by line lets the message name the line with the bad character.
    std::optional<std::string> text = Cp932ToUtf8(lines[i]);
    if (!text) {
      error.line = static_cast<int>(i + 1);
      error.message =
          CannotReadMessage(path, error.line, "Shift_JISの文字ではないデータがあります");
      return false;
    }
    lines[i] = std::move(*text);
  }

  if (!StartsLikeACaseFile(lines)) {
    error.line = 1;
    error.message = "「" + path + "」は解析データのファイルではありません（1行目）";
    return false;
  }

  // Read into a copy, so that fields the file does not hold keep their values and a failed
  // read leaves the caller's case as it was.
  auto fresh = std::make_unique<AnalysisCase>(c);
  PrintItemReader r(std::move(lines));
  ControlData& k = fresh->control;
  k.NNUM = r.Int16("NNUM");
  k.ITER0 = r.Int16("ITER0");
  k.IDMP = r.Int16("IDMP");
  k.IMULT = r.Int16("IMULT");
  k.ACCG = r.Single("ACCG");
  k.ERR0 = r.Single("ERR0");
  k.ALPHA = r.Single("ALPHA");
  k.WATROW = r.Single("WATROW");
  // The stored name is read only to move past it; the case gets the fixed name whatever the file
  // says.
  r.TextLine("MXFIL");
  k.MXFIL = "result.max";
  fresh->AnalysisTitle = r.TextLine("タイトル");
  ReadMaterials(r, fresh->materials);
  ReadProfile(r, fresh->profile);
  ReadMotionAndResponse(r, fresh->motion, fresh->response);
  ReadRequests(r, *fresh);
  std::string status = r.TextItem("設定状況");
  // A single check is enough for all reads above, since the reader remembers its failure and the
  // loops stop on it.
  if (r.failed()) {
    error.line = r.failedLine();
    error.message = CannotReadMessage(path, error.line, r.problem());
    return false;
  }
  fresh->CaseStatus = status;

  // This order matters: the layer fill takes unit weight, GMAX and Vs from the materials, and
  // ClearMaterialExtras sets those to 0.
  NormalizeOpenedCase(*fresh);
  ClearMaterialExtras(*fresh);
  c = std::move(*fresh);
  return true;
}

// Brings an opened case to the settings the program works with. Layers without a unit weight or Vs
// get them from their material first; then the material values used for that are cleared. A second
// run changes nothing, because the filled layers are positive and the materials hold 0.
void NormalizeOpenedCase(AnalysisCase& c) {
  ControlData& k = c.control;
  k.IDMP = 2;
  k.IMULT = 1;
  // Set before the layer loop, which uses this gravity and not the one from the file.
  k.ACCG = 9.80665f;
  k.WATROW = 1;

  MaterialTable& m = c.materials;
  SoilProfile& s = c.profile;
  const int nmat = Bounded(m.NMAT, kMaxMaterials);
  for (int i = 1; i <= Bounded(s.NLAY, kMaxLayers); ++i) {
    // A material number outside the table counts as no material, whose values are all 0.
    const int mat = s.LayerMaterial[i];
    // Checked before any table access, as the number comes from the file and may be 0, negative or
    // beyond nmat.
    const bool known = mat >= 1 && mat <= nmat;
    // A material's unit weight or Vs below 0 lies outside its range and fills as 0: the material
    // values are cleared below, so the case saved and opened again fills as this did.
    const float row = known ? std::max(m.ROW[mat], 0.0f) : 0.0f;
    const float gmax = known ? m.GMAX[mat] : 0.0f;
    const float vs = known ? std::max(m.VS[mat], 0.0f) : 0.0f;

    // Filled before Vs, because both root formulas divide by the layer's weight.
    if (s.LayerUnitWeight[i] <= 0) s.LayerUnitWeight[i] = row;
    if (s.LayerVs[i] <= 0) {
      // A root formula is used only where it is defined (a positive unit weight); otherwise the
      // next rule applies, and a Vs of 0 is left for the layer editor's checks to report.
      const double weight = s.LayerUnitWeight[i];
      const double accg = k.ACCG;
      float fill = vs;
      // The layer's own G0 goes before the material's GMAX, and the material's Vs is the last
      // choice. A G0 of 7200 with weight 1.8 gives sqrt(9.80665 * 7200 / 1.8), about 198 m/s.
      if (s.LayerG0[i] > 0 && weight > 0) {
        fill = static_cast<float>(std::sqrt(accg * s.LayerG0[i] / weight));
      } else if (gmax > 0 && weight > 0) {
        fill = static_cast<float>(std::sqrt(gmax / weight * accg));
      }
      // A result that is infinite as a float is dropped and the layer keeps the Vs it had.
      if (std::isfinite(fill)) s.LayerVs[i] = fill;
    }
    // Cleared for every layer, but only after Vs has been derived from it.
    s.LayerG0[i] = 0;
  }

  m.MaterialHeaderExtra = 2;
  // Must stay after the layer loop, which still needs these values.
  for (int i = 1; i <= nmat; ++i) ClearMaterialOptions(m, i);

  ResponseOptions& r = c.response;
  r.IVELOT = 0;
  r.ISCAT = 0;
  r.IANATP = 1;
  r.LSTRS = 1;
  // Only the count goes to 0; the names and entries stay in their arrays but are no longer reached
  // by loops over the count.
  c.fourierRequests.FourierFileCount = 0;
}

// Leaves only the four types named below. It clears the general values itself, so it also works on
// a case that has not been normalized, but any layer fill from those values has to come before it.
void ClearMaterialExtras(AnalysisCase& c) {
  MaterialTable& m = c.materials;
  for (int i = 1; i <= Bounded(m.NMAT, kMaxMaterials); ++i) {
    ClearMaterialOptions(m, i);
    const int type = m.MTYP[i];
    // A material of type 11, for example, becomes elastic with damping 0, while types 0, 10, 17
    // and 18 keep their type and their own values.
    if (type != MatElastic && type != MatTable && type != MatStdClay && type != MatStdSand) {
      // The file carried no damping for this type; a stale value must not become its damping.
      m.MTYP[i] = MatElastic;
      m.DMP[i] = 0;
    }
  }
}

}  // namespace grova
