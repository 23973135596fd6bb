// The solver program "GROVA-L.exe": reads "data.dat" and "inp.wav" from the current folder
// and writes its outputs there. The application starts it with the text " > tmp" as
// arguments (no shell redirects it), so the arguments are ignored.
#include <cstdio>

#include "solver/SolverProgram.h"

int main(int /*argc*/, char** /*argv*/) {
  const grova::solver::SolverRunReport report = grova::solver::RunSolverInFolder(".");
  if (report.exitCode != grova::solver::kExitSuccess) {
    std::fputs(("GROVA-L: " + report.message + "\n").c_str(), stderr);
  } else {
    std::fputs((report.summary.BriefReport() + "\n").c_str(), stdout);
  }
  return report.exitCode;
}
