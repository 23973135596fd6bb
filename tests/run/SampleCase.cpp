/*
 * Builds a ready-to-run case in memory, starting from the startup defaults and overwriting them
 * with the sample materials, profile, wave settings and output requests. The sample tables count
 * from 0 and hold damping as a fraction, whereas the case counts from 1 and holds percent, so the
 * copying loops shift each index and multiply by 100. The caller owns the result and may alter it
 * before the run, as the solver options test does.
 */
#include "tests/run/SampleCase.h"

#include "case/SampleData.h"

namespace grova::testing {

std::unique_ptr<AnalysisCase> SampleRunCase(const std::string& waveFolder) {
  auto c = std::make_unique<AnalysisCase>();
  SetStartupDefaults(*c);
  c->AnalysisTitle = "サンプル地盤 El Centro NS";

  MaterialTable& m = c->materials;
  m.NMAT = kSampleMaterialCount;
  m.MaterialHeaderExtra = 2;
  for (int i = 1; i <= kSampleMaterialCount; ++i) {
    const SampleMaterial& s = SampleMaterials()[static_cast<std::size_t>(i - 1)];
    m.CNAM[i] = std::string(s.name);
    m.MTYP[i] = s.type;
    m.NTAB[i] = s.points;
    // Fraction to percent: the 0.015 of "Kiban" becomes 1.5.
    m.DMP[i] = s.elasticDamping * 100;
    // Type, point count and elastic damping are already copied; without a table the curve arrays
    // keep their defaults.
    if (!s.hasTable) continue;
    for (int p = 1; p <= s.points; ++p) {
      m.StrainTable[i][p] = s.table.strain[static_cast<std::size_t>(p - 1)];
      m.GRatioTable[i][p] = s.table.gRatio[static_cast<std::size_t>(p - 1)];
      m.DampingTable[i][p] = s.table.damping[static_cast<std::size_t>(p - 1)] * 100;
    }
  }

  SoilProfile& p = c->profile;
  p.NLAY = kSampleLayerCount;
  p.WLAY = p.WLAYView = kSampleWaterTableLayer;
  for (int i = 1; i <= kSampleLayerCount; ++i) {
    const SampleLayer& s = SampleProfile()[static_cast<std::size_t>(i - 1)];
    p.LayerDepth[i] = s.bottomDepth;
    p.LayerThickness[i] = s.thickness;
    p.LayerUnitWeight[i] = s.unitWeight;
    p.LayerVs[i] = s.vs;
    p.LayerDamping[i] = s.damping * 100;
    p.LayerMaterial[i] = s.material;
    // The layer at the water table itself already counts as below water.
    p.LayerBelowWater[i] = i >= kSampleWaterTableLayer ? 1 : 0;
  }

  InputMotion& w = c->motion;
  w.NACC = 2688;
  w.NT1 = 4096;
  w.DT = 0.02f;
  w.CUTFQ = 20;
  w.NSKP = 2;
  // The base is the input layer, the highest number the checks before a run accept.
  w.LIPT = kSampleLayerCount;
  w.LTYP = 3;
  w.EQMAX = 0;
  w.EQMULT = 0.01f;  // gal to m/s2
  w.EQNUM = "El Centro NS";
  w.LDTTL = "ELCenNS.acc";
  w.FORMT = "(8F10.2)";
  w.WaveFolder = waveFolder;

  TimeHistoryRequests& t = c->timeRequests;
  t.TimeFileCount = 1;
  t.TimeFileName[1] = "time.out";
  t.TimeEntryCount[1] = 2;
  t.TimeLayer[1][1] = 1;
  t.TimeKind[1][1] = 1;  // acceleration E+F
  t.TimeLayer[1][2] = 5;
  t.TimeKind[1][2] = 3;  // shear strain

  TransferRequests& a = c->transferRequests;
  a.TransferFileCount = 1;
  a.TransferFileName[1] = "transf.out";
  a.TransferCount[1] = 1;
  a.TransferTarget[1][1] = 1;
  // Negative, but the checks compare the absolute value, so it passes as the base layer.
  a.TransferBase[1][1] = -kSampleLayerCount;

  SpectrumRequests& s = c->spectrumRequests;
  s.SpectrumFileCount = 1;
  s.SpectrumFileName[1] = "resp.out";
  s.SpectrumCount[1] = 1;
  s.NDMP = 1;
  s.SpectrumLayer[1][1] = 1;
  s.ITYP[1][1] = 1;
  s.SpectrumDamping[1][1][1] = 5;

  c->CaseStatus = "11111";
  return c;
}

}  // namespace grova::testing
