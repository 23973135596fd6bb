/*
 * Serves the built-in strain curves as a constant table and translates a material type into the
 * columns that belong to it. A caller passes the type to one of the two column functions and then
 * the result, with a row, to StandardCurveTable. A type without a standard curve gives column 0,
 * which the lookup answers with 0, so the chain needs no check in between.
 */
#include "case/StandardCurves.h"

namespace grova {

// In both materials G/G0 falls from row to row and damping never falls. No value is 0, so a 0 from
// StandardCurveTable always means an index outside the table. Listing fewer rows than
// kStandardCurveRows would still compile and leave rows of zeros at the end.
const std::array<StandardCurveRow, kStandardCurveRows> kStandardCurveRowsTable = {{
    {1e-6f, 1.0f, 2.0f, 1.0f, 2.0f},        {2e-6f, 0.999f, 2.0f, 0.998f, 2.0f},
    {3e-6f, 0.998f, 2.0f, 0.997f, 2.0f},    {5e-6f, 0.997f, 2.0f, 0.995f, 2.0f},
    {1e-5f, 0.994f, 2.0f, 0.99f, 2.0f},     {2e-5f, 0.989f, 2.0f, 0.98f, 2.0f},
    {3e-5f, 0.984f, 2.0f, 0.971f, 2.0f},    {4e-5f, 0.978f, 2.0f, 0.962f, 2.0f},
    {5e-5f, 0.973f, 2.0f, 0.952f, 2.0f},    {6e-5f, 0.968f, 2.0f, 0.943f, 2.0f},
    {7e-5f, 0.963f, 2.0f, 0.935f, 2.0f},    {8e-5f, 0.957f, 2.0f, 0.926f, 2.0f},
    {9e-5f, 0.952f, 2.0f, 0.917f, 2.0f},    {0.0001f, 0.947f, 2.0f, 0.909f, 2.0f},
    {0.0002f, 0.9f, 2.0f, 0.833f, 3.5f},    {0.0003f, 0.857f, 2.4f, 0.769f, 4.8f},
    {0.0004f, 0.818f, 3.1f, 0.714f, 6.0f},  {0.0005f, 0.783f, 3.7f, 0.667f, 7.0f},
    {0.0006f, 0.75f, 4.3f, 0.625f, 7.9f},   {0.0007f, 0.72f, 4.8f, 0.588f, 8.6f},
    {0.0008f, 0.692f, 5.2f, 0.556f, 9.3f},  {0.0009f, 0.667f, 5.7f, 0.526f, 9.9f},
    {0.001f, 0.643f, 6.1f, 0.5f, 10.4f},    {0.002f, 0.474f, 8.9f, 0.333f, 14.0f},
    {0.003f, 0.375f, 10.6f, 0.25f, 15.8f},  {0.004f, 0.31f, 11.7f, 0.2f, 16.8f},
    {0.005f, 0.265f, 12.5f, 0.167f, 17.5f}, {0.006f, 0.231f, 13.1f, 0.143f, 18.0f},
    {0.007f, 0.205f, 13.5f, 0.125f, 18.4f}, {0.008f, 0.184f, 13.9f, 0.111f, 18.7f},
    {0.009f, 0.167f, 14.2f, 0.1f, 18.9f},   {0.01f, 0.153f, 14.4f, 0.091f, 19.1f},
    {0.02f, 0.083f, 15.6f, 0.048f, 20.0f},  {0.03f, 0.057f, 16.0f, 0.032f, 20.3f},
    {0.04f, 0.043f, 16.4f, 0.024f, 20.6f},  {0.05f, 0.035f, 16.5f, 0.02f, 20.7f},
    {0.06f, 0.029f, 16.6f, 0.016f, 20.7f},  {0.07f, 0.025f, 16.6f, 0.014f, 20.7f},
    {0.08f, 0.022f, 16.7f, 0.012f, 20.8f},  {0.09f, 0.02f, 16.7f, 0.011f, 20.8f},
    {0.1f, 0.018f, 17.0f, 0.01f, 21.0f},
}};

float StandardCurveTable(int row, int column) {
  if (row < 1 || row > kStandardCurveRows) return 0;
  // Rows count from 1 outside and from 0 here: row 15 is element 14, the strain 0.0002, and its
  // column 5 is 3.5.
  const StandardCurveRow& r = kStandardCurveRowsTable[static_cast<std::size_t>(row - 1)];
  switch (column) {
    case 1:
      return r.strain;
    case 2:
      return r.clayGRatio;
    case 3:
      return r.clayDamping;
    case 4:
      return r.sandGRatio;
    case 5:
      return r.sandDamping;
    default:
      return 0;
  }
}

int StandardGRatioColumn(std::int16_t materialType) {
  return IsStandardCurveType(materialType) ? 2 * materialType - 32 : 0;
}

int StandardDampingColumn(std::int16_t materialType) {
  return IsStandardCurveType(materialType) ? 2 * materialType - 31 : 0;
}

}  // namespace grova
