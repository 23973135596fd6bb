/*
 * Checks the conversions between numbers and text in both directions, and the rounding and range
 * checks on the way to 16-bit, 32-bit and single values. Reading is tested in a lenient, a strict
 * and a whole-item form; writing covers free prints, masks and fixed-width deck fields. Larger
 * groups pair a row struct with a parameterized test that runs once per row, and the expected
 * texts are compared exactly, blanks and missing leading zeros included. The cases share no state
 * and can run in any order. The field writers append to the string they are given, which several
 * tests use to check fields in sequence.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

#include "case/NumberText.h"

namespace grova {
namespace {

struct TextToNumber {
  const char* text;
  double expected;
};

class NumberFromTextTest : public testing::TestWithParam<TextToNumber> {};

// EXPECT_DOUBLE_EQ allows a few units in the last place; the sweep further down asks for the exact
// value.
TEST_P(NumberFromTextTest, ReadsAsGiven) {
  EXPECT_DOUBLE_EQ(NumberFromText(GetParam().text), GetParam().expected) << GetParam().text;
}

// Blanks, tabs and line ends are skipped even inside a number, so "1 000" is 1000. Reading stops
// at the first character that cannot continue the number: "12,5" gives 12 and "1.2.3" gives 1.2. D
// counts as an exponent letter like E, and an exponent without digits is dropped. &H and &O switch
// to base 16 and 8, so "&h1g" is 1 and "&O9" has no valid digit and gives 0.
INSTANTIATE_TEST_SUITE_P(Table,
                         NumberFromTextTest,
                         testing::Values(TextToNumber{"  12.5abc", 12.5},
                                         TextToNumber{"1 000", 1000},
                                         TextToNumber{"1e3", 1000},
                                         TextToNumber{"abc", 0},
                                         TextToNumber{"-.5", -0.5},
                                         TextToNumber{"", 0},
                                         TextToNumber{"12,5", 12},
                                         TextToNumber{"\t- 2 . 5 E - 1 \n", -0.25},
                                         TextToNumber{"1.5D2", 150},
                                         TextToNumber{"2d-1", 0.2},
                                         TextToNumber{"1e", 1},
                                         TextToNumber{"1e+", 1},
                                         TextToNumber{"1.2.3", 1.2},
                                         TextToNumber{"+.75", 0.75},
                                         TextToNumber{"5.", 5},
                                         TextToNumber{".", 0},
                                         TextToNumber{"-", 0},
                                         TextToNumber{"&HFF", 255},
                                         TextToNumber{"&h1g", 1},
                                         TextToNumber{"&O17", 15},
                                         TextToNumber{"&O9", 0},
                                         TextToNumber{"9.80665", 9.80665},
                                         TextToNumber{"1E-05", 1e-5}));

// The lenient read returns 0 for both "abc" and "0"; this one returns an empty optional for the
// first. Trailing text is still accepted, as in "3x". The fallback -1 differs from the expected
// values, so an empty result cannot pass as a match.
TEST(NumberFromText, StrictReadSaysWhetherANumberStood) {
  EXPECT_FALSE(StrictNumberFromText("abc").has_value());
  EXPECT_FALSE(StrictNumberFromText("").has_value());
  EXPECT_EQ(StrictNumberFromText(" 0 ").value_or(-1), 0.0);
  EXPECT_EQ(StrictNumberFromText("3x").value_or(-1), 3.0);
}

// The fields the solver writes and the items of a case file, with blanks placed anywhere,
// read as the correctly rounded value of their digits (std::from_chars of the same digits).
TEST(NumberFromText, ReadsEveryFieldFormToTheCorrectlyRoundedValue) {
  // The fixed seed makes a failing value come back on the next run.
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> unit(-1, 1);
  std::uniform_int_distribution<int> scale(-30, 30);
  const char* forms[] = {"%.3E", "%.4E", "%.2f", "%.6g", "%.15g", "%.17g", "%.0f", "%.5e"};
  for (int i = 0; i < 20000; ++i) {
    // Magnitudes stay below 1e30, so the longest form, %.2f, needs at most 34 characters and fits
    // the buffer with its end mark.
    const double value = unit(random) * std::pow(10.0, scale(random));
    for (const char* form : forms) {
      char digits[64];
      std::snprintf(digits, sizeof digits, form, value);
      double expected = 0;
      const std::string_view text(digits);
      // Reads the digits before blanks are added, so the reference is the nearest double to the
      // printed text and not the original value, which short forms such as %.3E have already
      // rounded.
      std::from_chars(text.data(), text.data() + text.size(), expected);
      std::string blanked = " " + std::string(text) + " ";
      // The position moves with i, so over the run the extra blank falls in front of the number,
      // between its digits and next to its point or exponent. For " 12.5 " and i = 3 the text
      // becomes " 12 .5 ".
      blanked.insert(static_cast<std::size_t>(i) % blanked.size(), " ");
      // ASSERT rather than EXPECT, so a broken reader stops at its first failure instead of
      // reporting up to 160000.
      ASSERT_EQ(NumberFromText(blanked), expected) << "\"" << blanked << "\"";
      ASSERT_EQ(WholeNumberFromText(blanked).value_or(-1), expected) << "\"" << blanked << "\"";
    }
  }
}

// Unlike the strict read, this one refuses trailing text and an unfinished exponent: "3x" and "1e"
// are empty here.
TEST(NumberFromText, WholeItemMustBeOneNumber) {
  EXPECT_EQ(WholeNumberFromText(".65").value_or(-1), 0.65);
  EXPECT_EQ(WholeNumberFromText("6.5E-01").value_or(-1), 0.65);
  EXPECT_EQ(WholeNumberFromText("-0.65").value_or(1), -0.65);
  EXPECT_FALSE(WholeNumberFromText("3x").has_value());
  EXPECT_FALSE(WholeNumberFromText("1e").has_value());
  EXPECT_FALSE(WholeNumberFromText("abc").has_value());
  EXPECT_FALSE(WholeNumberFromText("").has_value());
  // A number too large for a double still counts as a number and gives infinity, not an empty
  // result; callers that need a finite value must check for it.
  EXPECT_EQ(WholeNumberFromText("1e999").value_or(0), std::numeric_limits<double>::infinity());
}

// Compared exactly, so whole powers of ten have to land on whole numbers of the axis.
TEST(NumberFromText, LogarithmOfTheStrainAxis) {
  EXPECT_EQ(Log10(1), 0.0f);
  EXPECT_EQ(Log10(0.001), -3.0f);
}

struct SingleToText {
  float value;
  const char* expected;
};

class FreePrintTest : public testing::TestWithParam<SingleToText> {};

TEST_P(FreePrintTest, WritesSignPlaceShortestFormAndOneBlank) {
  EXPECT_EQ(FreePrintNumber(GetParam().value), GetParam().expected);
}

// A positive number gets a blank in the place of the sign, one blank follows, and the zero before
// the point is left out. Up to seven digits are kept: 1234567 stays plain, while 12345678 is
// rounded to 1.234568E+07. On the small side .0001 is still plain and 1E-05 is the first exponent
// form shown.
INSTANTIATE_TEST_SUITE_P(Table,
                         FreePrintTest,
                         testing::Values(SingleToText{0.65f, " .65 "},
                                         SingleToText{9.80665f, " 9.80665 "},
                                         SingleToText{5, " 5 "},
                                         SingleToText{0, " 0 "},
                                         SingleToText{-2.5f, "-2.5 "},
                                         SingleToText{-0.5f, "-.5 "},
                                         SingleToText{1e-5f, " 1E-05 "},
                                         SingleToText{1.5e-5f, " 1.5E-05 "},
                                         SingleToText{0.0001f, " .0001 "},
                                         SingleToText{1234567, " 1234567 "},
                                         SingleToText{12345678.0f, " 1.234568E+07 "},
                                         SingleToText{-1.234567e-12f, "-1.234567E-12 "},
                                         SingleToText{3e38f, " 3E+38 "},
                                         SingleToText{0.1f, " .1 "},
                                         SingleToText{1.1f, " 1.1 "},
                                         SingleToText{200.0278f, " 200.0278 "}));

// Integers follow the same layout, with the sign or a blank in front and one blank behind.
TEST(FreePrint, Integers) {
  EXPECT_EQ(FreePrintInteger(20), " 20 ");
  EXPECT_EQ(FreePrintInteger(0), " 0 ");
  EXPECT_EQ(FreePrintInteger(-1), "-1 ");
}

// Differs from the free print in having no blanks around the number and keeping the zero before
// the point; the exponent form is the same.
TEST(ShortestNumberText, EntryFieldForm) {
  EXPECT_EQ(ShortestNumberText(0), "0");
  EXPECT_EQ(ShortestNumberText(0.65f), "0.65");
  EXPECT_EQ(ShortestNumberText(-0.65f), "-0.65");
  EXPECT_EQ(ShortestNumberText(20), "20");
  EXPECT_EQ(ShortestNumberText(1e-5f), "1E-05");
  EXPECT_EQ(ShortestNumberText(0.3f), "0.3");
}

struct MaskCase {
  double value;
  // Chooses between the single and the double formatter, which can start from different digits for
  // the same decimal input.
  bool single;
  const char* mask;
  const char* expected;
};

class MaskTest : public testing::TestWithParam<MaskCase> {};

TEST_P(MaskTest, Formats) {
  const MaskCase& c = GetParam();
  // The value is stored as a double for both formatters, so the single path must narrow it here to
  // get the binary value a real single would have.
  std::string text = c.single ? FormatMaskSingle(static_cast<float>(c.value), c.mask)
                              : FormatMask(c.value, c.mask);
  EXPECT_EQ(text, c.expected) << c.value << " under " << c.mask;
}

// 1.65 as a single is about 1.64999998, yet its 7-digit form is 1.65 and rounds to 1.7. The double
// path does likewise: 1.005 lies just below its decimal value and still gives 1.01. Rounding can
// carry into the exponent, as 9.99996 becomes 1.000E+01, and a result that rounds to zero loses
// its minus sign. Blanks leading the mask are copied to the output.
INSTANTIATE_TEST_SUITE_P(
    Table,
    MaskTest,
    testing::Values(
        // Halves away from zero on the 7-digit form of the single, not on the binary value.
        MaskCase{1.65, true, "0.0", "1.7"},
        MaskCase{2.675, true, "0.00", "2.68"},
        MaskCase{-1.65, true, "0.0", "-1.7"},
        MaskCase{2.5, true, "0", "3"},
        MaskCase{-2.5, true, "0", "-3"},
        MaskCase{0.4, true, "0", "0"},
        MaskCase{0.123, true, "0.000", "0.123"},
        MaskCase{12.3456, true, "0.0000", "12.3456"},
        MaskCase{0.00001, true, "0.000", "0.000"},
        MaskCase{-0.001, true, "0.00", "0.00"},
        MaskCase{0.000123456, true, "0.0000E+00", "1.2346E-04"},
        MaskCase{-0.0000123449, true, "0.000E+00", "-1.234E-05"},
        MaskCase{0, true, "0.0000E+00", "0.0000E+00"},
        MaskCase{0.00002, true, "0.000E+00", "2.000E-05"},
        MaskCase{123.45, true, "0.000E+0", "1.235E+2"},
        MaskCase{0.5, true, "0.0000E+0", "5.0000E-1"},
        MaskCase{9.99996, true, "0.000E+00", "1.000E+01"},
        MaskCase{25000000000.0, true, "0.0000E+00", "2.5000E+10"},
        MaskCase{5, false, "00", "05"},
        MaskCase{123, false, "00", "123"},
        MaskCase{2.675, false, "0.00", "2.68"},
        MaskCase{1.005, false, "0.00", "1.01"},
        MaskCase{3.14159, true, "   0.000", "   3.142"},
        MaskCase{0.1234567, true, "0.00000", "0.12346"}));

struct RealField {
  float value;
  // Total columns, with sign, point and exponent included.
  int width;
  const char* expected;
};

class FormatRealFieldTest : public testing::TestWithParam<RealField> {};

TEST_P(FormatRealFieldTest, WritesTheDeckField) {
  // The bar in front shows that the field is appended and that existing text is left alone.
  std::string line = "|";
  EXPECT_TRUE(FormatRealField(line, GetParam().value, GetParam().width));
  EXPECT_EQ(line, std::string("|") + GetParam().expected) << GetParam().value;
}

// The worked examples of the deck's number fields, then values whose plain form is too wide
// for the field, which are narrowed to exactly the field's width.
INSTANTIATE_TEST_SUITE_P(DeckExamples,
                         FormatRealFieldTest,
                         testing::Values(RealField{0, 10, "0.0000E+00"},
                                         RealField{9.80665f, 10, "   9.80665"},
                                         RealField{5, 10, "        5."},
                                         RealField{0.65f, 10, "      0.65"},
                                         RealField{123456789.0f, 10, "123456800."},
                                         RealField{-0.001234568f, 10, "-.00123457"},
                                         RealField{0.0001234567f, 10, "1.2346E-04"},
                                         RealField{25000000000.0f, 10, "2.5000E+10"},
                                         RealField{-35000000000.0f, 10, "-3.500E+10"},
                                         RealField{5, 5, "   5."},
                                         RealField{0.05f, 5, " 0.05"},
                                         RealField{0, 5, "   0."},
                                         RealField{-2.5f, 5, " -2.5"},
                                         RealField{0.1234f, 5, ".1234"},
                                         RealField{12.345f, 5, "12.35"},
                                         RealField{-1e-14f, 10, "-1.000E-14"},
                                         RealField{1e10f, 10, "1.0000E+10"},
                                         RealField{-0.0f, 10, "0.0000E+00"}));

// Decimals are given up until the number fits: 1234.5 in five columns becomes "1235.". The width
// counts after rounding, so 9.9999 turns into "10.00" with one decimal less than a value that
// stays below 10. Small values drop the leading zero, and in five columns a value too small to
// show becomes zero without its sign. Ten columns have room for an exponent instead.
INSTANTIATE_TEST_SUITE_P(NarrowedToTheField,
                         FormatRealFieldTest,
                         testing::Values(RealField{1.5e9f, 10, "1.5000E+09"},
                                         RealField{-1.5e8f, 10, "-1.500E+08"},
                                         RealField{1234.5f, 5, "1235."},
                                         RealField{-123.45f, 5, "-123."},
                                         RealField{9.9999f, 5, "10.00"},
                                         RealField{0.0001f, 5, ".0001"},
                                         RealField{1e-20f, 5, "   0."},
                                         RealField{-0.00003f, 5, ".0000"},
                                         RealField{0.99999f, 5, "1.000"}));

TEST(FormatRealField, ValuesThatCannotBeWrittenBecomeAsterisks) {
  // These need more than five columns even without decimals: 12345.6 would be "12346.", six
  // characters with its point. NaN and infinity have no digits to write. The return value is
  // false, but the field is still filled so that later columns keep their place.
  for (float value : {123456.0f,
                      100000.0f,
                      12345.6f,
                      -12345.0f,
                      std::numeric_limits<float>::quiet_NaN(),
                      std::numeric_limits<float>::infinity()}) {
    std::string line;
    EXPECT_FALSE(FormatRealField(line, value, 5)) << value;
    EXPECT_EQ(line, "*****") << value;
  }
  std::string line;
  EXPECT_FALSE(FormatRealField(line, -std::numeric_limits<float>::infinity(), 10));
  EXPECT_EQ(line, "**********");
}

TEST(FormatRealField, EveryFieldHasItsWidth) {
  // A sweep over magnitudes and signs: the field is always exactly w wide.
  for (int width : {5, 10}) {
    for (int e = -45; e <= 38; ++e) {
      // 9.99999 is there to carry into another digit when rounded, which is where a field could
      // grow by one column.
      for (float mantissa : {1.0f, 1.5f, 9.99999f, 4.444444f}) {
        for (float sign : {1.0f, -1.0f}) {
          float value = sign * mantissa * std::pow(10.0f, static_cast<float>(e));
          // 10^38 times the larger mantissas overflows a single; infinity has its own test above.
          if (!std::isfinite(value)) continue;
          std::string line;
          // The return value is left out on purpose of the sweep, since many of these values do
          // not fit five columns and become asterisks, which must have the full width too.
          FormatRealField(line, value, width);
          EXPECT_EQ(static_cast<int>(line.size()), width) << value << " in " << width;
        }
      }
    }
  }
}

// The six fields go into one string without separators, so a field of the wrong width shifts the
// rest and shows in the single comparison. 12 in one column gives one asterisk and 123456 in five
// gives five, which is the run of six.
TEST(FormatIntField, RightAlignsOrWritesAsterisks) {
  std::string line;
  FormatIntField(line, 20, 5);
  FormatIntField(line, -1, 5);
  FormatIntField(line, 7, 1);
  FormatIntField(line, 12, 1);
  FormatLongField(line, 123456, 5);
  // 40000 lies beyond the 16-bit range but has five digits, so it must be written and not
  // replaced.
  FormatLongField(line, 40000, 5);
  EXPECT_EQ(line, "   20   -17******40000");
  // The sign takes a column: -9999 fills five exactly, -10000 needs six.
  EXPECT_TRUE(IntFitsField(-9999, 5));
  EXPECT_FALSE(IntFitsField(-10000, 5));
}

struct FixedNumberCase {
  double value;
  const char* mask;
  const char* expected;
};

class FormatFixedNumberTest : public testing::TestWithParam<FixedNumberCase> {};

TEST_P(FormatFixedNumberTest, FitsTheMaskWhereTheValueFits) {
  const FixedNumberCase& c = GetParam();
  EXPECT_EQ(FormatFixedNumber(c.value, c.mask), c.expected) << c.value << " under " << c.mask;
}

// The mask's length limits the text by cutting decimals, not by rounding again: 12.34 under "0.00"
// may have four characters and becomes 12.3, and -1.50 loses its last zero because the sign
// counts. When the cut reaches the point, the point goes too. Integer digits are not cut, so
// 1234.5 under "0.0" keeps its four digits and grows past the mask.
INSTANTIATE_TEST_SUITE_P(Table,
                         FormatFixedNumberTest,
                         testing::Values(FixedNumberCase{0, "00", "00"},
                                         FixedNumberCase{5, "00", "05"},
                                         FixedNumberCase{123, "00", "123"},  // longer, not cut
                                         FixedNumberCase{-0.001, "0.00", "0.00"},  // no sign
                                         FixedNumberCase{-0.001, "0.0", "0.0"},
                                         FixedNumberCase{-5, "000", "-005"},
                                         FixedNumberCase{-1.5, "0.00", "-1.5"},   // decimal cut
                                         FixedNumberCase{12.34, "0.00", "12.3"},  // decimal cut
                                         FixedNumberCase{123.45, "0.0", "123"},   // point goes
                                         FixedNumberCase{1234.5, "0.0", "1234"},  // integer only
                                         FixedNumberCase{7, "###0", "   7"}));    // padded in front

// The second number is written with two digits, so 0 appears as "00".
TEST(FormatFixedNumber, SplashVersionLine) {
  EXPECT_EQ(VersionText(2, 0, 1), "Version 2.00 [Rev.1]");
}

// Longer text comes back whole, unlike the deck's integer fields, so the caller has to check the
// width where columns matter.
TEST(RightAlign, PadsInFrontAndLeavesLongerText) {
  EXPECT_EQ(RightAlign("12", 5), "   12");
  EXPECT_EQ(RightAlign("123456", 5), "123456");
}

TEST(IntegerReads, RoundHalfToEven) {
  EXPECT_EQ(RoundHalfEven(2.5), 2);
  EXPECT_EQ(RoundHalfEven(3.5), 4);
  EXPECT_EQ(RoundHalfEven(-2.5), -2);
  EXPECT_EQ(RoundHalfEven(2.4999), 2);
  EXPECT_EQ(RoundHalfEven(-2.6), -3);
}

// Rounding comes before the range check: 32767.4 becomes 32767 and passes, though it is above the
// largest 16-bit value. NaN and infinity give an empty result as well.
TEST(CheckedConversion, OutOfRangeIsReported) {
  EXPECT_EQ(ToInt16(32767).value_or(0), 32767);
  EXPECT_EQ(ToInt16(-32768).value_or(0), -32768);
  EXPECT_EQ(ToInt16(32767.4).value_or(0), 32767);
  EXPECT_FALSE(ToInt16(32767.5).has_value());  // rounds to 32768
  EXPECT_FALSE(ToInt16(-40000).has_value());
  EXPECT_FALSE(ToInt16(std::numeric_limits<double>::quiet_NaN()).has_value());
  // A half goes to the even 0 here; the fallback is 9 because 0 would hide an empty result.
  EXPECT_EQ(ToInt16(0.5).value_or(9), 0);
  EXPECT_EQ(ToInt32(2147483647).value_or(0), 2147483647);
  EXPECT_FALSE(ToInt32(2147483648.0).has_value());
  EXPECT_FALSE(ToInt32(std::numeric_limits<double>::infinity()).has_value());
  // Narrowing may round, so 0.65 becomes the nearest single; only a value beyond the single range,
  // about 3.4e38, is refused.
  EXPECT_EQ(ToSingle(0.65).value_or(0), 0.65f);
  EXPECT_FALSE(ToSingle(1e39).has_value());
}

}  // namespace
}  // namespace grova
