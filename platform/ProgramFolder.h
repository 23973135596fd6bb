// The program folder: the folder of the executable, where the solver "GROVA-L.exe" and the
// sample wave "ELCenNS.acc" lie. The process's current folder is never changed; paths are
// always passed absolute.
#pragma once

#include <QString>

namespace grova {

// The program folder as a canonical absolute path ending in "/". Tests may override it.
QString ProgramFolder();
void OverrideProgramFolderForTesting(const QString& folder);  // empty: back to the executable's

// The folder where the program keeps files of its own that it writes (the per-user data folder
// of the application, made when missing), ending in "/"; never the program folder, which may
// be read-only. Empty when no such folder can be made. Tests may override it.
QString WritableDataFolder();
void OverrideWritableDataFolderForTesting(const QString& folder);  // empty: back to the default

// The canonical absolute form of a folder (symbolic links and "." / ".." resolved), ending in
// "/". A folder that does not exist is made absolute and cleaned instead.
QString CanonicalFolder(const QString& folder);

// True when both name the same folder, compared by canonical absolute paths.
bool SameFolder(const QString& a, const QString& b);

// The folder part of a file path, ending in "/"; the file part (the file title).
QString FolderOfFile(const QString& filePath);
QString FileTitleOf(const QString& filePath);

// A folder text with "/" appended when it does not end in "/" (or "\\").
QString WithTrailingSeparator(const QString& folder);

}  // namespace grova
