// Cases the case and deck tests start from: a fresh case with the new-case defaults, and the case
// the deck writer turns into the worked example deck (tests/case/golden/deck_worked_example.dat,
// the same lines as tests/deck/fixtures/worked_example.dat).
#pragma once

#include <cstdint>
#include <memory>

#include "case/AnalysisCase.h"

namespace grova::testing_support {

// A fresh case with the new-case defaults, on the heap (it is large).
inline std::unique_ptr<AnalysisCase> NewCase() {
  auto c = std::make_unique<AnalysisCase>();
  SetStartupDefaults(*c);
  ResetCaseDefaults(*c);
  return c;
}

inline std::unique_ptr<AnalysisCase> WorkedExampleCase() {
  auto c = NewCase();
  c->control.ITER0 = 20;
  c->AnalysisTitle = "Sample";
  MaterialTable& m = c->materials;
  m.NMAT = 2;
  m.MaterialHeaderExtra = 2;
  m.CNAM[1] = "Sand-1";
  m.MTYP[1] = MatTable;
  m.NTAB[1] = 3;
  const float strains[] = {1e-6f, 1e-4f, 1e-2f};
  const float ratios[] = {1, 0.8f, 0.2f};
  const float dampings[] = {1, 5, 20};
  for (int p = 1; p <= 3; ++p) {
    m.StrainTable[1][p] = strains[p - 1];
    m.GRatioTable[1][p] = ratios[p - 1];
    m.DampingTable[1][p] = dampings[p - 1];
  }
  m.CNAM[2] = "Kiban";
  m.MTYP[2] = MatElastic;
  m.DMP[2] = 2;
  m.HDMPF[1] = m.HDMPF[2] = 0;

  SoilProfile& s = c->profile;
  s.NLAY = 3;
  s.WLAY = 1;
  const std::int16_t materials[] = {1, 1, 2};
  const float thicknesses[] = {2.5f, 3, 0};
  const float shearVelocities[] = {120, 160, 480};
  const float unitWeights[] = {1.65f, 1.8f, 2.1f};
  for (int i = 1; i <= 3; ++i) {
    s.LayerMaterial[i] = materials[i - 1];
    s.LayerThickness[i] = thicknesses[i - 1];
    s.LayerVs[i] = shearVelocities[i - 1];
    s.LayerUnitWeight[i] = unitWeights[i - 1];
  }

  InputMotion& w = c->motion;
  w.NACC = 2688;
  w.NT1 = 4096;
  w.DT = 0.02f;
  w.CUTFQ = 20;
  w.NSKP = 2;
  w.LIPT = 3;
  w.LTYP = 3;
  w.EQMAX = 0;
  w.EQMULT = 0.01f;
  w.EQNUM = "Sample";
  w.FORMT = "(8F10.2)";

  TimeHistoryRequests& t = c->timeRequests;
  t.TimeFileCount = 1;
  t.TimeEntryCount[1] = 2;
  t.TimeFileName[1] = "time.out";
  t.TimeLayer[1][1] = 1;
  t.TimeKind[1][1] = 1;
  t.TimeLayer[1][2] = 3;
  t.TimeKind[1][2] = 1;

  TransferRequests& a = c->transferRequests;
  a.TransferFileCount = 1;
  a.TransferCount[1] = 1;
  a.TransferFileName[1] = "transf.out";
  a.TransferTarget[1][1] = 1;
  a.TransferBase[1][1] = -3;

  SpectrumRequests& r = c->spectrumRequests;
  r.SpectrumFileCount = 1;
  r.SpectrumCount[1] = 1;
  r.NDMP = 1;
  r.SpectrumFileName[1] = "resp.out";
  r.SpectrumLayer[1][1] = 1;
  r.ITYP[1][1] = 1;
  r.SpectrumDamping[1][1][1] = 5;
  return c;
}

}  // namespace grova::testing_support
