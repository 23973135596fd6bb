// The solver's number formatter: exact digits in its fixed forms, and a round trip through
// the reader every number of the outputs goes through.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "case/NumberText.h"
#include "solver/core/FastNumberText.h"

namespace grova::solver {
namespace {

struct FormatRow {
  double value;
  // Digits after the point of the mantissa; with 0 the point is left out as well.
  int decimals;
  const char* scientific;
};

class Scientific : public ::testing::TestWithParam<FormatRow> {};

TEST_P(Scientific, WritesTheDigits) {
  char buffer[32];
  // The returned length bounds the text, so the check does not rely on a terminating null.
  const int n = WriteScientific(GetParam().value, GetParam().decimals, buffer);
  EXPECT_EQ(std::string(buffer, n), GetParam().scientific);
}

// Rounding can carry into the exponent: 9.9996 to three decimals is 10.000, written 1.000E+01,
// while 9.9994 stays 9.999E+00. The exponent has two digits, so 1e-100 falls to zero and 3e120 is
// held at 9.999E+99. A zero has no sign. Non-finite values are right-aligned to the width of an
// unsigned number, 9 columns for 3 decimals and 12 for 6.
INSTANTIATE_TEST_SUITE_P(Values,
                         Scientific,
                         ::testing::Values(FormatRow{0.0, 3, "0.000E+00"},
                                           FormatRow{-0.0, 3, "0.000E+00"},
                                           FormatRow{1.0, 3, "1.000E+00"},
                                           FormatRow{-1.2345e-3, 3, "-1.235E-03"},
                                           FormatRow{9.9996, 3, "1.000E+01"},
                                           FormatRow{9.9994, 3, "9.999E+00"},
                                           FormatRow{123456.0, 6, "1.234560E+05"},
                                           FormatRow{1e-100, 3, "0.000E+00"},
                                           FormatRow{3e120, 3, "9.999E+99"},
                                           FormatRow{1e-99, 3, "1.000E-99"},
                                           FormatRow{0.1, 0, "1E-01"},
                                           // Never a number: every reader refuses these.
                                           FormatRow{NAN, 3, "      NaN"},
                                           FormatRow{INFINITY, 6, "         INF"},
                                           FormatRow{-INFINITY, 3, "     -INF"}));

// A value that is not finite never becomes a number on its way through the writer and the
// application's number reader.
TEST(Scientific, NonFiniteValuesReadAsNoNumber) {
  char buffer[32];
  for (double v : {NAN, INFINITY, -INFINITY}) {
    for (int decimals : {3, 6}) {
      // The formatter fills the buffer while the constructor's arguments are evaluated, so the
      // text is there before it is copied.
      const std::string text(buffer, WriteScientific(v, decimals, buffer));
      EXPECT_FALSE(StrictNumberFromText(text)) << text;
      EXPECT_FALSE(WholeNumberFromText(text)) << text;
    }
    WriteScientificField(v, buffer);
    // This field is ten columns wide for every value, so the length is fixed here and not taken
    // from the call.
    EXPECT_FALSE(WholeNumberFromText(std::string(buffer, 10))) << std::string(buffer, 10);
    const std::string fixed(buffer, WriteFixed(v, 2, buffer));
    EXPECT_FALSE(StrictNumberFromText(fixed)) << fixed;
  }
}

TEST(Fixed, WritesTheDigits) {
  char buffer[40];
  EXPECT_EQ(std::string(buffer, WriteFixed(-12.345, 2, buffer)), "-12.35");
  // Rounded to two decimals nothing but zero remains, and the minus sign goes with it.
  EXPECT_EQ(std::string(buffer, WriteFixed(-0.001, 2, buffer)), "0.00");
  EXPECT_EQ(std::string(buffer, WriteFixed(7, 0, buffer)), "7");
  EXPECT_EQ(std::string(buffer, WriteFixed(0.5, 3, buffer)), "0.500");
}

TEST(Scientific, RoundTripsWithinHalfALastDigit) {
  // The fixed seed repeats the same values on each run, so a failure can be reproduced.
  std::mt19937_64 random(5);
  // Staying within 90 orders of magnitude keeps clear of the two-digit exponent's ends, where
  // values become zero or 9.999E+99 and no round trip holds.
  std::uniform_real_distribution<double> exponent(-90, 90);
  std::uniform_real_distribution<double> sign(-1, 1);
  char buffer[32];
  for (int i = 0; i < 200000; ++i) {
    // Drawing the exponent spreads the values evenly over the orders of magnitude; only the sign
    // of the second number is used.
    const double v = std::copysign(std::pow(10.0, exponent(random)), sign(random));
    for (int decimals : {3, 6}) {
      const int n = WriteScientific(v, decimals, buffer);
      const double back = NumberFromText(std::string_view(buffer, n));
      // The worth of the last written digit. For 1234 with 3 decimals, written 1.234E+03, it is
      // 10^(3 - 3) = 1, so the error may be 0.5. The factors just above 1 in the check allow for
      // rounding in the test's own arithmetic.
      const double unit = std::pow(10.0, std::floor(std::log10(std::fabs(v))) - decimals);
      ASSERT_LE(std::fabs(back - v), 0.5000001 * unit * 1.0000001) << buffer;
    }
  }
}

// The history files' field is the general form with its sign place, for every kind of value
// (random magnitudes and signs, rounding ties, the zero, tiny, huge and non-finite ones).
TEST(ScientificField, IsTheGeneralFormWithItsSignPlace) {
  std::mt19937_64 random(7);
  // Wider than two exponent digits can hold, so that the values held at zero and at 9.999E+99 are
  // drawn too.
  std::uniform_real_distribution<double> exponent(-110, 110);
  std::uniform_real_distribution<double> sign(-1, 1);
  std::vector<double> values{0.0,
                             -0.0,
                             9.9995,
                             -9.9995,
                             1e-99,
                             -1e-100,
                             3e120,
                             -3e120,
                             NAN,
                             INFINITY,
                             -INFINITY,
                             1.0,
                             -1.0,
                             0.00012345};
  for (int i = 0; i < 200000; ++i) {
    values.push_back(std::copysign(std::pow(10.0, exponent(random)), sign(random)));
  }
  char general[32];
  char field[16];
  for (double v : values) {
    const int n = WriteScientific(v, 3, general);
    // With 3 decimals an unsigned number takes 9 characters and gets a blank in front; a negative
    // one takes 10 and fills the field. -INF is already padded to 9, so it gets the blank too.
    const std::string expected = (n < 10 ? " " : "") + std::string(general, n);
    WriteScientificField(v, field);
    // Comparing text and not values lets NaN take part, which would never equal itself.
    ASSERT_EQ(std::string(field, 10), expected) << v;
  }
}

// The history field: ten columns, the fixed form wherever it holds more digits than the
// exponent form, read back within half a unit of its last digit.
TEST(HistoryField, HoldsAsManyDigitsAsFit) {
  // After the sign place nine characters remain. 9.999999996 rounds up to 10, whose extra digit
  // before the point costs one decimal. 1e-4 would be 0.0001000 in fixed form, four digits and no
  // more than 1.000E-04 holds, so the exponent form is used; -0.00123456 keeps five digits in
  // fixed form.
  const std::pair<double, const char*> examples[] = {{2.65549034, " 2.6554903"},
                                                     {-0.00123456, "-0.0012346"},
                                                     {265.549034, " 265.54903"},
                                                     {9.999999996, " 10.000000"},
                                                     {12345678.4, " 12345678."},
                                                     {1e-4, " 1.000E-04"},
                                                     {0.0, " 0.000E+00"},
                                                     {3e9, " 3.000E+09"},
                                                     {NAN, "       NaN"}};
  char field[16];
  for (const auto& [value, text] : examples) {
    WriteHistoryField(value, field);
    EXPECT_EQ(std::string(field, 10), text) << value;
  }
  std::mt19937_64 random(11);
  // From 0.001 to 1e8, the range where the fixed form holds more digits; the check for 'E' below
  // relies on it.
  std::uniform_real_distribution<double> exponent(-3, 8);
  std::uniform_real_distribution<double> sign(-1, 1);
  for (int i = 0; i < 200000; ++i) {
    const double v = std::copysign(std::pow(10.0, exponent(random)), sign(random));
    WriteHistoryField(v, field);
    const std::string text(field, 10);
    ASSERT_EQ(text.find('E'), std::string::npos) << v;
    const double back = NumberFromText(text);
    const std::size_t point = text.find('.');
    // Columns count from 0 to 9, so a point in column p leaves 9 - p decimals. In " 265.54903" the
    // point is in column 4, which gives 5 decimals and a unit of 1e-5.
    const double unit = std::pow(10.0, -static_cast<double>(9 - point));
    ASSERT_LE(std::fabs(back - v), 0.5000001 * unit) << text;
    // Five significant digits or more.
    ASSERT_LE(unit, std::fabs(v) * 1.0000001e-4) << text;
  }
}

}  // namespace
}  // namespace grova::solver
