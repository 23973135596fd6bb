#include "case/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <system_error>

namespace grova {
namespace {

bool IsIgnoredBlank(char ch) {
  return ch == ' ' || ch == '\t' || ch == '\n';
}
bool IsDigit(char ch) {
  return ch >= '0' && ch <= '9';
}

std::string WithoutBlanks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    if (!IsIgnoredBlank(ch)) out.push_back(ch);
  }
  return out;
}

// &H / &O integers: as many digits of the base as stand there; none reads 0.
std::optional<double> ReadRadixInteger(std::string_view s, int base) {
  double value = 0;
  bool any = false;
  for (char ch : s) {
    int digit = -1;
    if (IsDigit(ch)) {
      digit = ch - '0';
    } else if (ch >= 'a' && ch <= 'f') {
      digit = ch - 'a' + 10;
    } else if (ch >= 'A' && ch <= 'F') {
      digit = ch - 'A' + 10;
    }
    if (digit < 0 || digit >= base) break;
    value = value * base + digit;
    any = true;
  }
  if (!any) return std::nullopt;
  return value;
}

// The decimal number at the start of `s` (blanks already removed). `consumed` tells how many
// characters belong to it. nullopt when no digit of a mantissa stands there.
std::optional<double> ReadDecimal(std::string_view s, std::size_t& consumed) {
  std::size_t pos = 0;
  std::string normal;
  if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) {
    if (s[pos] == '-') normal.push_back('-');
    ++pos;
  }
  bool mantissaDigits = false;
  while (pos < s.size() && IsDigit(s[pos])) {
    normal.push_back(s[pos++]);
    mantissaDigits = true;
  }
  if (pos < s.size() && s[pos] == '.') {
    normal.push_back('.');
    ++pos;
    while (pos < s.size() && IsDigit(s[pos])) {
      normal.push_back(s[pos++]);
      mantissaDigits = true;
    }
  }
  if (!mantissaDigits) {
    consumed = 0;
    return std::nullopt;
  }
  if (normal.back() == '.') normal.push_back('0');
  if (normal.front() == '.' || (normal.front() == '-' && normal[1] == '.')) {
    normal.insert(normal.front() == '-' ? 1 : 0, "0");
  }
  // The exponent belongs to the number only when at least one digit follows it.
  if (pos < s.size() && (s[pos] == 'E' || s[pos] == 'e' || s[pos] == 'D' || s[pos] == 'd')) {
    std::size_t p = pos + 1;
    std::string exponent = "e";
    if (p < s.size() && (s[p] == '+' || s[p] == '-')) exponent.push_back(s[p++]);
    if (p < s.size() && IsDigit(s[p])) {
      while (p < s.size() && IsDigit(s[p])) exponent.push_back(s[p++]);
      normal += exponent;
      pos = p;
    }
  }
  consumed = pos;
  double value = 0;
  const char* first = normal.data();
  const char* last = first + normal.size();
  auto [ptr, ec] = std::from_chars(first, last, value, std::chars_format::general);
  if (ec == std::errc::result_out_of_range) {
    // Too large reads as an infinity with its sign, too small as 0: callers that store the
    // value check its range.
    bool negative = normal.front() == '-';
    std::size_t e = normal.find('e');
    bool hugeExponent = e != std::string::npos && normal[e + 1] != '-';
    if (hugeExponent || e == std::string::npos) {
      return negative ? -std::numeric_limits<double>::infinity()
                      : std::numeric_limits<double>::infinity();
    }
    return negative ? -0.0 : 0.0;
  }
  if (ec != std::errc() || ptr != last) return std::nullopt;
  return value;
}

