/*
 * Turns a wave file name into a path on this machine by choosing one folder and looking for the
 * file there. LocateWaveFile passes LDTTL to LocateWaveFileNamed, which does the work; a problem
 * comes back as nullopt, with a message if the caller gave a string for it.
 */
#include "case/WaveLocation.h"

#include <filesystem>
#include <system_error>

namespace grova {
namespace {

std::string Joined(const std::string& folder, const std::string& name) {
  if (folder.empty() || folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

bool IsFolder(const std::string& path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::is_directory(path, ec);
}

bool IsFile(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

}  // namespace

std::optional<std::string> LocateWaveFile(const InputMotion& motion,
                                          const CasePaths& paths,
                                          std::string* error) {
  return LocateWaveFileNamed(motion.LDTTL, motion, paths, error);
}

std::optional<std::string> LocateWaveFileNamed(const std::string& fileName,
                                               const InputMotion& motion,
                                               const CasePaths& paths,
                                               std::string* error) {
  if (fileName.empty()) {
    if (error) *error = "波形ファイルを指定して下さい";
    return std::nullopt;
  }
  // One folder is searched, not both: if WaveFolder exists but lacks the file, the case folder is
  // not tried.
  const std::string folder = IsFolder(motion.WaveFolder) ? motion.WaveFolder : paths.CaseFolder;
  const std::string path = Joined(folder, fileName);
  // Without a folder the bare name would be looked up in the working directory, so it is refused.
  if (!folder.empty() && IsFile(path)) return path;
  if (error) *error = "波形ファイル「" + fileName + "」が見つかりません（" + path + "）";
  return std::nullopt;
}

}  // namespace grova
