/*
 * Writes scratch files into one folder per process and turns a broken property into an abort. The
 * folder is made when its path is first asked for and then reused, so a second write under the
 * same name replaces the first file. Failing to make the folder or to write a file also ends in an
 * abort, after a message on stderr.
 */
#include "fuzz/FuzzSupport.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "case/CaseFile.h"

namespace grova::fuzz {
namespace {

std::string MakeScratchFolder() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/grova-fuzz-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) {
    std::perror("grova fuzz: scratch folder");
    std::abort();
  }
  // atexit takes a plain function pointer, so the handler cannot capture the path and reads it
  // from this static. Being constructed before the handler is registered, it is destroyed only
  // after the handler has run. An abort skips exit handlers, so the folder then stays.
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
  out.close();
  Check(static_cast<bool>(out), "the scratch file could not be written", path);
  return path;
}

void Check(bool holds, const char* what, std::string_view detail) {
  if (holds) return;
  // The detail is a view without a sure terminating zero, hence the explicit length.
  std::fprintf(stderr,
               "\n== property broken: %s\n%.*s\n",
               what,
               static_cast<int>(detail.size()),
               detail.data());
  std::abort();
}

std::string EncodedCase(const AnalysisCase& c, const char* what) {
  std::string bytes, error;
  Check(EncodeCaseFile(c, "fuzz.dat", bytes, error), what, error);
  return bytes;
}

}  // namespace grova::fuzz