// The common forms of the solver's fields and the case file's items, read in place: at most 15
// significant digits and a decimal exponent within ±22. There m × 10^e (or m / 10^-e) in double
// arithmetic is correctly rounded, since both operands are exact and one rounding is made, so
// the value is the one from_chars gives (Clinger 1990, the fast path). nullopt: another form
// (or no number), which the general reading below decides. `end` is set to the index after the
// number.
std::optional<double> ReadSimpleDecimal(std::string_view text, std::size_t& end) {
  static constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                            1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                            1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  const std::size_t n = text.size();
  std::size_t i = 0;
  // The next character that is not an ignored blank, or '\0' at the end.
  auto peek = [&]() -> char {
    while (i < n && IsIgnoredBlank(text[i])) ++i;
    return i < n ? text[i] : '\0';
  };
  bool negative = false;
  char ch = peek();
  if (ch == '+' || ch == '-') {
    negative = ch == '-';
    ++i;
    ch = peek();
  }
  std::uint64_t mantissa = 0;
  int significant = 0;
  int exponent = 0;
  bool digits = false;
  auto digit = [&](char d) {
    digits = true;
    if (mantissa == 0 && d == '0') return true;
    if (++significant > 15) return false;
    mantissa = mantissa * 10 + static_cast<std::uint64_t>(d - '0');
    return true;
  };
  for (; IsDigit(ch); ++i, ch = peek()) {
    if (!digit(ch)) return std::nullopt;
  }
  if (ch == '.') {
    ++i;
    for (ch = peek(); IsDigit(ch); ++i, ch = peek()) {
      if (!digit(ch)) return std::nullopt;
      --exponent;
    }
  }
  if (!digits) return std::nullopt;
  if (ch == 'E' || ch == 'e' || ch == 'D' || ch == 'd') {
    const std::size_t mark = i;
    ++i;
    char e = peek();
    bool negativeExponent = false;
    if (e == '+' || e == '-') {
      negativeExponent = e == '-';
      ++i;
      e = peek();
    }
    if (IsDigit(e)) {
      int value = 0;
      for (; IsDigit(e); ++i, e = peek()) {
        if (value > 1000) return std::nullopt;
        value = value * 10 + (e - '0');
      }
      exponent += negativeExponent ? -value : value;
    } else {
      i = mark;  // an exponent without digits is not part of the number
    }
  }
  end = i;
  if (mantissa == 0) return negative ? -0.0 : 0.0;
  if (exponent > 22 || exponent < -22) return std::nullopt;
  const double m = static_cast<double>(mantissa);
  const double value = exponent >= 0 ? m * kPowersOfTen[exponent] : m / kPowersOfTen[-exponent];
  return negative ? -value : value;
}

std::optional<double> ReadNumber(std::string_view text) {
  std::size_t end = 0;
  if (std::optional<double> simple = ReadSimpleDecimal(text, end)) return simple;
  std::string s = WithoutBlanks(text);
  if (s.size() >= 2 && s[0] == '&' && (s[1] == 'H' || s[1] == 'h' || s[1] == 'O' || s[1] == 'o')) {
    int base = (s[1] == 'H' || s[1] == 'h') ? 16 : 8;
    return ReadRadixInteger(std::string_view(s).substr(2), base);
  }
  std::size_t used = 0;
  return ReadDecimal(s, used);
}

// The digits of a decimal number, held in place: the forms written here have at most 17
// significant digits and a carry, so no text is allocated on the way to a field.
class DigitText {
 public:
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  char operator[](std::size_t i) const { return digits_[i]; }
  char& operator[](std::size_t i) { return digits_[i]; }
  void push_back(char ch) {
    if (size_ < kCapacity) digits_[size_++] = ch;
  }
  void push_front(char ch) {
    if (size_ == kCapacity) --size_;
    std::memmove(digits_ + 1, digits_, size_);
    digits_[0] = ch;
    ++size_;
  }
  void clear() { size_ = 0; }
  void truncate(std::size_t n) { size_ = std::min(n, size_); }
  void erase_front(std::size_t n) {
    n = std::min(n, size_);
    std::memmove(digits_, digits_ + n, size_ - n);
    size_ -= n;
  }
  std::string_view view() const { return {digits_, size_}; }

 private:
  static constexpr std::size_t kCapacity = 40;
  char digits_[kCapacity];
  std::size_t size_ = 0;
};

// A decimal number as digits: value = 0.d1 d2 d3 ... x 10^point, with the sign apart.
struct Decimal {
  bool negative = false;
  DigitText digits;  // without leading zeros; empty for zero
  int point = 0;

  bool IsZero() const { return digits.empty(); }
  char DigitAt(int index) const {
    if (index < 0 || index >= static_cast<int>(digits.size())) return '0';
    return digits[static_cast<std::size_t>(index)];
  }
};

