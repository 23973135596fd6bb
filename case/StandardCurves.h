// The built-in standard strain-dependency curves of material types 17 (clay) and 18 (sand):
// G/G0 and damping against shear strain. The material editor draws them and the solver
// analyses with them, so both read this one table.
#pragma once

#include <array>
#include <cstdint>

namespace grova {

inline constexpr int kStandardCurveRows = 41;

// One row: the strain (a ratio, not percent), then G/G0 and damping in percent for clay, then
// the same two for sand.
struct StandardCurveRow {
  float strain;
  float clayGRatio;
  float clayDamping;
  float sandGRatio;
  float sandDamping;
};

// Rows 1..41 held 0-based; strains rise from 1e-6 to 0.1.
extern const std::array<StandardCurveRow, kStandardCurveRows> kStandardCurveRowsTable;

// The table as the editor indexes it: row 1..41, column 1..5 (1 strain, 2 and 3 G/G0 and
// damping of clay, 4 and 5 those of sand). Indices outside these ranges give 0.
float StandardCurveTable(int row, int column);

// The G/G0 and damping columns of a standard type: 2t - 32 and 2t - 31 (clay 2 and 3, sand 4
// and 5). 0 for a type that is not 17 or 18.
int StandardGRatioColumn(std::int16_t materialType);
int StandardDampingColumn(std::int16_t materialType);

inline constexpr bool IsStandardCurveType(std::int16_t materialType) {
  return materialType == 17 || materialType == 18;
}

}  // namespace grova
