/*
 * Fills an AnalysisCase with default values in two ways. SetStartupDefaults replaces the whole
 * record with a zeroed one and sets a few fields on top, while ResetCaseDefaults works through an
 * existing record group by group. The second way clears lists only up to the counts the record
 * still holds, so each list has to be emptied before its count gets a new value. Both use
 * SetControlDefaults, so the control values come out the same.
 */
#include "case/AnalysisCase.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "case/MaterialFields.h"

namespace grova {
namespace {

// Clamps a count read from the record to the bound of the array it drives.
int Bound(int count, int limit) {
  // A negative count gives 0, so a loop from 1 does not run at all. 150 against a limit of 100
  // gives 100, still a valid index because the numbered arrays hold limit + 1 elements.
  return std::clamp(count, 0, limit);
}

void SetControlDefaults(ControlData& d) {
  d.NNUM = 20;
  d.ITER0 = 20;
  d.IDMP = 2;
  d.IMULT = 1;
  d.ACCG = 9.80665f;
  d.ERR0 = 5;
  d.ALPHA = 0.65f;
  d.WATROW = 1;
  d.MXFIL = "result.max";
}

void ClearMaterial(MaterialTable& m, int i) {
  m.MSCT[i] = 0;
  m.MTYP[i] = 0;
  m.GMAX[i] = 0;
  m.VS[i] = 0;
  m.CNAM[i].clear();
  // Option and type values are reached through member pointers, so a field not named in this
  // function is cleared only if the MaterialFields tables list it.
  for (const MaterialOption& o : MaterialOptionFields()) (m.*o.stored)[i] = 0;
  m.MaterialScatter[i] = ScatteringPattern{};
  for (const MaterialTypeFields& t : MaterialTypeDescriptions()) {
    for (const MaterialField& f : t.fields) (m.*f.stored)[i] = 0;
  }
  // Needs the old NTAB, which becomes 20 only afterwards. With an old count of 5, points 1 to 5
  // are zeroed and points 6 to 20 keep what they held.
  for (int p = 1; p <= Bound(m.NTAB[i], kMaxTablePoints); ++p) {
    m.StrainTable[i][p] = 0;
    m.GRatioTable[i][p] = 0;
    m.DampingTable[i][p] = 0;
  }
  m.NTAB[i] = 20;
}

void ResetLayers(SoilProfile& s) {
  s.WLAY = 1;
  s.WLAYView = 1;
  for (int i = 1; i <= Bound(s.NLAY, kMaxLayers); ++i) {
    s.LayerMaterial[i] = 0;
    s.LayerThickness[i] = 0;
    s.LayerDepth[i] = 0;
    s.LayerG0[i] = 0;
    s.LayerVs[i] = 0;
    s.LayerUnitWeight[i] = 0;
    s.LayerField5[i] = 0;
    s.LayerDamping[i] = 0;
    s.LayerField7[i] = 0;
  }
  s.NLAY = 2;
}

void ResetMotion(InputMotion& w) {
  w.WaveFolder.clear();
  w.NACC = 0;
  w.NT1 = 0;
  w.DT = 0.01f;
  w.CUTFQ = 0;
  w.NSKP = 0;
  w.LIPT = 0;
  w.LTYP = 3;
  w.EQMAX = 0;
  w.EQMULT = 0;
  w.EQNUM.clear();
  w.LDTTL.clear();
  w.FORMT.clear();
  w.NSKP2 = 0;
  w.LDTTL2.clear();
  w.FORMT2.clear();
}

void ResetResponse(ResponseOptions& r) {
  r.IVELOT = 0;
  r.ISCAT = 0;
  r.IANATP = 1;
  r.ISHCON = 0;
  r.NBND = 0;
  r.LSTRS = 1;
  r.DMPF = 0;
  r.DYNFRQ = 6;
  r.GroundScatter = ScatteringPattern{};
}

void ResetRequests(AnalysisCase& c) {
  TimeHistoryRequests& t = c.timeRequests;
  for (int f = 1; f <= Bound(t.TimeFileCount, kMaxRequestFiles); ++f) {
    t.TimeHeaderExtra = 0;
    t.TimeFileName[f].clear();
    for (int e = 1; e <= Bound(t.TimeEntryCount[f], kMaxRequestEntries); ++e) {
      t.TimeLayer[f][e] = 0;
      t.TimeKind[f][e] = 0;
    }
    t.TimeEntryCount[f] = 0;
  }
  t.TimeFileCount = 0;

  TransferRequests& a = c.transferRequests;
  a.TransferHeaderExtra = 0;
  for (int f = 1; f <= Bound(a.TransferFileCount, kMaxRequestFiles); ++f) {
    a.TransferFileName[f].clear();
    for (int e = 1; e <= Bound(a.TransferCount[f], kMaxRequestEntries); ++e) {
      a.TransferTarget[f][e] = 0;
      a.TransferBase[f][e] = 0;
    }
    a.TransferCount[f] = 0;
  }
  a.TransferFileCount = 0;

  SpectrumRequests& s = c.spectrumRequests;
  for (int f = 1; f <= Bound(s.SpectrumFileCount, kMaxRequestFiles); ++f) {
    s.SpectrumFileName[f].clear();
    for (int e = 1; e <= Bound(s.SpectrumCount[f], kMaxRequestEntries); ++e) {
      s.SpectrumLayer[f][e] = 0;
      s.ITYP[f][e] = 0;
      // The old NDMP bounds this loop, so it may change to 1 only after the last file is done.
      for (int d = 1; d <= Bound(s.NDMP, kMaxSpectrumDampings); ++d) s.SpectrumDamping[d][f][e] = 0;
    }
    s.SpectrumCount[f] = 0;
  }
  s.SpectrumFileCount = 0;
  s.NDMP = 1;

  FourierRequests& r = c.fourierRequests;
  r.NBAND = 0;
  for (int f = 1; f <= Bound(r.FourierFileCount, kMaxRequestFiles); ++f) {
    r.FourierFileName[f].clear();
    for (int e = 1; e <= Bound(r.FourierEntryCount[f], kMaxRequestEntries); ++e) {
      r.FourierLayer[f][e] = 0;
      r.FourierKind[f][e] = 0;
    }
    r.FourierEntryCount[f] = 0;
  }
  r.FourierFileCount = 0;
}

}  // namespace

void SetStartupDefaults(AnalysisCase& c) {
  // The record is large; the cleared copy lives on the heap, not on the stack.
  c = std::move(*std::make_unique<AnalysisCase>());
  c.CaseStatus = "00000";
  SetControlDefaults(c.control);
  // Fields not named here stay 0 or empty: NMAT and DT are 0 after start-up, whereas a new case
  // gets 1 and 0.01.
  c.profile.NLAY = 2;
  c.motion.LTYP = 3;
  c.response.LSTRS = 1;
  c.response.IANATP = 1;
  c.response.ISHCON = 1;
  c.response.DYNFRQ = 6;
}

void ResetCaseDefaults(AnalysisCase& c) {
  c.CaseStatus = "00000";
  SetControlDefaults(c.control);
  c.AnalysisTitle.clear();
  c.materials.MaterialHeaderExtra = 2;
  // With three materials, entries 1 to 3 are cleared before the count drops to 1.
  for (int i = 1; i <= Bound(c.materials.NMAT, kMaxMaterials); ++i) ClearMaterial(c.materials, i);
  c.materials.NMAT = 1;
  ResetLayers(c.profile);
  ResetMotion(c.motion);
  ResetResponse(c.response);
  ResetRequests(c);
}

}  // namespace grova
