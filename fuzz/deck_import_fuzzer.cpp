// The solver deck import. Properties: a failed import leaves the case as it was and says why;
// an imported case can be saved (what imports can be saved), the saved file opens, and what
// opens is the same case (saved again, it gives the same file).
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "case/AnalysisCase.h"
#include "case/CaseFile.h"
#include "case/SolverDeckImport.h"
#include "case/TextFile.h"
#include "fuzz/FuzzSupport.h"

namespace {

using grova::AnalysisCase;
using grova::fuzz::EncodedCase;

// A case with values in every part a deck may leave alone, and a status the import must keep.
const AnalysisCase& StartingCase() {
  static const std::unique_ptr<AnalysisCase> c = [] {
    auto fresh = std::make_unique<AnalysisCase>();
    grova::SetStartupDefaults(*fresh);
    grova::ResetCaseDefaults(*fresh);
    fresh->AnalysisTitle = "before the import";
    fresh->CaseStatus = "11010";
    fresh->timeRequests.TimeFileCount = 1;
    fresh->timeRequests.TimeEntryCount[1] = -1;
    fresh->timeRequests.TimeFileName[1] = "before.out";
    return fresh;
  }();
  return *c;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string before =
      EncodedCase(StartingCase(), "the starting case cannot be written");
  std::vector<std::string> lines = grova::SplitLines(grova::fuzz::AsText(data, size));
  for (std::string& line : lines) {
    std::optional<std::string> text = grova::Cp932ToUtf8(line);
    if (!text) return 0;  // the file reader refuses it before the import sees a line
    line = std::move(*text);
  }
  auto c = std::make_unique<AnalysisCase>(StartingCase());
  grova::SolverDeckError error;
  if (!grova::ImportSolverDeckLines(lines, "fuzz.dat", *c, error)) {
    grova::fuzz::Check(!error.message.empty(), "a failed import gives no message");
    grova::fuzz::Check(
        EncodedCase(*c, "the case cannot be written after a failed import") == before,
        "a failed import changed the case",
        error.message);
    return 0;
  }
  grova::fuzz::Check(c->CaseStatus == "11010", "the import changed the step status");
  const std::string written = EncodedCase(*c, "an imported case cannot be saved");
  auto opened = std::make_unique<AnalysisCase>(StartingCase());
  grova::CaseFileError openError;
  grova::fuzz::Check(grova::ParseCaseFile(written, "fuzz.dat", *opened, openError),
                     "an imported case, saved, does not open",
                     openError.message);
  grova::fuzz::Check(
      EncodedCase(*opened, "an imported case, saved and opened, cannot be saved") == written,
      "an imported case, saved and opened, is another case");
  return 0;
}
