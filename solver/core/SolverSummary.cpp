/*
 * Turns the record of a solver run into text: a one-line summary chosen by how the run ended, a
 * warning that names over-strained layers, and the iteration table. The table closes with the same
 * summary line that the brief form gives, so the two cannot differ. Strains and damping stay
 * ratios in the data and become percentages only while being written; the change figures are
 * percentages already.
 */
#include "solver/core/SolverSummary.h"

#include <algorithm>

#include "solver/core/FastNumberText.h"

namespace grova::solver {

std::string SolverSummary::BriefReport() const {
  std::string line;
  switch (termination) {
    case Termination::kLinear:
      return std::string(kLinearText);
    case Termination::kFailed:
      return std::string(kFailedText) + "：" + failure;
    case Termination::kConverged:
      line = std::string(kConvergedText) + "（反復回数 " + std::to_string(iterations) +
             " 回，最終変化率 ";
      AppendFixed(line, lastChangePercent, 2);
      line += " %）";
      return line;
    case Termination::kNotConverged:
      line = std::string(kNotConvergedText) + "（反復回数 " + std::to_string(iterations) +
             " 回，最終変化率 ";
      AppendFixed(line, lastChangePercent, 2);
      line += " %，判定値 ";
      AppendFixed(line, tolerancePercent, 2);
      line += " %）";
      return line;
  }
  return line;
}

std::string LargeStrainReport(const std::vector<double>& maxStrains) {
  std::string layers;
  double largest = 0;
  for (std::size_t i = 0; i < maxStrains.size(); ++i) {
    // The negated comparison also skips a NaN, and a strain exactly at the limit is not reported.
    // Strains 0.005, 0.02 and 0.03 give the list "2, 3" and a largest value of 3.00 %.
    if (!(maxStrains[i] > kLargeStrain)) continue;
    if (!layers.empty()) layers += ", ";
    layers += std::to_string(i + 1);
    largest = std::max(largest, maxStrains[i]);
  }
  if (layers.empty()) return {};
  std::string line = std::string(kLargeStrainText) + "（" + layers + "層目，最大ひずみ ";
  AppendFixed(line, largest * 100, 2);
  line += " %，目安 ";
  AppendFixed(line, kLargeStrain * 100, 2);
  line += " %）";
  return line;
}

std::vector<std::string> SolverSummary::FullReport() const {
  std::vector<std::string> lines;
  for (const IterationRecord& record : log) {
    lines.push_back("ITERATION " + std::to_string(record.iteration) + "   CHANGE(%) " + [&] {
      std::string s;
      AppendFixed(s, record.changePercent, 3);
      return s;
    }());
    lines.push_back("  LAYER   MAX STRAIN(%)   EFF.STRAIN(%)    G/G0      H(%)");
    // gRatio sets the number of rows; the other three vectors are indexed without a check, so they
    // must be at least as long.
    for (std::size_t i = 0; i < record.gRatio.size(); ++i) {
      std::string line;
      AppendInteger(line, static_cast<std::int64_t>(i + 1), 7);
      line += "   ";
      AppendScientific(line, record.maxStrain[i] * 100, 4, 13);
      line += "   ";
      AppendScientific(line, record.effectiveStrain[i] * 100, 4, 13);
      AppendFixed(line, record.gRatio[i], 4, 10);
      AppendFixed(line, record.damping[i] * 100, 3, 10);
      lines.push_back(std::move(line));
    }
  }
  lines.push_back(BriefReport());
  return lines;
}

}  // namespace grova::solver
