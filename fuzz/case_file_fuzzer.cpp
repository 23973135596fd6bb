// The case file reader. Properties: a failed read leaves the case as it was; a case that reads
// can be written (what opens can be saved), and what is written reads back to the same case.
#include <memory>
#include <string>

#include "case/AnalysisCase.h"
#include "case/CaseFile.h"
#include "fuzz/FuzzSupport.h"

namespace {

using grova::AnalysisCase;
using grova::fuzz::EncodedCase;

const AnalysisCase& StartingCase() {
  static const std::unique_ptr<AnalysisCase> c = [] {
    auto fresh = std::make_unique<AnalysisCase>();
    grova::SetStartupDefaults(*fresh);
    grova::ResetCaseDefaults(*fresh);
    fresh->AnalysisTitle = "before the read";
    return fresh;
  }();
  return *c;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string before =
      EncodedCase(StartingCase(), "the starting case cannot be written");
  auto c = std::make_unique<AnalysisCase>(StartingCase());
  grova::CaseFileError error;
  if (!grova::ParseCaseFile(grova::fuzz::AsText(data, size), "fuzz.dat", *c, error)) {
    grova::fuzz::Check(!error.message.empty(), "a failed read gives no message");
    grova::fuzz::Check(EncodedCase(*c, "the case cannot be written after a failed read") == before,
                       "a failed read changed the case",
                       error.message);
    return 0;
  }
  const std::string written = EncodedCase(*c, "a case that opened cannot be saved");
  auto again = std::make_unique<AnalysisCase>(StartingCase());
  grova::fuzz::Check(grova::ParseCaseFile(written, "fuzz.dat", *again, error),
                     "a written case does not read back",
                     error.message);
  grova::fuzz::Check(EncodedCase(*again, "a case read back cannot be written") == written,
                     "a written case reads back to another case");
  return 0;
}
