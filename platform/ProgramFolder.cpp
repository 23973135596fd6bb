/*
 * Works out the program and data folders as absolute paths ending in a separator, and splits file
 * paths. Both folders pass through CanonicalFolder, the same form in which SameFolder compares its
 * arguments as plain text. Two static strings hold the test overrides; while one is empty, the
 * real location is looked up on each call.
 */
#include "platform/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace grova {

namespace {
QString& Override() {
  static QString folder;
  return folder;
}
QString& DataOverride() {
  static QString folder;
  return folder;
}
}  // namespace

QString WithTrailingSeparator(const QString& folder) {
  // A root such as "/" already ends in a separator and must not get a second one.
  if (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\'))) return folder;
  return folder + QLatin1Char('/');
}

QString CanonicalFolder(const QString& folder) {
  if (folder.isEmpty()) return QString();
  const QFileInfo info(folder);
  QString path = info.canonicalFilePath();
  // canonicalFilePath() gives an empty string for a path that does not exist.
  if (path.isEmpty()) path = QDir::cleanPath(info.absoluteFilePath());
  return WithTrailingSeparator(path);
}

bool SameFolder(const QString& a, const QString& b) {
  // An empty name matches nothing, not even another empty one.
  if (a.isEmpty() || b.isEmpty()) return false;
  return CanonicalFolder(a) == CanonicalFolder(b);
}

QString ProgramFolder() {
  if (!Override().isEmpty()) return CanonicalFolder(Override());
  return CanonicalFolder(QCoreApplication::applicationDirPath());
}

void OverrideProgramFolderForTesting(const QString& folder) {
  Override() = folder;
}

QString WritableDataFolder() {
  const QString folder =
      !DataOverride().isEmpty()
          ? DataOverride()
          : QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
  // mkpath also succeeds when the folder is already there. It runs before CanonicalFolder, which
  // can resolve links only in a path that exists.
  if (folder.isEmpty() || !QDir().mkpath(folder)) return QString();
  return CanonicalFolder(folder);
}

void OverrideWritableDataFolderForTesting(const QString& folder) {
  DataOverride() = folder;
}

QString FolderOfFile(const QString& filePath) {
  return WithTrailingSeparator(QFileInfo(filePath).absolutePath());
}

QString FileTitleOf(const QString& filePath) {
  return QFileInfo(filePath).fileName();
}

}  // namespace grova
