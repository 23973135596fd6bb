// Number text: the one module by which every reader and writer of the program turns numbers
// into text and back. Locale-independent (no strtod, printf or iostreams): a Qt program sets
// the C locale from the user's environment, and a decimal comma would corrupt the files.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace grova {

// The number a text reads as: blanks, tabs and line feeds ignored wherever they stand, an
// optional sign, digits with at most one ".", an optional E or D exponent; the first character
// that does not fit ends the number. &H and &O read hexadecimal and octal integers. A text
// without a leading number reads 0.
double NumberFromText(std::string_view text);

// Like NumberFromText, but says whether the text began with a number at all (after blanks).
// Readers of files use it to fail on an item that is not a number.
std::optional<double> StrictNumberFromText(std::string_view text);

// The number of an item of a free-format file: the whole text (blanks ignored) must be one
// decimal number (sign, digits with at most one ".", optional E or D exponent); else nullopt.
// A number too large for a double reads as an infinity with its sign.
std::optional<double> WholeNumberFromText(std::string_view text);

// Base-10 logarithm, computed in double precision and returned as a single. x > 0.
float Log10(double x);

// The shortest text of a single that entry fields show: at most 7 significant digits, no
// trailing zeros, 0 as "0".
std::string ShortestNumberText(float value);

// The free print form of the case file: sign place (blank or "-"), shortest form with at most
// 7 significant digits (".65", "1E-05"), one trailing blank.
std::string FreePrintNumber(float value);
std::string FreePrintInteger(std::int32_t value);

// Format masks: "0", "00", "0.0", ..., "0.0000", "0.000E+0", "0.0000E+00" and the like; blanks
// around the mask are written unchanged. Rounds half away from zero on the decimal form of the
// value: 7 significant digits for a single (so 1.65f under "0.0" is "1.7"), 15 for a double.
// A value that rounds to zero is written without a minus sign.
std::string FormatMask(double value, std::string_view mask);
std::string FormatMaskSingle(float value, std::string_view mask);

// A mask parsed once, for the writers of many numbers with one mask (the result files).
class NumberMask {
 public:
  // The parts of a mask: literal blanks around "0", "0.00", "#0.0#", "0.000E+00" and the like.
  struct Form {
    std::string before;
    std::string after;
    int intZeros = 0;  // digits always written before the point
    bool point = false;
    int fixedDecimals = 0;     // "0" after the point
    int optionalDecimals = 0;  // "#" after the point
    bool exponent = false;
    bool exponentAlwaysSigned = false;
    int exponentDigits = 0;
  };

  explicit NumberMask(std::string_view mask);
  // Appends FormatMaskSingle(value, mask); right-aligned in `width` characters when the text
  // is shorter (RightAlign).
  void AppendSingle(std::string& out, float value, int width = 0) const;
  const Form& form() const { return form_; }

 private:
  Form form_;
};

// Right-aligned in w: w minus its length blanks, then the text; a longer text stands unchanged.
std::string RightAlign(std::string_view text, int width);

// Fixed-width fields of the solver deck. Each appends one field to the line.
void FormatIntField(std::string& line, std::int16_t value, std::int16_t width);
void FormatLongField(std::string& line, std::int32_t value, std::int16_t width);
// Always appends exactly `width` characters (10 or 5). Returns false when the value could only
// be written as asterisks (or was NaN or infinite), which a deck must not carry.
bool FormatRealField(std::string& line, float value, int width);
// Whether FormatIntField/FormatLongField writes the value in `width` columns (no asterisks).
bool IntFitsField(std::int32_t value, int width);

// The splash's fixed-width formatter with a numeric mask such as "00".
std::string FormatFixedNumber(double value, std::string_view mask);
// "Version 2.00 [Rev.1]" from the version numbers.
std::string VersionText(int major, int minor, int revision);

// Integer reads of fixed-column fields: round to nearest, halves to even.
double RoundHalfEven(double value);

// Checked conversion to an integer field: rounded to nearest with halves to even (as integer
// reads round), nullopt when the result is out of range or the value is not finite.
std::optional<std::int16_t> ToInt16(double value);
std::optional<std::int32_t> ToInt32(double value);
// Checked conversion to a single: nullopt when not finite or beyond the single's range.
std::optional<float> ToSingle(double value);

}  // namespace grova
