// Small helpers of the run tests: a fresh temporary folder per test, and whole-file reads.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace grova::testing {

// A folder made fresh for one test and removed with its contents afterwards; path() ends in "/".
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

std::string FileBytes(const std::string& path);
// The names of the entries of `folder`, sorted.
std::vector<std::string> EntryNames(const std::string& folder);
void WriteBytes(const std::string& path, const std::string& bytes);
// The fixture and golden folders of these tests, ending in "/".
std::string FixtureFolder();
std::string GoldenFolder();

}  // namespace grova::testing
