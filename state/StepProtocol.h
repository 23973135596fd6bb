// What the windows of steps 1 to 5 call when their accept button has stored the working copy.
// The main window implements it; tests may implement it with a recorder.
#pragma once

#include <cstdint>

namespace grova {

class StepProtocol {
 public:
  virtual ~StepProtocol() = default;

  // Records that the window of `step` (1 analysis control, 2 materials, 3 layers, 4 input
  // wave, 5 output requests) was accepted. Call it after storing into the case. For step 1,
  // `earlierIter0` is the ITER0 the case had before the control window stored its values (the
  // new ITER0 is already in the case); the other steps ignore it.
  virtual void MarkStepDone(int step, std::int16_t earlierIter0 = 0) = 0;
};

}  // namespace grova
