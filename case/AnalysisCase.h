// The one analysis case the program holds: control values, title, materials, soil column,
// input motion, response options, output requests and the set-up status of the five steps.
//
// Widths follow the solver's cards: counts, codes, layer and material numbers are 16-bit,
// NACC and NT1 32-bit, reals single precision. Every list is numbered from 1: an array
// declared [0..N] holds the entries 1..N and index 0 is never used. Units are the solver's
// (m, s, Hz, m/s, m/s2, tf/m3, tf/m2); damping ratios are held in percent.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace grova {

inline constexpr int kMaxMaterials = 100;
inline constexpr int kMaxTablePoints = 100;
inline constexpr int kMaxLayers = 100;
inline constexpr int kMaxRequestFiles = 50;
inline constexpr int kMaxRequestEntries = 100;
inline constexpr int kMaxSpectrumDampings = 10;
inline constexpr int kMaxWavePoints = 40000;

// An array indexed 0..N (index 0 unused).
template <class T, std::size_t N>
using Numbered = std::array<T, N + 1>;
// A table indexed [0..N1][0..N2].
template <class T, std::size_t N1, std::size_t N2>
using NumberedTable = std::array<std::array<T, N2 + 1>, N1 + 1>;

// Material type codes (MTYP). The editor offers 0, 10, 17 and 18; the others are further
// models that the record, the case file and the deck carry.
enum MaterialType : std::int16_t {
  MatElastic = 0,
  MatHD = 1,
  MatHyperbolic = 2,
  MatRambergOsgood = 3,
  MatTable = 10,
  MatTableConfined = 11,
  MatPort = 12,
  MatYasudaYamaguchi = 13,
  MatPwriClay = 14,
  MatPwriSand = 16,
  MatStdClay = 17,
  MatStdSand = 18,
};

struct ControlData {
  std::int16_t NNUM = 0;   // strain points per strain-dependency curve
  std::int16_t ITER0 = 0;  // iterations of the equivalent-linear analysis; 0 = linear
  std::int16_t IDMP = 0;   // complex-modulus formula 1..3
  std::int16_t IMULT = 0;  // input directions 1..2
  float ACCG = 0;          // gravity, m/s2
  float ERR0 = 0;          // convergence tolerance, %
  float ALPHA = 0;         // effective strain / maximum strain
  float WATROW = 0;        // unit weight of water, tf/m3
  std::string MXFIL;       // solver's maximum-value file, always "result.max"
};

// One scattering-damping pattern (type 1..4 and seven constants).
struct ScatteringPattern {
  std::int16_t MHTP = 0;
  float COEFA = 0;
  float COEFB = 0;
  float FLOW = 0;
  float FUNDR = 0;
  float FUPER = 0;
  float HLOW = 0;
  float HUPER = 0;
};

