// Number to text for the solver's output files: fast, locale-independent, and exact in the
// digits it writes (rounded to nearest from the double). The outputs hold up to some
// twenty million numbers, so these write into a caller's buffer and never allocate.
#pragma once

#include <cstdint>
#include <string>

namespace grova::solver {

// Scientific form with `decimals` decimals (0..15): "-1.234E-03", "1.234E+02"; no sign place
// for a positive value; at least two exponent digits. A value whose magnitude is below 1e-99
// is written as zero ("0.000E+00"); magnitudes of 1e100 and more are written as 9.999E+99 with
// their sign (no result of the solver comes near). A value that is not finite is never written
// as a number: it becomes "NaN", "INF" or "-INF", right-aligned in the width of a positive
// number ("      NaN" for three decimals), so that every reader refuses it.
// Writes at most decimals + 8 characters; returns the count.
int WriteScientific(double value, int decimals, char* out);

// The ten-column field of the history files: WriteScientific(value, 3) with a blank in front
// when it has no minus sign ("-1.234E-03", " 1.234E+02", " 0.000E+00"). Writes exactly ten
// characters.
void WriteScientificField(double value, char* out);

// The ten-column field of the history files with as many significant digits as fit: for
// magnitudes from 0.001 to below 1e8 the fixed form of nine characters after the sign place
// (" 2.6554903", "-0.0012346", " 265.54903"), else WriteScientificField. Readers of ten-column
// numbers take both forms; the extra digits let a history's peak agree with "result.max" to the
// digits the application shows.
void WriteHistoryField(double value, char* out);

// Fixed form with `decimals` decimals (0..9): "-12.35", "0.50". A value that would print as
// zero has no minus sign. |value| must stay below 1e15 (larger magnitudes are clamped); a
// value that is not finite is written as "NaN", "INF" or "-INF".
int WriteFixed(double value, int decimals, char* out);

// Decimal integer.
int WriteInteger(std::int64_t value, char* out);

// Appending forms for building lines; `width` right-aligns (blanks in front) when the text is
// shorter.
void AppendScientific(std::string& line, double value, int decimals, int width = 0);
void AppendFixed(std::string& line, double value, int decimals, int width = 0);
void AppendInteger(std::string& line, std::int64_t value, int width = 0);

// A short text for messages: at most 6 significant digits, no trailing zeros ("0.65", "1E-05",
// "120").
std::string ShortNumberText(double value);

}  // namespace grova::solver
