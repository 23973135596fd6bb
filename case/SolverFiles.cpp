#include "case/SolverFiles.h"

#include <array>
#include <string>

namespace grova {
namespace {

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& ch : out) {
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  }
  return out;
}

}  // namespace

bool IsAcceptableRequestFileName(std::string_view name) {
  using namespace solver_files;
  if (name.empty() || name == "." || name == "..") return false;
  for (char ch : name) {
    if (ch == '/' || ch == '\\' || ch == ':') return false;
    if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F) return false;
  }
  static constexpr std::array kReserved = {kSolverProgram,
                                           kDeck,
                                           kWave,
                                           kWave2,
                                           kMaxResult,
                                           kAllLayerHistory,
                                           kLog,
                                           kScratch1,
                                           kScratch2,
                                           kWorkCopy,
                                           kRedirectName,
                                           kMaxResponseCsv,
                                           kSampleWave,
                                           kApplicationProgram};
  const std::string lower = Lower(name);
  for (std::string_view reserved : kReserved) {
    if (lower == Lower(reserved)) return false;
  }
  const std::string suffix = Lower(kWorkCopySuffix);
  if (lower.size() >= suffix.size() &&
      lower.compare(lower.size() - suffix.size(), suffix.size(), suffix) == 0) {
    return false;
  }
  return true;
}

}  // namespace grova
