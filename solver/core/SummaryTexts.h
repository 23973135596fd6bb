// The fixed texts of the summary line in "result.lst" and the large-strain limit, shared by the
// solver, which writes them, and the run, which reads the log back (run/SolverLog). A target of
// their own, so the run sees these constants without the solver's numerical core.
#pragma once

#include <string_view>

namespace grova::solver {

// The fixed beginnings of the summary line (see BriefReport).
inline constexpr std::string_view kConvergedText = "収束しました";
inline constexpr std::string_view kNotConvergedText = "収束しませんでした";
inline constexpr std::string_view kLinearText = "線形解析を行いました";
inline constexpr std::string_view kFailedText = "解析を中止しました";
// The beginning of the line that names the layers whose largest strain exceeds kLargeStrain.
inline constexpr std::string_view kLargeStrainText = "ひずみが等価線形解析の適用範囲を超えました";

// The largest strain (a ratio, 1 %) up to which an equivalent-linear result is taken to mean
// something (theory.md, section 5).
inline constexpr double kLargeStrain = 0.01;

}  // namespace grova::solver
