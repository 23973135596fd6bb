// The name rule of New, Save as and Save: the case file always ends in ".dat" (exact, letter
// case counts) and CaseName is the file title without it.
#pragma once

#include <QString>

namespace grova {

struct CaseFileName {
  QString path;      // the file to write: the chosen path, with ".dat" appended when needed
  QString caseName;  // the title without ".dat"
  bool appended = false;
};

// "CASE.DAT" -> "CASE.DAT.dat" with CaseName "CASE.DAT"; "case1" -> "case1.dat" / "case1";
// "case1.dat" -> "case1.dat" / "case1".
CaseFileName ApplyNameRule(const QString& chosenPath, const QString& fileTitle);

// A CaseName names the result folder: empty, "." and ".." are refused (the titles ".dat",
// "..dat" and "...dat" give them), as is a name holding a folder separator.
bool CaseNameUsable(const QString& caseName);

}  // namespace grova
