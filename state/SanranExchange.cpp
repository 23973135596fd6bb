/*
 * Holds one caller, one pattern copy and one acceptance flag, so each new hand-over replaces the
 * previous one.
 */
#include "state/SanranExchange.h"

namespace grova {

void SanranExchange::HandOver(SanranCaller caller, ScatteringPattern& pattern) {
  if (pattern.MHTP == 0) pattern.MHTP = 1;
  caller_ = caller;
  pattern_ = pattern;
  accepted_ = false;
}

void SanranExchange::Release(std::uint64_t window) {
  if (window == 0 || window != caller_.window) return;
  caller_ = {};
  accepted_ = false;
}

std::optional<SanranHandBack> SanranExchange::TakeBack(std::uint64_t window) {
  // After a Release the stored id is 0, so 0 must not match.
  if (!accepted_ || window == 0 || window != caller_.window) return std::nullopt;
  accepted_ = false;
  return SanranHandBack{caller_.material, pattern_};
}

}  // namespace grova
