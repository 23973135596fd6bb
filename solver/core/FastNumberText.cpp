#include "solver/core/FastNumberText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace grova::solver {
namespace {

constexpr int kPowMin = -130;
constexpr int kPowMax = 130;

struct PowerTable {
  std::array<double, kPowMax - kPowMin + 1> value{};
  PowerTable() {
    // Positive powers up to 1e22 are exact doubles; the others carry at most a few ulp, which
    // can move a last digit only at an exact tie.
    for (int e = kPowMin; e <= kPowMax; ++e) {
      value[static_cast<std::size_t>(e - kPowMin)] = std::pow(10.0, e);
    }
  }
  double operator()(int e) const { return value[static_cast<std::size_t>(e - kPowMin)]; }
};

const PowerTable& Pow10() {
  static const PowerTable table;
  return table;
}

constexpr std::int64_t kIntPow10[] = {1,
                                      10,
                                      100,
                                      1000,
                                      10000,
                                      100000,
                                      1000000,
                                      10000000,
                                      100000000,
                                      1000000000,
                                      10000000000LL,
                                      100000000000LL,
                                      1000000000000LL,
                                      10000000000000LL,
                                      100000000000000LL,
                                      1000000000000000LL,
                                      10000000000000000LL};

struct DigitPairs {
  char text[200];
  DigitPairs() {
    for (int i = 0; i < 100; ++i) {
      text[2 * i] = static_cast<char>('0' + i / 10);
      text[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
  }
};
const DigitPairs kDigitPairs;

// Writes exactly `count` digits of v (zero-padded) ending at out + count, two at a time.
inline void WriteDigits(std::uint64_t v, int count, char* out) {
  int i = count;
  while (i >= 2) {
    i -= 2;
    std::memcpy(out + i, kDigitPairs.text + 2 * (v % 100), 2);
    v /= 100;
  }
  if (i == 1) out[0] = static_cast<char>('0' + v % 10);
}

// The decimal exponent and the decimals + 1 digits of a magnitude a (1e-99 <= a, finite),
// rounded to nearest; magnitudes that would need three exponent digits give 9.99..E+99.
[[gnu::always_inline]] inline void ScientificParts(
    double a, int decimals, const PowerTable& p10, std::uint64_t& mantissa, int& e) {
  const auto limit = static_cast<std::uint64_t>(kIntPow10[decimals + 1]);
  if (a >= 1e100) {
    mantissa = limit - 1;
    e = 99;
    return;
  }
  // The decimal exponent from the binary one (log10(2) = 0.30103), then corrected by one
  // comparison each way.
  std::uint64_t bits = 0;
  std::memcpy(&bits, &a, sizeof bits);
  const int e2 = static_cast<int>((bits >> 52) & 0x7FF) - 1023;
  e = (e2 * 1233) >> 12;  // floor(e2 * log10(2)) for |e2| < 1100, off by at most one
  e += a >= p10(e + 1) ? 1 : 0;
  e -= a < p10(e) ? 1 : 0;
  mantissa = static_cast<std::uint64_t>(static_cast<std::int64_t>(a * p10(decimals - e) + 0.5));
  if (mantissa >= limit) {
    ++e;
    mantissa = static_cast<std::uint64_t>(static_cast<std::int64_t>(a * p10(decimals - e) + 0.5));
    if (mantissa >= limit) mantissa = limit - 1;
  }
  if (e > 99) {
    e = 99;
    mantissa = limit - 1;
  }
}

// A value that is not finite is written as a word that no reader takes for a number ("NaN",
// "INF", "-INF"), right-aligned in the width of a positive number of that many decimals.
int NonFiniteText(double value, int decimals, char* out) {
  const char* word = std::isnan(value) ? "NaN" : value < 0 ? "-INF" : "INF";
  const int length = static_cast<int>(std::strlen(word));
  const int width = std::max(length, decimals + (decimals > 0 ? 6 : 5));
  std::memset(out, ' ', static_cast<std::size_t>(width - length));
  std::memcpy(out + width - length, word, static_cast<std::size_t>(length));
  return width;
}

// The body of WriteScientific, inlined into each caller so that a constant `decimals` (the
// history files' 3, the tables' 6) folds into the digit loops and the table offsets.
[[gnu::always_inline]] inline int ScientificText(double value,
                                                 int decimals,
                                                 const PowerTable& p10,
                                                 char* out) {
  const double a = std::fabs(value);
  char* o = out;
  if (!(a <= std::numeric_limits<double>::max())) return NonFiniteText(value, decimals, out);
  if (!(a >= 1e-99)) {
    *o++ = '0';
    if (decimals > 0) {
      *o++ = '.';
      std::memset(o, '0', static_cast<std::size_t>(decimals));
      o += decimals;
    }
    std::memcpy(o, "E+00", 4);
    return static_cast<int>(o - out) + 4;
  }
  *o = '-';
  o += value < 0 ? 1 : 0;
  std::uint64_t mantissa = 0;
  int e = 0;
  ScientificParts(a, decimals, p10, mantissa, e);
  char digits[20];
  WriteDigits(mantissa, decimals + 1, digits);
  *o++ = digits[0];
  if (decimals > 0) {
    *o++ = '.';
    std::memcpy(o, digits + 1, static_cast<std::size_t>(decimals));
    o += decimals;
  }
  *o++ = 'E';
  *o++ = e < 0 ? '-' : '+';
  const int ae = e < 0 ? -e : e;
  *o++ = static_cast<char>('0' + ae / 10);
  *o++ = static_cast<char>('0' + ae % 10);
  return static_cast<int>(o - out);
}

}  // namespace

int WriteScientific(double value, int decimals, char* out) {
  const PowerTable& p10 = Pow10();
  switch (decimals) {
    case 3:
      return ScientificText(value, 3, p10, out);
    case 6:
      return ScientificText(value, 6, p10, out);
    default:
      return ScientificText(value, std::clamp(decimals, 0, 15), p10, out);
  }
}

void WriteScientificField(double value, char* out) {
  const double a = std::fabs(value);
  if (!(a <= std::numeric_limits<double>::max())) {
    out[0] = ' ';
    NonFiniteText(value, 3, out + 1);
    return;
  }
  if (!(a >= 1e-99)) {
    std::memcpy(out, " 0.000E+00", 10);
    return;
  }
  std::uint64_t mantissa = 0;
  int e = 0;
  ScientificParts(a, 3, Pow10(), mantissa, e);
  // Each character is stored once into its place: nothing is read back from a buffer just
  // written, which would stall on the partial stores.
  const auto first = static_cast<unsigned>(mantissa / 1000);
  const auto rest = static_cast<unsigned>(mantissa % 1000);
  const int ae = e < 0 ? -e : e;
  out[0] = value < 0 ? '-' : ' ';
  out[1] = static_cast<char>('0' + first);
  out[2] = '.';
  out[3] = static_cast<char>('0' + rest / 100);
  out[4] = kDigitPairs.text[2 * (rest % 100)];
  out[5] = kDigitPairs.text[2 * (rest % 100) + 1];
  out[6] = 'E';
  out[7] = e < 0 ? '-' : '+';
  out[8] = static_cast<char>('0' + ae / 10);
  out[9] = static_cast<char>('0' + ae % 10);
}

void WriteHistoryField(double value, char* out) {
  const double a = std::fabs(value);
  // Below 0.001 the exponent form holds as many digits; from 1e8 on the fixed form does not fit.
  if (!(a >= 1e-3 && a < 1e8)) {
    WriteScientificField(value, out);
    return;
  }
  const PowerTable& p10 = Pow10();
  // Nine characters after the sign place: the integer digits, the point and the decimals.
  int e = 0;
  while (e < 7 && a >= p10(e + 1)) ++e;
  int decimals = 7 - e;
  auto scaled = static_cast<std::uint64_t>(a * p10(decimals) + 0.5);
  if (scaled >= static_cast<std::uint64_t>(kIntPow10[8])) {
    // Rounded up to one more integer digit (9.99999999 to 10.000000).
    --decimals;
    scaled = static_cast<std::uint64_t>(a * p10(decimals) + 0.5);
  }
  if (decimals < 0) {
    WriteScientificField(value, out);
    return;
  }
  const auto unit = static_cast<std::uint64_t>(kIntPow10[decimals]);
  const std::uint64_t whole = scaled / unit;
  char digits[24];
  int n = 0;
  std::uint64_t w = whole;
  do {
    digits[n++] = static_cast<char>('0' + w % 10);
    w /= 10;
  } while (w != 0);
  const int length = n + 1 + decimals;  // 9 but where rounding dropped a decimal
  char* o = out;
  std::memset(o, ' ', static_cast<std::size_t>(10 - 1 - length));
  o += 10 - 1 - length;
  *o++ = value < 0 ? '-' : ' ';
  while (n > 0) *o++ = digits[--n];
  *o++ = '.';
  WriteDigits(scaled % unit, decimals, o);
}

int WriteFixed(double value, int decimals, char* out) {
  if (decimals < 0) decimals = 0;
  if (decimals > 9) decimals = 9;
  double a = std::fabs(value);
  if (!std::isfinite(a)) {
    const char* word = std::isnan(value) ? "NaN" : value < 0 ? "-INF" : "INF";
    const auto length = std::strlen(word);
    std::memcpy(out, word, length);
    return static_cast<int>(length);
  }
  if (a > 9.99e14) a = 9.99e14;
  const auto scaled = static_cast<std::uint64_t>(
      static_cast<std::int64_t>(a * static_cast<double>(kIntPow10[decimals]) + 0.5));
  char* o = out;
  if (value < 0 && scaled != 0) *o++ = '-';
  const auto unit = static_cast<std::uint64_t>(kIntPow10[decimals]);
  std::uint64_t whole = scaled / unit;
  const std::uint64_t fraction = scaled % unit;
  char digits[24];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + whole % 10);
    whole /= 10;
  } while (whole != 0);
  while (n > 0) *o++ = digits[--n];
  if (decimals > 0) {
    *o++ = '.';
    WriteDigits(fraction, decimals, o);
    o += decimals;
  }
  return static_cast<int>(o - out);
}

int WriteInteger(std::int64_t value, char* out) {
  const auto result = std::to_chars(out, out + 24, value);
  return static_cast<int>(result.ptr - out);
}

namespace {
void AppendAligned(std::string& line, const char* text, int length, int width) {
  if (width > length) line.append(static_cast<std::size_t>(width - length), ' ');
  line.append(text, static_cast<std::size_t>(length));
}
}  // namespace

void AppendScientific(std::string& line, double value, int decimals, int width) {
  char buffer[32];
  AppendAligned(line, buffer, WriteScientific(value, decimals, buffer), width);
}

void AppendFixed(std::string& line, double value, int decimals, int width) {
  char buffer[40];
  AppendAligned(line, buffer, WriteFixed(value, decimals, buffer), width);
}

void AppendInteger(std::string& line, std::int64_t value, int width) {
  char buffer[32];
  AppendAligned(line, buffer, WriteInteger(value, buffer), width);
}

std::string ShortNumberText(double value) {
  if (!std::isfinite(value)) return "?";
  char buffer[64];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
  std::string text(buffer, result.ptr);
  // "1e-05" -> "1E-05"
  for (char& c : text) {
    if (c == 'e') c = 'E';
  }
  return text;
}

}  // namespace grova::solver