struct MaterialTable {
  std::int16_t NMAT = 0;
  std::int16_t MaterialHeaderExtra = 0;
  Numbered<std::int16_t, kMaxMaterials> MTYP{};
  Numbered<std::int16_t, kMaxMaterials> NTAB{};
  Numbered<float, kMaxMaterials> GMAX{};
  Numbered<float, kMaxMaterials> VS{};
  Numbered<float, kMaxMaterials> ROW{};
  Numbered<float, kMaxMaterials> MALPHA{};
  Numbered<float, kMaxMaterials> HSCAT{};
  Numbered<float, kMaxMaterials> HVOGT{};
  Numbered<float, kMaxMaterials> HMIN{};
  Numbered<std::string, kMaxMaterials> CNAM{};
  Numbered<std::int16_t, kMaxMaterials> MSCT{};
  Numbered<ScatteringPattern, kMaxMaterials> MaterialScatter{};
  Numbered<float, kMaxMaterials> HDMPF{};
  Numbered<float, kMaxMaterials> SIGM0{};
  Numbered<float, kMaxMaterials> GMXPWR{};
  Numbered<float, kMaxMaterials> DMP{};  // elastic damping, %
  Numbered<float, kMaxMaterials> GammaRef{};
  Numbered<float, kMaxMaterials> HMaxEq{};
  Numbered<float, kMaxMaterials> HMinEq{};
  Numbered<float, kMaxMaterials> Cohesion{};
  Numbered<float, kMaxMaterials> FrictionAngle{};
  Numbered<float, kMaxMaterials> TfRO{};
  Numbered<float, kMaxMaterials> AlphaRO{};
  Numbered<float, kMaxMaterials> BetaRO{};
  NumberedTable<float, kMaxMaterials, kMaxTablePoints> StrainTable{};   // strain (ratio)
  NumberedTable<float, kMaxMaterials, kMaxTablePoints> GRatioTable{};   // G/G0
  NumberedTable<float, kMaxMaterials, kMaxTablePoints> DampingTable{};  // %
  Numbered<float, kMaxMaterials> Type11Value1{};
  Numbered<float, kMaxMaterials> CoefA{};
  Numbered<float, kMaxMaterials> CoefB{};
  Numbered<float, kMaxMaterials> ExpAM{};
  Numbered<float, kMaxMaterials> ExpAN{};
  Numbered<float, kMaxMaterials> PlasticityIndex{};
  Numbered<float, kMaxMaterials> K0{};
  Numbered<float, kMaxMaterials> PressureUnit{};
  Numbered<float, kMaxMaterials> D50{};
  Numbered<float, kMaxMaterials> HMinEq13{};
  Numbered<float, kMaxMaterials> HMaxEq13{};
};

// The layers from the surface down; layer NLAY is the base layer.
struct SoilProfile {
  std::int16_t NLAY = 0;
  std::int16_t WLAY = 0;                                 // water-table layer, 0 = none
  Numbered<std::int16_t, kMaxLayers> LayerBelowWater{};  // layer-editor display flag; not saved
  std::int16_t WLAYView = 0;
  Numbered<float, kMaxLayers> LayerDepth{};  // bottom depth, m
  Numbered<std::int16_t, kMaxLayers> LayerMaterial{};
  Numbered<float, kMaxLayers> LayerThickness{};   // m
  Numbered<float, kMaxLayers> LayerG0{};          // tf/m2
  Numbered<float, kMaxLayers> LayerVs{};          // m/s
  Numbered<float, kMaxLayers> LayerUnitWeight{};  // tf/m3
  Numbered<float, kMaxLayers> LayerField5{};
  Numbered<float, kMaxLayers> LayerDamping{};  // %
  Numbered<float, kMaxLayers> LayerField7{};   // %
  Numbered<float, kMaxLayers> LayerExtra{};    // not saved
};

struct InputMotion {
  std::int32_t NACC = 0;  // wave values, 1..40000
  std::int32_t NT1 = 0;   // points of the computation, a power of two
  float DT = 0;           // s
  float CUTFQ = 0;        // Hz
  std::int16_t NSKP = 0;  // header lines of the wave file
  std::int16_t LIPT = 0;  // input layer
  std::int16_t LTYP = 0;  // 1 E, 2 E+F, 3 2E, 4 F
  float EQMAX = 0;        // target maximum, m/s2 (entered in gal / 100)
  float EQMULT = 0;       // multiplier / 100 (gal x EQMULT = m/s2)
  std::string EQNUM;      // wave title
  std::string LDTTL;      // wave file name, without folder
  std::string FORMT;      // read format, such as "(8F10.2)"
  std::int16_t NSKP2 = 0;
  std::string LDTTL2;
  std::string FORMT2;
  std::string WaveFolder;  // folder of the wave file(s), ends in the separator
};

struct ResponseOptions {
  std::int16_t IVELOT = 0;  // 0 absolute, 1 relative maximum velocity
  std::int16_t ISCAT = 0;   // scattering damping 0..2
  std::int16_t LSTRS = 0;   // maximum stress: 0 from the history, 1 strain x G
  std::int16_t IANATP = 0;  // frequency dependence 1..5
  std::int16_t ISHCON = 0;  // two-direction strain rule 1..3
  float DMPF = 0;
  std::int16_t NBND = 0;
  float DYNFRQ = 0;  // Hz
  ScatteringPattern GroundScatter;
};

