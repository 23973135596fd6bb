/*
 * Checks the two steps that turn a Fortran-style format into a list of fields: FormatToColumnMask
 * writes one digit per column, and ColumnMaskFields reads that mask back as first columns and
 * widths. Each step has a table of cases and a parameterized test, which compares the result when
 * the case's error is empty and the whole message otherwise. The second table starts from formats
 * as well, so its cases run through both functions.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "wave/WaveFile.h"

namespace grova {
namespace {

std::string Repeat(const std::string& piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

// The count covers all the pairs, with none added around them: Nested(2, "X") is ((X)).
std::string Nested(int pairs, const std::string& inner) {
  return std::string(pairs, '(') + inner + std::string(pairs, ')');
}

// The mask of one 10-column field. 0 marks a skipped column, 2 the first column of a field and 1
// each further one, so fields that touch stay apart: (2I3) gives 211211, two fields of three
// columns.
const std::string kF10 = "2" + std::string(9, '1');

struct MaskCase {
  const char* why;
  std::string format;
  std::string mask;   // expected mask when `error` is empty
  std::string error;  // expected message, or empty when the format reads
};

void PrintTo(const MaskCase& c, std::ostream* os) {
  *os << c.why;
}

class FormatToColumnMaskTable : public ::testing::TestWithParam<MaskCase> {};

TEST_P(FormatToColumnMaskTable, GivesTheMaskOrRefuses) {
  const MaskCase& c = GetParam();
  // Text already in the mask must not survive a successful read; the (8G10.2) case expects an
  // empty mask and would show it.
  std::string mask = "left over";
  std::string error;
  const bool ok = FormatToColumnMask(c.format, mask, error);
  if (c.error.empty()) {
    ASSERT_TRUE(ok) << error;
    EXPECT_EQ(mask, c.mask);
  } else {
    EXPECT_FALSE(ok);
    EXPECT_EQ(error, c.error);
  }
}

const std::string kUnclosed = "フォーマットのかっこの対応が正しくありません（「）」が足りません）";
const std::string kUnopened = "フォーマットのかっこの対応が正しくありません（「）」が多すぎます）";
const std::string kTooDeep = "フォーマットのかっこの入れ子が9重を超えています";
const std::string kCountTooBig = "フォーマットの繰り返し数が32767を超えています";
const std::string kTooWide = "フォーマットの桁数が32767を超えています";

// In (1P8E10.3) passing over the P leaves 18E10.3, hence 18 fields. (4000F10.2) would need 40000
// columns, and (2(20000X)) is refused although one pass of 20000 fits. F10.2)( has as many opening
// as closing parentheses, so it is refused for their order, not their number.
INSTANTIATE_TEST_SUITE_P(
    Formats,
    FormatToColumnMaskTable,
    ::testing::Values(
        MaskCase{
            "the sample wave's format: eight 10-column fields", "(8F10.2)", Repeat(kF10, 8), ""},
        MaskCase{"five skipped columns, then one field", "(5X,F10.2)", "00000" + kF10, ""},
        MaskCase{"a repeated group: 34 columns, six 5-column fields",
                 "(2(3F5.1,2X))",
                 Repeat(Repeat("21111", 3) + "00", 2),
                 ""},
        MaskCase{"P is passed over, so 1 and 8 join into 18", "(1P8E10.3)", Repeat(kF10, 18), ""},
        MaskCase{"G is no field: a mask without a field", "(8G10.2)", "", ""},
        MaskCase{
            "lower-case letters, I and D fields", "(i4,2d6.1)", "2111" + Repeat("211111", 2), ""},
        MaskCase{"A with a width skips that many columns",
                 "(A10,F3.0)",
                 std::string(10, '0') + "211",
                 ""},
        MaskCase{
            "5H skips five columns and passes over its text", "(5HABCDE,F3.0)", "00000211", ""},
        MaskCase{"a field without a width has one column", "(F,2X,I0)", "2002", ""},
        MaskCase{"nine nested pairs read", Nested(9, "F10.2"), kF10, ""},
        MaskCase{"ten nested pairs are refused", Nested(10, "F10.2"), "", kTooDeep},
        MaskCase{"the largest repeat count", "(32767X)", std::string(32767, '0'), ""},
        MaskCase{"a repeat count above 32767", "(32768X)", "", kCountTooBig},
        MaskCase{"a mask wider than 32767 columns", "(4000F10.2)", "", kTooWide},
        MaskCase{"a group repeated beyond 32767 columns", "(2(20000X))", "", kTooWide},
        MaskCase{"a width beyond 32767 columns", "(F40000.0)", "", kTooWide},
        MaskCase{"an unclosed group", "(8F10.2", "", kUnclosed},
        MaskCase{"a format that ends in an open group", "(2(3F5.1,2X)", "", kUnclosed},
        MaskCase{"a closing parenthesis too many", "(8F10.2))", "", kUnopened},
        MaskCase{"a closing parenthesis before any opening", "F10.2)(", "", kUnopened}));

struct FieldCase {
  const char* why;
  std::string format;
  std::vector<WaveField> fields;
  std::string error;
};

void PrintTo(const FieldCase& c, std::ostream* os) {
  *os << c.why;
}

class ColumnMaskFieldsTable : public ::testing::TestWithParam<FieldCase> {};

TEST_P(ColumnMaskFieldsTable, ListsFieldsOrRefuses) {
  const FieldCase& c = GetParam();
  std::string mask;
  std::string error;
  // The refusals in this table come from ColumnMaskFields, so each format, even (101F1.0), must
  // first give a mask.
  ASSERT_TRUE(FormatToColumnMask(c.format, mask, error)) << error;
  std::vector<WaveField> fields;
  const bool ok = ColumnMaskFields(mask, fields, error);
  if (c.error.empty()) {
    ASSERT_TRUE(ok) << error;
    // The loop below indexes both lists with one counter, so unequal sizes have to stop the test
    // here.
    ASSERT_EQ(fields.size(), c.fields.size());
    for (std::size_t i = 0; i < fields.size(); ++i) {
      EXPECT_EQ(fields[i].firstColumn, c.fields[i].firstColumn) << "field " << i + 1;
      EXPECT_EQ(fields[i].width, c.fields[i].width) << "field " << i + 1;
    }
  } else {
    EXPECT_FALSE(ok);
    EXPECT_EQ(error, c.error);
  }
}

// Each pair is a first column, counted from 1, and a width. In (2(3F5.1,2X)) one pass takes 3 x 5
// + 2 = 17 columns, so the second group starts at column 18.
INSTANTIATE_TEST_SUITE_P(
    Masks,
    ColumnMaskFieldsTable,
    ::testing::Values(
        FieldCase{"skipped columns in front", "(5X,F10.2)", {{6, 10}}, ""},
        FieldCase{"two groups of three with gaps",
                  "(2(3F5.1,2X))",
                  {{1, 5}, {6, 5}, {11, 5}, {18, 5}, {23, 5}, {28, 5}},
                  ""},
        FieldCase{"fields back to back", "(2I3)", {{1, 3}, {4, 3}}, ""},
        FieldCase{
            "no field", "(8G10.2)", {}, "フォーマットにデータの項目（E, F, D, I）がありません"},
        FieldCase{
            "101 fields", "(101F1.0)", {}, "フォーマットのデータ項目が1行に100個を超えています"}));

// The largest number of fields that reads, next to the refused 101. The last field follows 99
// fields of two columns, so it starts at 99 x 2 + 1 = 199.
TEST(ColumnMaskFields, HundredFieldsRead) {
  std::string mask;
  std::string error;
  ASSERT_TRUE(FormatToColumnMask("(100F2.0)", mask, error));
  std::vector<WaveField> fields;
  ASSERT_TRUE(ColumnMaskFields(mask, fields, error)) << error;
  ASSERT_EQ(fields.size(), 100u);
  EXPECT_EQ(fields.back().firstColumn, 199);
}

}  // namespace
}  // namespace grova
