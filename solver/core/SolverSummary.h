// How a run of the engine ended, with its iteration log. The texts are the ones the program
// writes to "result.lst"; the application recognises a run that did not converge by the line
// that begins with kNotConvergedText.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "solver/core/SummaryTexts.h"

namespace grova::solver {

enum class Termination {
  kLinear,        // ITER0 = 0: one pass with the initial properties
  kConverged,     // every layer's G and h changed less than the tolerance
  kNotConverged,  // the iteration count ran out; the results are those of the last iteration
  kFailed,        // no results; `failure` says why
};

// "ひずみが等価線形解析の適用範囲を超えました（3, 4層目，最大ひずみ 9.12 %，目安 1.00 %）" for
// the layers (from 1) whose largest strain exceeds kLargeStrain, the largest of them given;
// empty when there is none.
std::string LargeStrainReport(const std::vector<double>& maxStrains);

// One iteration: the properties it used per soil layer (layers 1..NLAY-1) and what it found.
struct IterationRecord {
  int iteration = 0;                    // from 1
  std::vector<double> gRatio;           // G/G0 used
  std::vector<double> damping;          // h used, ratio
  std::vector<double> maxStrain;        // largest |strain| at mid-depth, ratio
  std::vector<double> effectiveStrain;  // strain ratio x max strain
  double changePercent = 0;             // largest change of G or h for the next iteration
};

struct SolverSummary {
  Termination termination = Termination::kFailed;
  int iterations = 0;            // passes made
  double lastChangePercent = 0;  // of the last iteration (0 in a linear run)
  double tolerancePercent = 0;
  std::string failure;  // kFailed only
  std::vector<IterationRecord> log;

  // One line, in one of these fixed forms (numbers as written, change with two decimals):
  //   "収束しました（反復回数 5 回，最終変化率 0.84 %）"
  //   "収束しませんでした（反復回数 20 回，最終変化率 7.12 %，判定値 5.00 %）"
  //   "線形解析を行いました"
  //   "解析を中止しました：<failure>"
  std::string BriefReport() const;
  // The iteration table (strain in percent, G/G0, h in percent per layer and iteration), then
  // the brief line.
  std::vector<std::string> FullReport() const;
};

}  // namespace grova::solver