// Per-file arrays are [0..50]; per-entry arrays [file 0..50][entry 0..100].
struct TimeHistoryRequests {
  std::int16_t TimeFileCount = 0;
  Numbered<std::int16_t, kMaxRequestFiles> TimeEntryCount{};  // -k: all layers of kind k
  std::int16_t TimeHeaderExtra = 0;
  Numbered<std::string, kMaxRequestFiles> TimeFileName{};
  NumberedTable<std::int16_t, kMaxRequestFiles, kMaxRequestEntries> TimeLayer{};
  NumberedTable<std::int16_t, kMaxRequestFiles, kMaxRequestEntries> TimeKind{};
};

struct TransferRequests {
  std::int16_t TransferFileCount = 0;
  Numbered<std::int16_t, kMaxRequestFiles> TransferCount{};
  std::int16_t TransferHeaderExtra = 0;
  Numbered<std::string, kMaxRequestFiles> TransferFileName{};
  NumberedTable<std::int16_t, kMaxRequestFiles, kMaxRequestEntries> TransferTarget{};  // signed
  NumberedTable<std::int16_t, kMaxRequestFiles, kMaxRequestEntries> TransferBase{};    // signed
};

struct SpectrumRequests {
  std::int16_t SpectrumFileCount = 0;
  Numbered<std::int16_t, kMaxRequestFiles> SpectrumCount{};
  std::int16_t NDMP = 0;  // dampings per spectrum, 1..10
  Numbered<std::string, kMaxRequestFiles> SpectrumFileName{};
  NumberedTable<std::int16_t, kMaxRequestFiles, kMaxRequestEntries> SpectrumLayer{};  // signed
  NumberedTable<std::int16_t, kMaxRequestFiles, kMaxRequestEntries> ITYP{};
  // [damping 0..10][file 0..50][spectrum 0..100], in percent.
  std::array<NumberedTable<float, kMaxRequestFiles, kMaxRequestEntries>, kMaxSpectrumDampings + 1>
      SpectrumDamping{};
};

struct FourierRequests {
  std::int16_t FourierFileCount = 0;
  std::int16_t NBAND = 0;
  Numbered<std::int16_t, kMaxRequestFiles> FourierEntryCount{};
  Numbered<std::string, kMaxRequestFiles> FourierFileName{};
  NumberedTable<std::int16_t, kMaxRequestFiles, kMaxRequestEntries> FourierLayer{};
  NumberedTable<std::int16_t, kMaxRequestFiles, kMaxRequestEntries> FourierKind{};
};

// The layer lists of the frequency-property window: held beside the case while the program
// runs, in neither the case file nor the deck, and untouched by a new case.
struct FreqPropRequests {
  std::int16_t FreqPropFileCount = 0;
  Numbered<std::int16_t, kMaxRequestFiles> FreqPropEntryCount{};  // -1: every layer
  Numbered<std::string, kMaxRequestFiles> FreqPropFileName{};
  NumberedTable<std::int16_t, kMaxRequestFiles, kMaxRequestEntries> FreqPropLayer{};
};

struct AnalysisCase {
  ControlData control;
  std::string AnalysisTitle;  // at most 80 characters
  MaterialTable materials;
  SoilProfile profile;
  InputMotion motion;
  ResponseOptions response;
  TimeHistoryRequests timeRequests;
  TransferRequests transferRequests;
  SpectrumRequests spectrumRequests;
  FourierRequests fourierRequests;
  std::string CaseStatus;  // five characters "0"/"1", one per step
};

// Where the case lives; not saved. CaseFolder ends in "/" (a folder read from a file written
// on Windows keeps its own separator).
struct CasePaths {
  std::string CaseFolder;
  std::string CaseName;  // the case file's name without ".dat"
  std::string ResultFolder() const { return CaseFolder + CaseName + "/"; }
};

// Start-up defaults: everything 0 or empty, then the values the program starts with.
void SetStartupDefaults(AnalysisCase& c);

// New-case defaults ("新規解析データ"). Entries beyond the old counts keep what they held.
void ResetCaseDefaults(AnalysisCase& c);

}  // namespace grova
