// The hand-over of a scattering-damping pattern between a window that edits one (the response
// options for the whole ground, the material editor for one material) and the pattern dialog.
//
// A window's pattern button hands its pattern over with its own caller id and the material the
// pattern belongs to (0 for the whole-ground pattern); the dialog edits the record's pattern
// and accepts it or not; the window, when it is next activated, takes the accepted pattern
// back. Only the window that handed the pattern over can take it, and it learns the material
// it was handed over for, so a pattern never lands on another window or another material.
#pragma once

#include <cstdint>
#include <optional>

#include "case/AnalysisCase.h"

namespace grova {

struct SanranCaller {
  std::uint64_t window = 0;   // from SanranExchange::NewCallerId
  std::int16_t material = 0;  // 0: the whole-ground pattern
};

struct SanranHandBack {
  std::int16_t material = 0;
  ScatteringPattern pattern;
};

class SanranExchange {
 public:
  // An id for a window that hands patterns over; never given out twice, so a window opened
  // later can never take what an earlier one handed over.
  std::uint64_t NewCallerId() { return ++lastCallerId_; }

  // The pattern button: a type of 0 becomes 1 in the caller's own pattern (the dialog offers
  // the types 1 to 4 only), the record takes a copy and remembers the caller; an acceptance
  // still waiting for any window is dropped.
  void HandOver(SanranCaller caller, ScatteringPattern& pattern);

  // What the dialog shows and edits.
  ScatteringPattern& pattern() { return pattern_; }
  const ScatteringPattern& pattern() const { return pattern_; }

  // The dialog's "Close": the pattern waits for the caller that handed it over.
  void Accept() { accepted_ = true; }
  bool accepted() const { return accepted_; }
  const SanranCaller& caller() const { return caller_; }

  // A window that closes lets go of what it handed over: an acceptance waiting for it is
  // dropped, and an open dialog then belongs to the next window that hands a pattern over.
  void Release(std::uint64_t window);
  // Whether the pattern belongs to a window that is still open.
  bool held() const { return caller_.window != 0; }

  // Called by a window when it is activated: the accepted pattern and its material when this
  // window handed it over (the acceptance is then used up); otherwise nothing.
  std::optional<SanranHandBack> TakeBack(std::uint64_t window);

 private:
  std::uint64_t lastCallerId_ = 0;
  SanranCaller caller_;
  ScatteringPattern pattern_;
  bool accepted_ = false;
};

}  // namespace grova