void StripZeros(Decimal& d) {
  const std::string_view all = d.digits.view();
  const std::size_t lead = all.find_first_not_of('0');
  if (lead == std::string_view::npos) {
    d.digits.clear();
    d.point = 0;
    return;
  }
  d.digits.truncate(all.find_last_not_of('0') + 1);
  d.digits.erase_front(lead);
  d.point -= static_cast<int>(lead);
}

// The value shown to `significant` digits (correctly rounded from the binary value).
template <class T>
Decimal DecimalForm(T value, int significant) {
  Decimal d;
  char buffer[64];
  auto [end, ec] = std::to_chars(
      buffer, buffer + sizeof buffer, value, std::chars_format::scientific, significant - 1);
  if (ec != std::errc()) return d;
  std::string_view text(buffer, static_cast<std::size_t>(end - buffer));
  std::size_t pos = 0;
  if (text[pos] == '-') {
    d.negative = true;
    ++pos;
  }
  std::size_t e = text.find('e');
  for (std::size_t k = pos; k < e; ++k) {
    if (IsDigit(text[k])) d.digits.push_back(text[k]);
  }
  int exponent = 0;
  std::from_chars(
      text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(), exponent);
  d.point = exponent + 1;
  StripZeros(d);
  return d;
}

// Keeps `keep` leading digits, rounding the rest half away from zero.
void RoundToDigits(Decimal& d, int keep) {
  if (d.IsZero()) return;
  if (keep < 0) {
    d.digits.clear();
    d.point = 0;
    return;
  }
  if (keep >= static_cast<int>(d.digits.size())) return;
  bool up = d.digits[static_cast<std::size_t>(keep)] >= '5';
  d.digits.truncate(static_cast<std::size_t>(keep));
  if (up) {
    int k = keep - 1;
    while (k >= 0 && d.digits[static_cast<std::size_t>(k)] == '9') {
      d.digits[static_cast<std::size_t>(k)] = '0';
      --k;
    }
    if (k >= 0) {
      ++d.digits[static_cast<std::size_t>(k)];
    } else {
      d.digits.push_front('1');
      ++d.point;
    }
  }
  StripZeros(d);
}

void RoundToDecimals(Decimal& d, int decimals) {
  RoundToDigits(d, d.point + decimals);
}

// Appends integer digits (at least `minDigits`, padded with zeros in front), the point and
// exactly `decimals` fraction digits. A value that rounds to zero carries no minus sign.
void AppendFixed(std::string& out, Decimal d, int minDigits, int decimals, bool point) {
  RoundToDecimals(d, decimals);
  if (d.negative && !d.IsZero()) out.push_back('-');
  const int integerDigits = std::max(d.point, 0);
  if (integerDigits < minDigits)
    out.append(static_cast<std::size_t>(minDigits - integerDigits), '0');
  for (int k = 0; k < d.point; ++k) out.push_back(d.DigitAt(k));
  if (point || decimals > 0) out.push_back('.');
  for (int k = 0; k < decimals; ++k) out.push_back(d.DigitAt(d.point + k));
}

std::string FixedText(const Decimal& d, int minDigits, int decimals, bool point) {
  std::string out;
  AppendFixed(out, d, minDigits, decimals, point);
  return out;
}

// Appends the mantissa with `intDigits` digits before the point and `decimals` after, then "E",
// the exponent's sign (always when `alwaysSign`, else only "-") and at least `expDigits` digits.
void AppendExponent(
    std::string& out, Decimal d, int intDigits, int decimals, bool alwaysSign, int expDigits) {
  if (intDigits < 1) intDigits = 1;
  int exponent = 0;
  if (!d.IsZero()) {
    RoundToDigits(d, intDigits + decimals);
    exponent = d.point - intDigits;
  }
  if (d.negative && !d.IsZero()) out.push_back('-');
  for (int k = 0; k < intDigits; ++k) out.push_back(d.DigitAt(k));
  if (decimals > 0) out.push_back('.');
  for (int k = 0; k < decimals; ++k) out.push_back(d.DigitAt(intDigits + k));
  out.push_back('E');
  if (exponent < 0) {
    out.push_back('-');
  } else if (alwaysSign) {
    out.push_back('+');
  }
  char digits[16];
  const auto [end, ec] =
      std::to_chars(digits, digits + sizeof digits, exponent < 0 ? -exponent : exponent);
  const int count = static_cast<int>(end - digits);
  if (count < expDigits) out.append(static_cast<std::size_t>(expDigits - count), '0');
  out.append(digits, end);
}

