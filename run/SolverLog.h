// The solver's log "result.lst": how the equivalent-linear iteration ended.
#pragma once

#include <optional>
#include <string>

namespace grova {

struct IterationOutcome {
  bool notConverged = false;
  int iterations = 0;  // as the log's summary line gives it (0 when it names none)
};

// Reads the log's summary line. nullopt when the file is missing or has no summary line of a
// run that did not converge or converged.
std::optional<IterationOutcome> ReadIterationOutcome(const std::string& logPath);

// "繰り返し計算が収束しませんでした（N回）"
std::string NotConvergedWarning(int iterations);

// The log's line on layers whose largest strain exceeds what an equivalent-linear result holds
// for ("ひずみが等価線形解析の適用範囲を超えました（…）"), for the end message; empty when the
// log has none or is missing.
std::string LargeStrainWarning(const std::string& logPath);

}  // namespace grova
