// The fixed names of the files through which the program and the solver talk, in one place.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace grova::solver_files {

inline constexpr std::string_view kSolverProgram = "GROVA-L.exe";
inline constexpr std::string_view kDeck = "data.dat";
inline constexpr std::string_view kWave = "inp.wav";
inline constexpr std::string_view kWave2 = "inp2.wav";
inline constexpr std::string_view kMaxResult = "result.max";
inline constexpr std::string_view kAllLayerHistory = "fort.tmp";
inline constexpr std::string_view kLog = "result.lst";
// The solver's lock on its folder: one run at a time.
inline constexpr std::string_view kSolverLock = "GROVA-L.lck";
inline constexpr std::string_view kScratch1 = "shcal.tmp";
inline constexpr std::string_view kScratch2 = "shcal1.tmp";
inline constexpr std::string_view kWorkCopy = "temp.out";
inline constexpr std::string_view kRedirectName = "tmp";
inline constexpr std::string_view kMaxResponseCsv = "ResultMx.csv";
inline constexpr std::string_view kSampleWave = "ELCenNS.acc";
// The application itself, beside the solver in the program folder.
inline constexpr std::string_view kApplicationProgram = "GROVA-Zude";
// Working copies of the run end in this (a request name must not).
inline constexpr std::string_view kWorkCopySuffix = ".m.tmp";

}  // namespace grova::solver_files

namespace grova {

// The deck's field for a request output file name holds this many characters.
inline constexpr std::size_t kMaxRequestFileNameCharacters = 20;

// Why a request output file name (time history, transfer function, spectrum, Fourier) cannot be
// used, as a short Japanese reason ("20文字を超えています"), or an empty text when it can. A
// usable name is a plain name (no "/", "\", ":"; not empty, "." or "..") of at most 20
// characters (the deck's field; a longer one would be cut), not blanks only and without a
// trailing blank (the deck reader drops trailing blanks, so the solver would write another
// name), that is none of the run's own files. The comparison ignores the case of letters (a
// case written on Windows may spell them differently); a name holding a control character is
// refused too, and so are the names of the application and the sample wave, which share the
// program folder with the solver's files. The windows, the pre-run checks and the solver all use
// this one function.
std::string RequestFileNameProblem(std::string_view name);

// RequestFileNameProblem(name) is empty.
bool IsAcceptableRequestFileName(std::string_view name);

// A name as a message shows it: control characters written as "\n", "\r", "\t" or "\x1B", and
// a backslash doubled, so a refused name cannot break or hide the message's lines.
std::string ShownName(std::string_view name);

}  // namespace grova
