// The hourglass mouse pointer as a guard: set while the guard lives, restored on every way out
// (return, early exit, exception).
#pragma once

namespace grova {

class HourglassGuard {
 public:
  HourglassGuard();
  ~HourglassGuard();
  HourglassGuard(const HourglassGuard&) = delete;
  HourglassGuard& operator=(const HourglassGuard&) = delete;
};

}  // namespace grova
