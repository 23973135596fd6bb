// The scattering damping of a layer against frequency: one of four pattern shapes built from a
// falling part h = h0 f^a, a low level, a rise and a cap (theory.md, section 14). Values are
// damping ratios (0.05, not percent), frequencies in Hz.
#pragma once

namespace grova::solver {

struct ScatteringShape {
  int type = 0;        // 1 to 4; 0 (or any other) gives no damping
  double h0 = 0;       // h0 of the fall h = h0 f^a
  double a = 0;        // exponent of the fall
  double lowHz = 0;    // end of the low level, start of the rise (types 3, 4)
  double fallHz = 0;   // start of the fall (types 1, 3, 4; type 4: end of the rise)
  double upperHz = 0;  // beyond it the damping stays at its value there; 0 or less: none
  double low = 0;      // the low level (types 3, 4)
  double cap = 0;      // upper limit of the damping (types 2, 4)
};

// The scattering damping at frequency hz (> 0; the solver adds no term at 0 Hz), at least 0;
// a value that is not finite (a power beyond the doubles) is +infinity, which the cap of the
// added damping holds (DampingAt).
double ScatteringDampingAt(const ScatteringShape& shape, double hz);

}  // namespace grova::solver
