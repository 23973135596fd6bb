#include "solver/core/ScatteringDamping.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace grova::solver {
namespace {

// h0 f^a; 0 at a frequency of 0 or less (f^a has no finite value there for a < 0) and for
// h0 = 0 whatever the power.
double Fall(const ScatteringShape& s, double hz) {
  if (!(hz > 0) || s.h0 == 0) return 0;
  return s.h0 * std::pow(hz, s.a);
}

// From `from` at fromHz to `to` at toHz, straight in log f (the sketches' frequency axis). No
// rise without a positive lower corner below the upper one: `from` holds up to toHz.
double Rise(double hz, double fromHz, double from, double toHz, double to) {
  if (!(fromHz > 0) || !(toHz > fromHz) || !(hz > fromHz)) return from;
  if (hz >= toHz) return to;
  const double t = std::log(hz / fromHz) / std::log(toHz / fromHz);
  return from + t * (to - from);
}

}  // namespace

double ScatteringDampingAt(const ScatteringShape& s, double hz) {
  // Beyond the upper corner the damping keeps its value there; an upper corner of 0 or less is
  // none (theory.md, eq. 14.1).
  const double f = s.upperHz > 0 ? std::min(hz, static_cast<double>(s.upperHz)) : hz;
  double h = 0;
  switch (s.type) {
    case 1:
      h = Fall(s, std::max(f, s.fallHz));
      break;
    case 2:
      h = f > 0 ? std::min(s.cap, Fall(s, f)) : s.cap;
      break;
    case 3:
      if (f <= s.lowHz) {
        h = s.low;
      } else if (f < s.fallHz) {
        h = Rise(f, s.lowHz, s.low, s.fallHz, Fall(s, s.fallHz));
      } else {
        h = Fall(s, f);
      }
      break;
    case 4:
      if (f <= s.lowHz) {
        h = s.low;
      } else if (f < s.fallHz) {
        h = Rise(f, s.lowHz, s.low, s.fallHz, s.cap);
      } else {
        h = std::min(s.cap, Fall(s, f));
      }
      break;
    default:
      return 0;
  }
  // A power beyond the doubles lies above every damping: the cap of eq. 11.1 holds it.
  if (!std::isfinite(h)) return std::numeric_limits<double>::infinity();
  return std::max(0.0, h);
}

}  // namespace grova::solver
