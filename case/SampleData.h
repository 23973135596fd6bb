// Built-in example data of the soil editors: four sample materials (three strain tables and an
// elastic base), one sample strain table, and an 18-layer sample profile. Damping values are
// fractions, as the editors' working copies hold them (the case holds them in percent).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace grova {

inline constexpr int kSampleTablePoints = 20;

struct SampleStrainTable {
  std::array<float, kSampleTablePoints> strain;   // ratio
  std::array<float, kSampleTablePoints> gRatio;   // G/G0
  std::array<float, kSampleTablePoints> damping;  // fraction
};

struct SampleMaterial {
  std::string_view name;  // CNAM
  std::int16_t type;      // MTYP: 10 table input, 0 elastic
  std::int16_t points;    // NTAB
  float elasticDamping;   // DMP as a fraction (elastic material only; 0 otherwise)
  bool hasTable;          // the table below applies (table materials)
  SampleStrainTable table;
};

inline constexpr int kSampleMaterialCount = 4;
// "Sand-1", "Clay", "Sand-2" (table input) and "Kiban" (elastic, damping 0.015).
const std::array<SampleMaterial, kSampleMaterialCount>& SampleMaterials();

// The single sample table "KokujiSand" (type code 1).
inline constexpr std::string_view kSampleCurveName = "KokujiSand";
inline constexpr std::int16_t kSampleCurveType = 1;
const SampleStrainTable& SampleCurve();

struct SampleLayer {
  float bottomDepth;  // m
  float thickness;    // m
  float unitWeight;   // g/cm3 (= tf/m3)
  float vs;           // m/s
  float damping;      // initial damping, fraction
  std::int16_t material;
};

inline constexpr int kSampleLayerCount = 18;
inline constexpr std::int16_t kSampleWaterTableLayer = 3;
// Layers 1..18 at indices 0..17. The base layer (18) carries unit weight, Vs, damping and
// material only: its depth and thickness are 0 here and the editor keeps its own.
const std::array<SampleLayer, kSampleLayerCount>& SampleProfile();

}  // namespace grova
