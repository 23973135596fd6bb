// The private working folder of one run under the temporary folder, and the removal of those
// that runs killed on the way left behind.
#pragma once

#include <string>

namespace grova {

// Made fresh (mode 0700) as "grova-run-XXXXXX" under the temporary folder and removed with
// everything in it on every way out. The solver works in solver/, the result files are put
// together in results/ and reach the case's result folder only when the run succeeded. While
// it lives, its file "owner" holds the process id and a lock of the process (flock), which the
// system drops when the process ends however it ends.
class WorkingFolder {
 public:
  WorkingFolder() = default;
  WorkingFolder(const WorkingFolder&) = delete;
  WorkingFolder& operator=(const WorkingFolder&) = delete;
  ~WorkingFolder();

  // `tempFolder` empty: $TMPDIR, else "/tmp". Removes the dead runs' folders there first.
  bool Create(const std::string& tempFolder, std::string& error);

  const std::string& root() const { return root_; }
  std::string solver() const { return root_ + "/solver/"; }
  std::string results() const { return root_ + "/results/"; }

 private:
  std::string root_;
  int owner_ = -1;
};

// The folder where working folders are made: `tempFolder`, else $TMPDIR, else "/tmp".
std::string WorkingFoldersParent(const std::string& tempFolder);

// Removes the working folders in WorkingFoldersParent(tempFolder) whose run has ended: those of
// this user whose owner lock is free, and those without an owner file (a run killed while it
// made the folder) that are older than ten minutes. A live run's folder is never touched.
void RemoveDeadWorkingFolders(const std::string& tempFolder);

}  // namespace grova
