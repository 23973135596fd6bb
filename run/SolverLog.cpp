#include "run/SolverLog.h"

#include <algorithm>
#include <string_view>

#include "case/NumberText.h"
#include "run/SolverText.h"
#include "solver/core/SummaryTexts.h"

namespace grova {
namespace {

bool StartsWith(std::string_view text, std::string_view head) {
  return text.substr(0, head.size()) == head;
}

// The count after "反復回数" in the summary line, 0 when there is none.
int IterationCount(std::string_view line) {
  constexpr std::string_view kCount = "反復回数";
  std::size_t at = line.find(kCount);
  if (at == std::string_view::npos) return 0;
  std::string_view rest = line.substr(at + kCount.size());
  std::size_t end = rest.find("回");
  // "反復回数12回" passes "12" on; without "回", end is npos and the whole rest is tried.
  std::optional<double> n = StrictNumberFromText(rest.substr(0, end));
  if (!n) return 0;
  std::optional<std::int32_t> whole = ToInt32(*n);
  return whole ? *whole : 0;
}

}  // namespace

std::optional<IterationOutcome> ReadIterationOutcome(const std::string& logPath) {
  LineReader in;
  if (!in.Open(logPath)) return std::nullopt;
  std::optional<IterationOutcome> outcome;
  std::string raw;
  while (in.ReadLine(raw)) {
    std::string line(TrimBlanks(SolverTextToUtf8(raw)));
    if (StartsWith(line, solver::kNotConvergedText)) {
      // No return here: a later summary line replaces an earlier one.
      outcome = IterationOutcome{true, IterationCount(line)};
    } else if (StartsWith(line, solver::kConvergedText)) {
      outcome = IterationOutcome{false, IterationCount(line)};
    }
  }
  return outcome;
}

std::string LargeStrainWarning(const std::string& logPath) {
  LineReader in;
  if (!in.Open(logPath)) return {};
  std::string raw;
  while (in.ReadLine(raw)) {
    std::string line(TrimBlanks(SolverTextToUtf8(raw)));
    if (!StartsWith(line, solver::kLargeStrainText)) continue;
    // The solver writes the line as plain text; a control character (a lone carriage return
    // of a damaged log, say) ends it, so the message shows one line and nothing after it.
    const auto control = std::find_if(line.begin(), line.end(), [](char c) {
      return static_cast<unsigned char>(c) < 0x20 || c == '\x7f';
    });
    line.erase(control, line.end());
    return std::string(TrimBlanks(line));
  }
  return {};
}

std::string NotConvergedWarning(int iterations) {
  return "繰り返し計算が収束しませんでした（" + std::to_string(iterations) + "回）";
}

}  // namespace grova
