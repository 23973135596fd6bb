/*
 * Keeps each history in a vector whose unused element 0 makes an allocated one non-empty, so
 * emptiness alone marks an absent history; the readers check kind and layer first and answer
 * absent ones with false, 0 or an empty vector.
 */
#include "run/Results.h"

namespace grova {
namespace {

bool InRange(WaveKind kind, int layer) {
  return WaveKindOfNumber(WaveKindNumber(kind)) && layer >= 1 && layer <= kMaxLayers;
}

const std::vector<float>& NoHistory() {
  // Static, because History hands out a reference that must outlive the call.
  static const std::vector<float> empty;
  return empty;
}

}  // namespace

bool WaveData::HasHistory(WaveKind kind, int layer) const {
  return InRange(kind, layer) && !values_[kind][layer].empty();
}

std::int32_t WaveData::StepCount(WaveKind kind, int layer) const {
  if (!HasHistory(kind, layer)) return 0;
  return static_cast<std::int32_t>(values_[kind][layer].size()) - 1;
}

float WaveData::Value(WaveKind kind, int layer, std::int32_t step) const {
  if (!InRange(kind, layer) || step < 1) return 0;
  const std::vector<float>& h = values_[kind][layer];
  if (static_cast<std::size_t>(step) >= h.size()) return 0;
  return h[static_cast<std::size_t>(step)];
}

const std::vector<float>& WaveData::History(WaveKind kind, int layer) const {
  if (!InRange(kind, layer)) return NoHistory();
  return values_[kind][layer];
}

std::vector<float>& WaveData::AllocateHistory(WaveKind kind, int layer, std::int32_t steps) {
  std::vector<float>& h = values_[kind][layer];
  // With steps 3 this gives four zeros, indices 0..3; a repeated call discards the earlier values.
  h.assign(static_cast<std::size_t>(steps) + 1, 0.0f);
  h.shrink_to_fit();
  return h;
}

}  // namespace grova
