// What every harness of fuzz/ shares: a scratch folder of its own for the files a reader wants
// by path, and a property check that stops the run (libFuzzer then keeps the input).
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "case/AnalysisCase.h"

namespace grova::fuzz {

// The process's scratch folder (made on first use under $TMPDIR or /tmp, removed at exit),
// ending in "/".
const std::string& ScratchFolder();

// Writes `bytes` as the scratch file `name` (replacing it) and returns its path. Plain writes,
// no flush to the disk: these files live for one input.
std::string WriteScratchFile(std::string_view name, std::string_view bytes);

// The input as text.
inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// Prints `what` (and `detail`) and aborts when `holds` is false: a broken property is a finding
// like a crash.
void Check(bool holds, const char* what, std::string_view detail = {});

// Whether every number of `values` (an array, or an array of arrays) is finite.
template <typename Array>
bool AllFinite(const Array& values) {
  for (const auto& v : values) {
    if constexpr (std::is_floating_point_v<std::decay_t<decltype(v)>>) {
      if (!std::isfinite(v)) return false;
    } else if (!AllFinite(v)) {
      return false;
    }
  }
  return true;
}

// Whether a written table holds a number that is not finite ("nan", "inf" in any case).
bool HoldsNonFiniteText(std::string_view text);

// Whether `text` is well-formed UTF-8 (what a message box is given).
bool IsUtf8Text(std::string_view text);

// The case file text of `c`, checked to be writable (`what` names the case when it is not).
std::string EncodedCase(const AnalysisCase& c, const char* what);

}  // namespace grova::fuzz
