// The case file: the whole analysis case as free-format print items, CP932 with CR LF.
#pragma once

#include <string>
#include <string_view>

#include "case/AnalysisCase.h"

namespace grova {

// Where a read failed: the file, the 1-based line (0 when the file could not be opened) and the
// whole Japanese message, which names the file and the line.
struct CaseFileError {
  std::string path;
  int line = 0;
  std::string message;
};

// Writes the case (atomically: the older file survives a failed write). Fails, with a Japanese
// message naming the file, on a read-only file, a count beyond its array, a value that is not a
// number, a text with a line end (each would make the file unreadable) or a character CP932
// cannot hold.
bool WriteCaseFile(const AnalysisCase& c, const std::string& path, std::string& error);

// Reads a case file into a fresh record, then runs NormalizeOpenedCase and ClearMaterialExtras.
// `c` is replaced only when the whole file was read; on failure it is untouched and `error`
// names the file and the line. Fields not in the file (WLAYView aside) keep the values `c` had.
bool ReadCaseFile(const std::string& path, AnalysisCase& c, CaseFileError& error);

// WriteCaseFile and ReadCaseFile without the file: the file's bytes built in memory, and bytes
// read as a file's. `path` only names the file in messages.
bool EncodeCaseFile(const AnalysisCase& c,
                    const std::string& path,
                    std::string& bytes,
                    std::string& error);
bool ParseCaseFile(std::string_view bytes,
                   const std::string& path,
                   AnalysisCase& c,
                   CaseFileError& error);

// Brings an opened case into the form the editors handle (forced control values, unit weight
// and Vs fills, cleared material and response options).
void NormalizeOpenedCase(AnalysisCase& c);

// Clears the material parameters the editors do not offer; types other than 0, 10, 17 and 18
// become elastic with a damping of 0 (the file held no damping for them).
void ClearMaterialExtras(AnalysisCase& c);

}  // namespace grova
