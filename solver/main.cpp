// The solver program "GROVA-L.exe": reads "data.dat" and "inp.wav" from the current folder
// and writes its outputs there. The application starts it with the text " > tmp" as
// arguments (no shell redirects it), so the arguments are ignored.
#include <cstdio>

#include "case/TextFile.h"
#include "solver/SolverProgram.h"

int main(int /*argc*/, char** /*argv*/) {
  // A file-size limit makes an output write fail with exit 2 and its message, not a signal.
  grova::IgnoreFileSizeSignal();
  grova::solver::SolverRunReport report;
  try {
    report = grova::solver::RunSolverInFolder(".");
  } catch (...) {
    // Even the failure's log could not be written (memory ran out again on the way).
    std::fputs("GROVA-L: 解析に必要なメモリを確保できません\n", stderr);
    return grova::solver::kExitInternalError;
  }
  if (report.exitCode != grova::solver::kExitSuccess) {
    std::fputs(("GROVA-L: " + report.message + "\n").c_str(), stderr);
  } else {
    if (!report.largeStrain.empty()) std::fputs((report.largeStrain + "\n").c_str(), stdout);
    std::fputs((report.summary.BriefReport() + "\n").c_str(), stdout);
  }
  return report.exitCode;
}