std::string ExponentText(
    const Decimal& d, int intDigits, int decimals, bool alwaysSign, int expDigits) {
  std::string out;
  AppendExponent(out, d, intDigits, decimals, alwaysSign, expDigits);
  return out;
}

// The shortest form: at most the digits held, no trailing zeros. `leadingZero` writes "0.65"
// rather than ".65". Exponent form below 1E-04 and from 8 integer digits on.
std::string ShortestText(const Decimal& d, bool leadingZero) {
  if (d.IsZero()) return "0";
  const std::string_view digits = d.digits.view();
  std::string out;
  if (d.negative) out.push_back('-');
  int exponent = d.point - 1;
  if (exponent < -4 || exponent >= 7) {
    out.push_back(digits[0]);
    if (digits.size() > 1) {
      out.push_back('.');
      out += digits.substr(1);
    }
    out += exponent < 0 ? "E-" : "E+";
    int e = exponent < 0 ? -exponent : exponent;
    if (e < 10) out.push_back('0');
    return out + std::to_string(e);
  }
  if (d.point <= 0) {
    if (leadingZero) out.push_back('0');
    out.push_back('.');
    out.append(static_cast<std::size_t>(-d.point), '0');
    out += digits;
    return out;
  }
  for (int k = 0; k < d.point; ++k) out.push_back(d.DigitAt(k));
  if (d.point < static_cast<int>(digits.size())) {
    out.push_back('.');
    out += digits.substr(static_cast<std::size_t>(d.point));
  }
  return out;
}

void AppendMasked(std::string& out, const Decimal& value, const NumberMask::Form& m) {
  out += m.before;
  if (m.exponent) {
    AppendExponent(out,
                   value,
                   m.intZeros,
                   m.fixedDecimals + m.optionalDecimals,
                   m.exponentAlwaysSigned,
                   m.exponentDigits);
  } else if (m.optionalDecimals > 0) {
    Decimal d = value;
    RoundToDecimals(d, m.fixedDecimals + m.optionalDecimals);
    int shown = std::max(m.fixedDecimals, static_cast<int>(d.digits.size()) - d.point);
    AppendFixed(out, d, m.intZeros, shown, m.point);
  } else {
    AppendFixed(out, value, m.intZeros, m.fixedDecimals, m.point);
  }
  out += m.after;
}

constexpr int kSingleDigits = 7;
constexpr int kDoubleDigits = 15;

std::string Asterisks(int width) {
  return std::string(static_cast<std::size_t>(width), '*');
}

}  // namespace

double NumberFromText(std::string_view text) {
  return ReadNumber(text).value_or(0.0);
}

std::optional<double> StrictNumberFromText(std::string_view text) {
  return ReadNumber(text);
}

std::optional<double> WholeNumberFromText(std::string_view text) {
  std::size_t end = 0;
  if (std::optional<double> simple = ReadSimpleDecimal(text, end)) {
    const bool whole =
        std::all_of(text.begin() + static_cast<std::ptrdiff_t>(end), text.end(), IsIgnoredBlank);
    return whole ? simple : std::nullopt;
  }
  std::string s = WithoutBlanks(text);
  std::size_t used = 0;
  std::optional<double> value = ReadDecimal(s, used);
  if (!value || used != s.size()) return std::nullopt;
  return value;
}

float Log10(double x) {
  return static_cast<float>(std::log(x) / std::log(10.0));
}

std::string ShortestNumberText(float value) {
  if (!std::isfinite(value)) return std::isnan(value) ? "NaN" : (value < 0 ? "-Inf" : "Inf");
  return ShortestText(DecimalForm(value, kSingleDigits), true);
}

std::string FreePrintNumber(float value) {
  if (!std::isfinite(value)) return ShortestNumberText(value) + " ";
  std::string text = ShortestText(DecimalForm(value, kSingleDigits), false);
  if (text.front() == '-') return text + " ";
  return " " + text + " ";
}

std::string FreePrintInteger(std::int32_t value) {
  std::string text = std::to_string(value);
  if (value < 0) return text + " ";
  return " " + text + " ";
}

