/*
 * Gives the run tests their file access: a temporary folder that lives as long as its object, and
 * whole-file reads and writes in binary mode, so comparisons see the exact bytes. Fixture and
 * golden paths start from GROVA_SOURCE_DIR, not the current directory.
 */
#include "tests/run/TestFolders.h"

#include <stdlib.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace grova::testing {

TempFolder::TempFolder() {
  // mkdtemp overwrites the six X's in place, so path_ can be taken only after the call.
  std::string pattern = std::filesystem::temp_directory_path().string() + "/grova-test-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern + "/";
}

TempFolder::~TempFolder() {
  // The error_code overload reports failure without throwing; an exception leaving a destructor
  // would end the test program.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> EntryNames(const std::string& folder) {
  std::vector<std::string> names;
  // Directory iteration has no specified order, hence the sort below.
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string FixtureFolder() {
  return std::string(GROVA_SOURCE_DIR) + "/tests/run/fixtures/";
}
std::string GoldenFolder() {
  return std::string(GROVA_SOURCE_DIR) + "/tests/run/golden/";
}

}  // namespace grova::testing
