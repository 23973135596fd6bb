/*
 * Backs the harnesses with file output, text checks and case encoding, all reporting failure
 * through one abort path. The scratch folder comes into being on the first file write or direct
 * request, and later calls share it until exit.
 */
#include "fuzz/FuzzSupport.h"

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "case/CaseFile.h"

namespace grova::fuzz {
namespace {

std::string MakeScratchFolder() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/grova-fuzz-XXXXXX";
  // mkdtemp replaces the X's in place, so from here on pattern holds the real folder name.
  if (mkdtemp(pattern.data()) == nullptr) {
    std::perror("grova fuzz: scratch folder");
    std::abort();
  }
  // atexit takes a plain function pointer, so the lambda cannot capture the path. Being
  // constructed before the handler is registered, this static is still alive when the handler
  // runs.
  static std::string removed;
  removed = pattern;
  std::atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(removed, ec);
  });
  return pattern + "/";
}

}  // namespace

const std::string& ScratchFolder() {
  static const std::string folder = MakeScratchFolder();
  return folder;
}

std::string WriteScratchFile(std::string_view name, std::string_view bytes) {
  const std::string path = ScratchFolder() + std::string(name);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so a late write error also shows in the stream state tested next.
  out.close();
  Check(static_cast<bool>(out), "the scratch file could not be written", path);
  return path;
}

void Check(bool holds, const char* what, std::string_view detail) {
  if (holds) return;
  std::fprintf(stderr,
               "\n== property broken: %s\n%.*s\n",
               what,
               static_cast<int>(detail.size()),
               detail.data());
  std::abort();
}

bool HoldsNonFiniteText(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char ch) {
    return static_cast<char>(std::tolower(ch));
  });
  return lower.find("nan") != std::string::npos || lower.find("inf") != std::string::npos;
}

bool IsUtf8Text(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    // The lead byte's high bits give the sequence length: E3 81 82 has lead E3, masked to E0,
    // hence 3, and both followers mask to 80. A stray continuation byte gives 0.
    const std::size_t length = lead < 0x80             ? 1
                               : (lead & 0xE0) == 0xC0 ? 2
                               : (lead & 0xF0) == 0xE0 ? 3
                               : (lead & 0xF8) == 0xF0 ? 4
                                                       : 0;
    if (length == 0 || text.size() - i < length) return false;
    for (std::size_t k = 1; k < length; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    }
    i += length;
  }
  return true;
}

std::string EncodedCase(const AnalysisCase& c, const char* what) {
  std::string bytes, error;
  Check(EncodeCaseFile(c, "fuzz.dat", bytes, error), what, error);
  return bytes;
}

}  // namespace grova::fuzz