NumberMask::NumberMask(std::string_view mask) {
  Form& m = form_;
  std::size_t pos = 0;
  while (pos < mask.size() && mask[pos] == ' ') m.before.push_back(mask[pos++]);
  while (pos < mask.size() && (mask[pos] == '0' || mask[pos] == '#' || mask[pos] == ',')) {
    if (mask[pos] == '0') ++m.intZeros;
    ++pos;
  }
  if (pos < mask.size() && mask[pos] == '.') {
    m.point = true;
    ++pos;
    while (pos < mask.size() && (mask[pos] == '0' || mask[pos] == '#')) {
      if (mask[pos] == '0') {
        ++m.fixedDecimals;
      } else {
        ++m.optionalDecimals;
      }
      ++pos;
    }
  }
  if (pos + 1 < mask.size() && (mask[pos] == 'E' || mask[pos] == 'e') &&
      (mask[pos + 1] == '+' || mask[pos + 1] == '-')) {
    m.exponent = true;
    m.exponentAlwaysSigned = mask[pos + 1] == '+';
    pos += 2;
    while (pos < mask.size() && mask[pos] == '0') {
      ++m.exponentDigits;
      ++pos;
    }
  }
  m.after = std::string(mask.substr(pos));
}

void NumberMask::AppendSingle(std::string& out, float value, int width) const {
  const std::size_t start = out.size();
  if (std::isfinite(value)) {
    AppendMasked(out, DecimalForm(value, kSingleDigits), form_);
  } else {
    out += ShortestNumberText(value);
  }
  const std::size_t length = out.size() - start;
  if (width > 0 && length < static_cast<std::size_t>(width)) {
    out.insert(start, static_cast<std::size_t>(width) - length, ' ');
  }
}

std::string FormatMask(double value, std::string_view mask) {
  if (!std::isfinite(value)) return std::isnan(value) ? "NaN" : (value < 0 ? "-Inf" : "Inf");
  std::string out;
  AppendMasked(out, DecimalForm(value, kDoubleDigits), NumberMask(mask).form());
  return out;
}

std::string FormatMaskSingle(float value, std::string_view mask) {
  std::string out;
  NumberMask(mask).AppendSingle(out, value);
  return out;
}

std::string RightAlign(std::string_view text, int width) {
  std::string out;
  if (static_cast<int>(text.size()) < width) {
    out.assign(static_cast<std::size_t>(width) - text.size(), ' ');
  }
  out += text;
  return out;
}

void FormatIntField(std::string& line, std::int16_t value, std::int16_t width) {
  FormatLongField(line, value, width);
}

void FormatLongField(std::string& line, std::int32_t value, std::int16_t width) {
  std::string s = std::to_string(value);
  if (static_cast<int>(s.size()) > width) {
    line += Asterisks(width);
  } else {
    line += RightAlign(s, width);
  }
}

bool IntFitsField(std::int32_t value, int width) {
  return static_cast<int>(std::to_string(value).size()) <= width;
}

