// The wave-file reader with its read-format parser. The input's first three bytes choose the
// header lines and the count, its first line is the read format and the rest is the wave file.
// Properties: the column mask and its fields agree; a read gives at most the count asked for,
// only finite values, the peak of what it read, and a reason when it fails.
#include <cmath>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "wave/WaveFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace grova;
  if (size < 3) return 0;
  WaveReadRequest request;
  request.headerLines = data[0] % 8;
  request.count = 1 + ((data[1] << 8) | data[2]) % 4096;
  std::string_view text = fuzz::AsText(data + 3, size - 3);
  const std::size_t lineEnd = text.find('\n');
  request.format = std::string(text.substr(0, lineEnd));
  text = lineEnd == std::string_view::npos ? std::string_view{} : text.substr(lineEnd + 1);

  std::string mask, error;
  if (FormatToColumnMask(request.format, mask, error)) {
    fuzz::Check(mask.size() <= static_cast<std::size_t>(kMaxMaskColumns), "the mask is too wide");
    fuzz::Check(mask.find_first_not_of("012") == std::string::npos, "the mask holds another mark");
    std::vector<WaveField> fields;
    if (ColumnMaskFields(mask, fields, error)) {
      int end = 0;
      for (const WaveField& f : fields) {
        fuzz::Check(f.width >= 1 && f.firstColumn > end, "fields overlap or are empty", mask);
        fuzz::Check(mask[f.firstColumn - 1] == '2', "a field does not begin at a \"2\"", mask);
        end = f.firstColumn + f.width - 1;
        fuzz::Check(end <= static_cast<int>(mask.size()), "a field runs past the mask", mask);
      }
      fuzz::Check(!fields.empty() && fields.size() <= kMaxWaveFields, "field count out of range");
    }
  } else {
    fuzz::Check(!error.empty(), "a refused format gives no message");
  }

  request.path = fuzz::WriteScratchFile("wave.acc", text);
  WaveReadResult result;
  ReadWaveFile(request, result);
  fuzz::Check(result.requested == request.count, "the result forgets the count asked for");
  fuzz::Check(result.found() <= request.count, "more values than asked for");
  if (result.status == WaveReadStatus::Failed) {
    fuzz::Check(!result.message.empty(), "a failed read gives no reason");
    return 0;
  }
  fuzz::Check(result.found() >= 1, "a read without values did not fail");
  fuzz::Check((result.status == WaveReadStatus::Complete) == (result.found() == request.count),
              "the status does not match the values read");
  float peak = 0;
  for (float v : result.values) {
    fuzz::Check(std::isfinite(v), "a value read is not finite");
    peak = std::max(peak, std::fabs(v));
  }
  fuzz::Check(peak > 0 && peak == result.peak, "the peak is not the largest magnitude read");
  fuzz::Check(result.peakIndex >= 1 && result.peakIndex <= result.found() &&
                  std::fabs(result.values[result.peakIndex - 1]) == peak,
              "the peak's sample is not where the peak is");
  return 0;
}
