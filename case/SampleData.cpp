/*
 * Holds the sample tables as constants inside functions: each is built on the first call, lives
 * until the program ends and is handed out by const reference, so callers copy what they want to
 * edit. The values are positional, so their order must follow the struct members, and the three
 * columns of a strain table belong together index by index.
 */
#include "case/SampleData.h"

namespace grova {
namespace {

// Strains shared by "Clay", "Sand-2" and "KokujiSand"; "Sand-1" differs in points 19 and 20.
constexpr std::array<float, kSampleTablePoints> kStrains = {
    1e-6f,   2e-6f,   3e-6f,  5e-6f,  1e-5f,  2e-5f,  3e-5f, 5e-5f, 0.0001f, 0.0002f,
    0.0003f, 0.0005f, 0.001f, 0.002f, 0.003f, 0.005f, 0.01f, 0.02f, 0.05f,   0.1f};
// Ends at 0.05 instead of 0.1, so the last two ratios and dampings of "Sand-1" belong to smaller
// strains than those of the other tables.
constexpr std::array<float, kSampleTablePoints> kStrainsSand1 = {
    1e-6f,   2e-6f,   3e-6f,  5e-6f,  1e-5f,  2e-5f,  3e-5f, 5e-5f, 0.0001f, 0.0002f,
    0.0003f, 0.0005f, 0.001f, 0.002f, 0.003f, 0.005f, 0.01f, 0.02f, 0.03f,   0.05f};

}  // namespace

// "Kiban" has an empty table, which the language fills with zeros, yet its point count is still
// 20: test hasTable, not points, before using a table.
const std::array<SampleMaterial, kSampleMaterialCount>& SampleMaterials() {
  static const std::array<SampleMaterial, kSampleMaterialCount> materials = {{
      {"Sand-1",
       10,
       20,
       0.0f,
       true,
       {kStrainsSand1,
        {1.0f,  1.0f,  0.998f, 0.996f, 0.985f, 0.975f, 0.965f, 0.935f, 0.9f,   0.815f,
         0.75f, 0.65f, 0.49f,  0.31f,  0.23f,  0.15f,  0.08f,  0.04f,  0.025f, 0.018f},
        {0.02f,  0.02f, 0.02f, 0.02f, 0.02f,  0.02f,  0.021f, 0.023f, 0.029f, 0.042f,
         0.053f, 0.07f, 0.1f,  0.13f, 0.149f, 0.168f, 0.185f, 0.195f, 0.198f, 0.2f}}},
      {"Clay",
       10,
       20,
       0.0f,
       true,
       {kStrains,
        {1.0f,  1.0f,  1.0f,  1.0f,   0.998f, 0.99f, 0.985f, 0.975f, 0.95f, 0.9f,
         0.86f, 0.79f, 0.65f, 0.475f, 0.375f, 0.27f, 0.15f,  0.085f, 0.06f, 0.04f},
        {0.019f, 0.02f,  0.02f, 0.02f,  0.02f,  0.02f,  0.02f,  0.02f,  0.02f,  0.02f,
         0.024f, 0.037f, 0.06f, 0.088f, 0.106f, 0.124f, 0.144f, 0.158f, 0.162f, 0.164f}}},
      {"Sand-2",
       10,
       20,
       0.0f,
       true,
       {kStrains,
        {1.0f,   1.0f,  1.0f,  1.0f,   0.992f, 0.983f, 0.975f, 0.955f, 0.925f, 0.858f,
         0.805f, 0.72f, 0.57f, 0.393f, 0.303f, 0.21f,  0.115f, 0.063f, 0.043f, 0.029f},
        {0.02f,  0.02f,  0.02f, 0.02f, 0.02f,  0.02f,  0.021f, 0.022f, 0.027f, 0.037f,
         0.046f, 0.062f, 0.09f, 0.12f, 0.138f, 0.157f, 0.175f, 0.186f, 0.189f, 0.191f}}},
      {"Kiban", 0, 20, 0.015f, false, {}},
  }};
  return materials;
}

// The ratio stays 1 up to the fifth strain, 1e-5, and first drops at 2e-5, to 0.979.
const SampleStrainTable& SampleCurve() {
  static const SampleStrainTable table = {
      kStrains,
      {1.0f,   1.0f,   1.0f,   1.0f,  1.0f,   0.979f, 0.962f, 0.922f, 0.823f, 0.678f,
       0.583f, 0.468f, 0.333f, 0.23f, 0.183f, 0.137f, 0.091f, 0.06f,  0.035f, 0.023f},
      {0.02f,  0.02f,  0.02f,  0.02f,  0.02f,  0.02f,  0.02f,  0.022f, 0.05f,  0.091f,
       0.118f, 0.151f, 0.189f, 0.218f, 0.231f, 0.244f, 0.257f, 0.266f, 0.273f, 0.277f}};
  return table;
}

// Each bottom depth above the base is the previous one plus the thickness, as in 2.0 + 1.1 = 3.1,
// so a changed thickness moves all depths below it. The dampings are 7.5 / Vs rounded to four
// decimals: 7.5 / 160 = 0.046875 gives 0.0469. A new Vs needs a new damping to keep this relation.
const std::array<SampleLayer, kSampleLayerCount>& SampleProfile() {
  static const std::array<SampleLayer, kSampleLayerCount> layers = {{
      {1.0f, 1.0f, 1.65f, 120.0f, 0.0625f, 1},
      {2.0f, 1.0f, 1.65f, 120.0f, 0.0625f, 1},
      {3.1f, 1.1f, 1.75f, 130.0f, 0.0577f, 1},
      {4.2f, 1.1f, 1.75f, 130.0f, 0.0577f, 1},
      {5.4f, 1.2f, 1.80f, 160.0f, 0.0469f, 1},
      {6.6f, 1.2f, 1.80f, 160.0f, 0.0469f, 1},
      {7.8f, 1.2f, 1.80f, 160.0f, 0.0469f, 1},
      {9.0f, 1.2f, 1.65f, 110.0f, 0.0682f, 2},
      {10.2f, 1.2f, 1.65f, 110.0f, 0.0682f, 2},
      {11.4f, 1.2f, 1.60f, 100.0f, 0.075f, 2},
      {12.6f, 1.2f, 1.60f, 100.0f, 0.075f, 2},
      {13.8f, 1.2f, 1.60f, 100.0f, 0.075f, 2},
      {15.0f, 1.2f, 1.60f, 100.0f, 0.075f, 2},
      {16.4f, 1.4f, 1.80f, 240.0f, 0.0313f, 3},
      {17.8f, 1.4f, 1.80f, 240.0f, 0.0313f, 3},
      {19.4f, 1.6f, 1.85f, 320.0f, 0.0234f, 3},
      {21.0f, 1.6f, 1.85f, 320.0f, 0.0234f, 3},
      {0.0f, 0.0f, 2.10f, 480.0f, 0.0156f, 4},
  }};
  return layers;
}

}  // namespace grova
