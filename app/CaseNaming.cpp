/*
 * Derives the case file's path and name from what a file dialog returned, and tests whether that
 * name can be used for a folder.
 */
#include "app/CaseNaming.h"

namespace grova {

CaseFileName ApplyNameRule(const QString& chosenPath, const QString& fileTitle) {
  const QString suffix = QStringLiteral(".dat");
  CaseFileName result;
  // Only the title is tested, so the path must end in that same title.
  if (!fileTitle.endsWith(suffix, Qt::CaseSensitive)) {
    result.path = chosenPath + suffix;
    result.caseName = fileTitle;
    result.appended = true;
  } else {
    result.path = chosenPath;
    result.caseName = fileTitle.left(fileTitle.size() - suffix.size());
  }
  return result;
}

bool CaseNameUsable(const QString& caseName) {
  if (caseName.isEmpty() || caseName == QStringLiteral(".") || caseName == QStringLiteral(".."))
    return false;
  return !caseName.contains(QLatin1Char('/')) && !caseName.contains(QLatin1Char('\\'));
}

}  // namespace grova
