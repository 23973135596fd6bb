// Where the wave file of a case is found on this machine.
#pragma once

#include <optional>
#include <string>

#include "case/AnalysisCase.h"

namespace grova {

// The path of the wave file LDTTL: in WaveFolder when that folder exists here, else in the
// case file's folder (a case written on Windows may hold a folder such as "C:\data\", whose
// text is kept as it is). nullopt when the file is not there; `error` then names the file.
std::optional<std::string> LocateWaveFile(const InputMotion& motion,
                                          const CasePaths& paths,
                                          std::string* error);

// The same for any wave file of the case, such as the second component LDTTL2.
std::optional<std::string> LocateWaveFileNamed(const std::string& fileName,
                                               const InputMotion& motion,
                                               const CasePaths& paths,
                                               std::string* error);

}  // namespace grova