bool FormatRealField(std::string& line, float value, int width) {
  const int w = width;
  if (!std::isfinite(value)) {
    line += Asterisks(w);
    return false;
  }
  const Decimal d = DecimalForm(value, kSingleDigits);
  const float a = std::fabs(value);
  const double ad = a;
  auto exponentForm = [&](bool positive) {
    return positive ? ExponentText(d, 1, 4, true, 2) : ExponentText(d, 1, 3, true, 2);
  };
  // The "##########.000" form: no digit before the point below 1, exactly `decimals` decimals.
  auto pointForm = [&](int decimals) {
    std::string s = FixedText(d, 0, decimals, true);
    if (s == "." || s == "-.") s.insert(s.size() - 1, "0");
    return s;
  };

  std::string field;
  int decimals = -1;  // the decimals of a point form, for the narrowing below
  if (a < 1e-13f && w == 10) {
    field = exponentForm(value >= 0);
  } else {
    // Plain form: at least one integer digit, always the point, up to 17 decimals.
    Decimal plain = d;
    RoundToDecimals(plain, 17);
    int shown = std::max(0, static_cast<int>(plain.digits.size()) - plain.point);
    std::string s = FixedText(plain, 1, shown, true);
    if (static_cast<int>(s.size()) <= w) {
      field = RightAlign(s, w);
    } else if (ad < std::pow(10.0, w)) {
      int i = 1;
      while (i <= w - 1 && std::pow(10.0, w - 2) >= std::pow(10.0, i) * (ad + 0.1)) ++i;
      if (1000.0 * ad + 0.500001 >= 1.0) {
        decimals = value < 0 ? i - 1 : i;
        field = pointForm(decimals);
      } else if (w == 10) {
        field = exponentForm(value >= 0);
      } else {
        // The exponent form is ten characters; in a narrower field the value is written with
        // as many decimals as fit (a tiny value thus shows as zero).
        decimals = w - 1;
        field = pointForm(decimals);
      }
    } else if (w == 10) {
      field = exponentForm(value > 0);
    } else if (w == 5) {
      line += Asterisks(w);
      return false;
    } else {
      field = s;
    }
  }

  // The field must be exactly w wide, or the solver misreads every later column: first fewer
  // decimals, then the exponent form where it fits, asterisks as the last resort.
  if (static_cast<int>(field.size()) > w && decimals < 0 && field.find('E') == std::string::npos) {
    decimals = std::max(0, static_cast<int>(field.size()) - static_cast<int>(field.find('.')) - 1);
  }
  while (static_cast<int>(field.size()) > w && decimals > 0) field = pointForm(--decimals);
  if (static_cast<int>(field.size()) > w && w >= 10) field = exponentForm(value >= 0);
  if (static_cast<int>(field.size()) > w) {
    line += Asterisks(w);
    return false;
  }
  line += RightAlign(field, w);
  return true;
}

std::string FormatFixedNumber(double value, std::string_view mask) {
  const int w = static_cast<int>(mask.size());
  std::string sign = value < 0 ? "-" : "";
  std::string digits = FormatMask(std::fabs(value), mask);
  std::size_t first = digits.find_first_not_of(' ');
  std::size_t last = digits.find_last_not_of(' ');
  digits = first == std::string::npos ? "" : digits.substr(first, last - first + 1);
  if (NumberFromText(digits) == 0) sign.clear();
  std::string result = sign + digits;
  if (result.find('E') != std::string::npos) return RightAlign(result, w);

  result = WithoutBlanks(result);
  if (static_cast<int>(result.size()) > w) {
    std::size_t point = result.find('.');
    if (point == std::string::npos) return result;
    std::size_t excess = result.size() - static_cast<std::size_t>(w);
    std::size_t decimalCount = result.size() - point - 1;
    if (decimalCount < excess) return result.substr(0, point);
    result.resize(result.size() - excess);
    if (result.back() == '.') result.pop_back();
  }
  result = RightAlign(result, w);
  return result.substr(result.size() - static_cast<std::size_t>(w));
}

std::string VersionText(int major, int minor, int revision) {
  return "Version " + std::to_string(major) + "." + FormatFixedNumber(minor, "00") + " [Rev." +
         std::to_string(revision) + "]";
}

double RoundHalfEven(double value) {
  if (!std::isfinite(value)) return value;
  double low = std::floor(value);
  double rest = value - low;
  if (rest > 0.5) return low + 1;
  if (rest < 0.5) return low;
  return std::fmod(low, 2.0) == 0 ? low : low + 1;
}

std::optional<std::int16_t> ToInt16(double value) {
  if (!std::isfinite(value)) return std::nullopt;
  double r = RoundHalfEven(value);
  if (r < std::numeric_limits<std::int16_t>::min() || r > std::numeric_limits<std::int16_t>::max())
    return std::nullopt;
  return static_cast<std::int16_t>(r);
}

std::optional<std::int32_t> ToInt32(double value) {
  if (!std::isfinite(value)) return std::nullopt;
  double r = RoundHalfEven(value);
  if (r < std::numeric_limits<std::int32_t>::min() || r > std::numeric_limits<std::int32_t>::max())
    return std::nullopt;
  return static_cast<std::int32_t>(r);
}

std::optional<float> ToSingle(double value) {
  if (!std::isfinite(value)) return std::nullopt;
  if (std::fabs(value) > std::numeric_limits<float>::max()) return std::nullopt;
  return static_cast<float>(value);
}

}  // namespace grova
