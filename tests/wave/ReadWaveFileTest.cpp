/*
 * Checks the path of a wave record from the bytes of a file to scaled accelerations. The read
 * tests write their bytes to a temporary file, or name a path directly, fill a WaveReadRequest and
 * compare the WaveReadResult: its status first, since that decides whether values or only a
 * message can be expected. Further tests cover the warning for loosely written numbers, the reuse
 * of one result for several reads, and the installed sample wave. The scaling tests build a result
 * by hand instead, so they depend on no file.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/case/TestFolder.h"
#include "wave/WaveFile.h"

namespace grova {
namespace {

// A file in a fresh folder under the system's temporary folder, removed with the fixture.
class WaveFileFixture {
 public:
  // Each call uses the same file name, so a second call on one fixture replaces the content of the
  // first. A test with several reads must therefore read each file before it writes the next.
  std::string Write(const std::string& bytes) {
    const std::string path = folder_.File("wave.acc");
    // Binary mode keeps the bytes as given. In text mode Windows would turn each \n into \r\n, and
    // the cases that tell LF from CR LF would no longer test what they say.
    std::FILE* f = std::fopen(path.c_str(), "wb");
    EXPECT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    return path;
  }

 private:
  testing_support::TestFolder folder_;
};

// Right-aligns the text in ten columns: "9.00" gets six blanks in front, and an empty text becomes
// a blank field. The text must have at most 10 characters, because the subtraction is unsigned and
// would wrap round to a huge count.
std::string Field10(const std::string& text) {
  return std::string(10 - text.size(), ' ') + text;
}

// n lines of eight 10-column fields holding 1, 2, 3, ... from `first`, each ended by `eol`.
std::string EightPerLine(int lines, int first, const std::string& eol) {
  std::string text;
  int v = first;
  for (int j = 0; j < lines; ++j) {
    // The value runs on across the lines, so with first = 1 the second line holds 9 to 16. A
    // negative start works as well: one line from -9 holds -9 to -2.
    for (int k = 0; k < 8; ++k) text += Field10(std::to_string(v++) + ".00");
    text += eol;
  }
  return text;
}

// One file and request with the outcome to expect. For a Failed case the values stay empty and are
// not compared.
struct ReadCase {
  const char* why;
  std::string content;
  int headerLines;
  std::int32_t count;
  std::string format;
  WaveReadStatus status;
  std::vector<float> values;  // expected values, in order (all of them)
  std::string message;        // expected message; for Failed, a part of it
};

// GoogleTest finds this overload through the namespace of the type and prints the case's
// description for a failing parameter instead of its raw bytes.
void PrintTo(const ReadCase& c, std::ostream* os) {
  *os << c.why;
}

class ReadWaveFileTable : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadWaveFileTable, ReadsAsTheFormatSays) {
  const ReadCase& c = GetParam();
  // Declared before the read and alive to the end of the test, so the folder still exists when
  // ReadWaveFile opens the path.
  WaveFileFixture files;
  WaveReadRequest request;
  request.path = files.Write(c.content);
  request.headerLines = c.headerLines;
  request.count = c.count;
  request.format = c.format;
  WaveReadResult result;
  ReadWaveFile(request, result);
  // A wrong status ends the test, since the checks below depend on it; the message is printed to
  // tell why the read went another way.
  ASSERT_EQ(result.status, c.status) << result.message;
  if (c.status == WaveReadStatus::Failed) {
    // A part is enough here, so a case can leave out text around it: the unbalanced format looks
    // only for the words on the parentheses, not for which one is missing.
    EXPECT_NE(result.message.find(c.message), std::string::npos) << result.message;
    return;
  }
  // Here the whole text counts. A Complete read must give an empty message, and a Short one the
  // notice with the reduced count.
  EXPECT_EQ(result.message, c.message);
  ASSERT_EQ(result.values.size(), c.values.size());
  for (std::size_t i = 0; i < c.values.size(); ++i) {
    // Compares within 4 units in the last place, as decimals such as 123.4 have no exact float.
    EXPECT_FLOAT_EQ(result.values[i], c.values[i]) << "value " << i + 1;
  }
}

// Both ends are included, so Range(1, 9) has nine values.
std::vector<float> Range(int first, int last) {
  std::vector<float> v;
  for (int i = first; i <= last; ++i) v.push_back(static_cast<float>(i));
  return v;
}

// Two lines, so a case that starts with it passes 2 as its header lines; the case with 3 lines of
// data then begins its values on the third line of the file.
const std::string kHeader = "title line\r\nsecond header line\r\n";

// In the shortage case, substr(0, 50) keeps five fields of the third line, and 8 + 8 + 5 = 21
// values are found; the full line after it is not read, as a short line ends the data. The same
// rule makes an empty first data line fail although 16 values follow. In "12345      7.259" the 9
// stands in column 16, so the field ends at 7.25. The bytes 82 A0 are one character, which 1X
// skips whole. In free format the comma that starts a line stands for an empty value, read as 0.
INSTANTIATE_TEST_SUITE_P(
    Files,
    ReadWaveFileTable,
    ::testing::Values(ReadCase{"NACC 9 with (8F10.2): the 9th value is the first of line 2",
                               kHeader + EightPerLine(3, 1, "\r\n"),
                               2,
                               9,
                               "(8F10.2)",
                               WaveReadStatus::Complete,
                               Range(1, 9),
                               ""},
                      ReadCase{"LF line ends read as CR LF do",
                               "title\nsecond\n" + EightPerLine(2, 1, "\n"),
                               2,
                               16,
                               "(8F10.2)",
                               WaveReadStatus::Complete,
                               Range(1, 16),
                               ""},
                      ReadCase{"a last line without a line end counts",
                               EightPerLine(1, 1, "\r\n") + Field10("9.00"),
                               0,
                               9,
                               " (8F10.2) ",
                               WaveReadStatus::Complete,
                               Range(1, 9),
                               ""},
                      ReadCase{"3rd data line holds 5 of 8 values, NACC 3000: shortage with 21",
                               kHeader + EightPerLine(2, 1, "\r\n") +
                                   EightPerLine(1, 17, "").substr(0, 50) + "\r\n" +
                                   EightPerLine(1, 22, "\r\n"),
                               2,
                               3000,
                               "(8F10.2)",
                               WaveReadStatus::Short,
                               Range(1, 21),
                               "波形データ数を21に縮小します"},
                      ReadCase{"(5X,F10.2): columns 6 to 15 only, column 16 not read",
                               "12345     -3.5\r\n12345      7.259",
                               0,
                               2,
                               "(5X,F10.2)",
                               WaveReadStatus::Complete,
                               {-3.5f, 7.25f},
                               ""},
                      ReadCase{"a D exponent, blanks inside a field, a blank field",
                               " 1.234D+02     1 2.5          -1.5d-1\r\n",
                               0,
                               4,
                               "(4F10.2)",
                               WaveReadStatus::Complete,
                               {123.4f, 12.5f, 0.0f, -0.15f},
                               ""},
                      ReadCase{"the decimals of a descriptor are not applied",
                               "     12345",
                               0,
                               1,
                               "(F10.2)",
                               WaveReadStatus::Complete,
                               {12345.0f},
                               ""},
                      ReadCase{"a field cut short by the line end reads as far as it goes",
                               "       1.5       2.5\r\n  3.5",
                               0,
                               3,
                               "(2F10.2)",
                               WaveReadStatus::Complete,
                               {1.5f, 2.5f, 3.5f},
                               ""},
                      ReadCase{"columns count characters of code page 932",
                               std::string("\x82\xA0") + "  1.5\r\n",
                               0,
                               1,
                               "(1X,F5.1)",
                               WaveReadStatus::Complete,
                               {1.5f},
                               ""},
                      ReadCase{"header lines are not decoded",
                               std::string("\xFF\xFE bytes of no code page\r\n") + "       4.5\r\n",
                               1,
                               1,
                               "(F10.2)",
                               WaveReadStatus::Complete,
                               {4.5f},
                               ""},
                      ReadCase{"free format when the format is blank",
                               "h\r\n1.5, 2.5  3.5\r\n,4.5\r\n",
                               1,
                               5,
                               "   ",
                               WaveReadStatus::Complete,
                               {1.5f, 2.5f, 3.5f, 0.0f, 4.5f},
                               ""},
                      ReadCase{"free format stops short at the end of the file",
                               "1 2 3\r\n",
                               0,
                               5,
                               "",
                               WaveReadStatus::Short,
                               {1.0f, 2.0f, 3.0f},
                               "波形データ数を3に縮小します"},
                      ReadCase{"an empty first data line is a short line of no values",
                               kHeader + "\r\n" + EightPerLine(2, 1, "\r\n"),
                               2,
                               16,
                               "(8F10.2)",
                               WaveReadStatus::Failed,
                               {},
                               "ヘッダー行のあとに波形データがありません"},
                      ReadCase{"a file that ends right after its header",
                               kHeader,
                               2,
                               10,
                               "(8F10.2)",
                               WaveReadStatus::Failed,
                               {},
                               "ヘッダー行のあとに波形データがありません"},
                      ReadCase{"a file that ends within its header",
                               "only one line\r\n",
                               2,
                               10,
                               "(8F10.2)",
                               WaveReadStatus::Failed,
                               {},
                               "ヘッダー行（2行）の途中で終わっています"},
                      ReadCase{"a record of zeros",
                               Field10("0.00") + Field10("0.00") + "\r\n",
                               0,
                               2,
                               "(8F10.2)",
                               WaveReadStatus::Failed,
                               {},
                               "波形データがすべて0です"},
                      ReadCase{"a format without a field",
                               Field10("1.00"),
                               0,
                               1,
                               "(8G10.2)",
                               WaveReadStatus::Failed,
                               {},
                               "フォーマットにデータの項目（E, F, D, I）がありません"},
                      ReadCase{"an unbalanced format",
                               Field10("1.00"),
                               0,
                               1,
                               "(8F10.2",
                               WaveReadStatus::Failed,
                               {},
                               "かっこの対応が正しくありません"},
                      ReadCase{"a value beyond single precision",
                               "    1.0E50",
                               0,
                               1,
                               "(F10.2)",
                               WaveReadStatus::Failed,
                               {},
                               "1行目: 1桁目からの値が大きすぎます"},
                      ReadCase{"a data line that is not code page 932",
                               "\x81\x20\x81   1.0",
                               0,
                               1,
                               "(F10.2)",
                               WaveReadStatus::Failed,
                               {},
                               "1行目: 文字コード932として読めない文字があります"},
                      ReadCase{"a count of 0",
                               Field10("1.00"),
                               0,
                               0,
                               "(F10.2)",
                               WaveReadStatus::Failed,
                               {},
                               "データ数が0もしくは負の値です"},
                      ReadCase{"a count above what one read holds",
                               Field10("1.00"),
                               0,
                               100001,
                               "(F10.2)",
                               WaveReadStatus::Failed,
                               {},
                               "データ数が100000を超えています"}));

// The two counts are kept apart because they mean different things: nonNumbers counts values that
// became 0 for want of a number, partNumbers those where a leading number was used and the rest
// dropped.
struct LenientCase {
  const char* why;
  std::string content;
  std::string format;
  std::vector<float> values;
  std::int32_t nonNumbers;
  std::int32_t partNumbers;
  std::string warning;  // LenientValuesWarning with the lead "x: "
};

void PrintTo(const LenientCase& c, std::ostream* os) {
  *os << c.why;
}

class LenientValuesTable : public ::testing::TestWithParam<LenientCase> {};

// The lenient rule stays (what is no number reads 0, a number reads as far as it goes), and
// the read counts such values for the warning.
TEST_P(LenientValuesTable, CountsValuesReadOtherThanAsWritten) {
  const LenientCase& c = GetParam();
  WaveFileFixture files;
  WaveReadRequest request;
  request.path = files.Write(c.content);
  // The count comes from the expected values, so a case that loses a value ends as Short and fails
  // at the status check. The header count keeps its default, as the contents begin with data.
  request.count = static_cast<std::int32_t>(c.values.size());
  request.format = c.format;
  WaveReadResult result;
  ReadWaveFile(request, result);
  ASSERT_EQ(result.status, WaveReadStatus::Complete) << result.message;
  ASSERT_EQ(result.values.size(), c.values.size());
  for (std::size_t i = 0; i < c.values.size(); ++i) {
    EXPECT_FLOAT_EQ(result.values[i], c.values[i]) << "value " << i + 1;
  }
  // The values alone can't show the difference: a blank field and the text abc both read 0, but
  // only abc is counted.
  EXPECT_EQ(result.nonNumbers, c.nonNumbers);
  EXPECT_EQ(result.partNumbers, c.partNumbers);
  // The lead stands before each line of the warning. Each kind that occurred gets one line, joined
  // by \n with none at the end, and with both counts 0 the text is empty.
  EXPECT_EQ(LenientValuesWarning(result, "x: "), c.warning);
}

// In the first case NaN, inf and abc make three non-numbers, and 12x0. is one part number read as
// 12. &H10 is hexadecimal and reads 16 without being counted. In fixed columns blanks inside a
// field are dropped, so 1 2.5 is a full number, 12.5. A lone minus sign has no digits and counts
// as no number, while 1.2.3 stops at the second point and 3e at the letter. The neighbouring
// string literals join into one line of text.
INSTANTIATE_TEST_SUITE_P(
    Files,
    LenientValuesTable,
    ::testing::Values(
        LenientCase{"free format: NaN, inf and abc read 0, 12x0. reads 12",
                    "1.5 NaN inf\r\nabc 12x0. -2\r\n",
                    "",
                    {1.5f, 0, 0, 0, 12, -2},
                    3,
                    1,
                    "x: 波形データのうち3個は数値でないため0として読みました\n"
                    "x: 波形データのうち1個は数値のあとに余分な文字があるため数値の部分だけを読"
                    "みました"},
        LenientCase{"fixed columns: a blank field, &H10 and 1 2.5 (blanks ignored) are numbers",
                    Field10("") + Field10("&H10") + Field10("1 2.5") + Field10("1.0D1") + "\r\n",
                    "(4F10.2)",
                    {0, 16, 12.5f, 10},
                    0,
                    0,
                    ""},
        LenientCase{"fixed columns: -, 1.2.3 and 3e read 0, 1.2 and 3",
                    Field10("-") + Field10("1.2.3") + Field10("3e") + Field10("7") + "\r\n",
                    "(4F10.2)",
                    {0, 1.2f, 3, 7},
                    1,
                    2,
                    "x: 波形データのうち1個は数値でないため0として読みました\n"
                    "x: 波形データのうち2個は数値のあとに余分な文字があるため数値の部分だけを読"
                    "みました"},
        LenientCase{"the sample wave's own numbers",
                    Field10("-1.23") + Field10(".5") + Field10("+4.") + "\r\n",
                    "(3F10.2)",
                    {-1.23f, 0.5f, 4},
                    0,
                    0,
                    ""}));

// The count and the format are valid, so that the missing path is what makes the read fail, and
// the message has to contain that path.
TEST(ReadWaveFile, MissingFileFailsNamingIt) {
  WaveReadRequest request;
  request.path = "/nonexistent/folder/wave.acc";
  request.count = 10;
  request.format = "(8F10.2)";
  WaveReadResult result;
  ReadWaveFile(request, result);
  EXPECT_EQ(result.status, WaveReadStatus::Failed);
  EXPECT_NE(result.message.find("/nonexistent/folder/wave.acc"), std::string::npos);
}

// One result object goes through three reads, each finding less than the one before: 32 values,
// then 8, then none. Anything not reset by ReadWaveFile would show up in the later checks.
TEST(ReadWaveFile, ValuesOfAnEarlierReadNeverLeak) {
  WaveFileFixture files;
  WaveReadRequest request;
  request.format = "(8F10.2)";
  request.path = files.Write(EightPerLine(4, 1, "\r\n"));
  request.count = 32;
  WaveReadResult result;
  ReadWaveFile(request, result);
  ASSERT_EQ(result.status, WaveReadStatus::Complete);
  // The values rise from 1 to 32, so the largest is the last. Positions count from 1, not from 0.
  EXPECT_EQ(result.peakIndex, 32);

  request.path = files.Write(EightPerLine(1, -9, "\r\n"));  // -9 .. -2
  ReadWaveFile(request, result);
  // The request still asks for 32 values while the new file has 8, hence Short and not Complete.
  ASSERT_EQ(result.status, WaveReadStatus::Short);
  EXPECT_EQ(result.found(), 8);
  EXPECT_FLOAT_EQ(result.values.back(), -2.0f);
  // The peak is the largest magnitude and has no sign, while peakValue keeps the sign of the value
  // it came from. Of -9 to -2 that is the first value, at position 1.
  EXPECT_FLOAT_EQ(result.peak, 9.0f);
  EXPECT_FLOAT_EQ(result.peakValue, -9.0f);
  EXPECT_EQ(result.peakIndex, 1);

  // A lone line end is a data line without values, so the read fails and must leave the result
  // empty. Position 0 then means that there is no peak, as real positions start at 1.
  request.path = files.Write("\r\n");
  ReadWaveFile(request, result);
  EXPECT_EQ(result.status, WaveReadStatus::Failed);
  EXPECT_TRUE(result.values.empty());
  EXPECT_EQ(result.peak, 0.0f);
  EXPECT_EQ(result.peakIndex, 0);
}

// The arguments are the number found and then the number needed, but the text names them the other
// way round: 3000 needed, 2688 present.
TEST(ReadWaveFile, ShortageIsTheSolversErrorText) {
  EXPECT_EQ(WaveShortageError(2688, 3000),
            "波形データが3000個必要ですが、入力波形ファイルには2688個しかありません");
  EXPECT_EQ(kWaveShortageTitle, "波形データが少ない");
}

// The sample wave installed in the program folder: 2 header lines and 2688 values in
// "(8F10.2)", time step 0.02 s, peak -312.66 gal at 2.02 s.
TEST(SampleWave, ReadsCompleteWithItsPeak) {
  WaveReadRequest request;
  // GROVA_SOURCE_DIR must be defined by the build as a string literal. The file is read in place,
  // without a copy in a temporary folder.
  request.path = std::string(GROVA_SOURCE_DIR) + "/data/ELCenNS.acc";
  request.headerLines = 2;
  request.count = 2688;
  request.format = "(8F10.2)";
  WaveReadResult result;
  ReadWaveFile(request, result);
  ASSERT_EQ(result.status, WaveReadStatus::Complete) << result.message;
  EXPECT_EQ(result.message, "");
  EXPECT_EQ(result.found(), 2688);
  // The first value shows that the data starts right after the two header lines.
  EXPECT_FLOAT_EQ(result.values.front(), 6.18f);
  EXPECT_FLOAT_EQ(result.peak, 312.66f);
  EXPECT_FLOAT_EQ(result.peakValue, -312.66f);
  EXPECT_EQ(result.peakIndex, 102);  // (102 - 1) x 0.02 s = 2.02 s

  // Asking for more than the file holds keeps the 2688 values and turns the status to Short; the
  // message gives the reduced count.
  request.count = 3000;
  ReadWaveFile(request, result);
  ASSERT_EQ(result.status, WaveReadStatus::Short);
  EXPECT_EQ(result.found(), 2688);
  EXPECT_EQ(result.message, "波形データ数を2688に縮小します");
}

// One pair of scaling inputs with the outcome for the fixed record in the test below.
struct ScaleCase {
  const char* why;
  // The target for the largest magnitude, in m/s2. Above 0 it sets the factor by itself and eqmult
  // has no effect; at 0 eqmult is the factor; below 0 the scaling is refused.
  float eqmax;
  float eqmult;
  std::vector<double> expected;  // empty: the scaling fails
  std::string error;
};

void PrintTo(const ScaleCase& c, std::ostream* os) {
  *os << c.why;
}

class ScaleWaveTable : public ::testing::TestWithParam<ScaleCase> {};

// The record is put together by hand with three values of both signs, so a factor that lost its
// sign or was applied to magnitudes would show.
TEST_P(ScaleWaveTable, ScalesToMetresPerSecondSquared) {
  const ScaleCase& c = GetParam();
  WaveReadResult wave;
  wave.status = WaveReadStatus::Complete;
  wave.values = {100.0f, -250.0f, 50.0f};
  // Has to match the values above, where -250 has the largest magnitude, because the expected
  // results for a target rest on it.
  wave.peak = 250.0f;
  std::vector<double> out;
  std::string error;
  const bool ok = ScaleWaveToSI(wave, c.eqmax, c.eqmult, out, error);
  // An empty list selects the failure branch, so a case that should succeed must list its values.
  if (c.expected.empty()) {
    EXPECT_FALSE(ok);
    EXPECT_EQ(error, c.error);
    return;
  }
  ASSERT_TRUE(ok) << error;
  ASSERT_EQ(out.size(), c.expected.size());
  // The factors are floats: 0.01f is off from 0.01 by about 2e-10, which the value 250 raises to
  // about 6e-8, well within the tolerance.
  for (std::size_t i = 0; i < out.size(); ++i) EXPECT_NEAR(out[i], c.expected[i], 1e-6);
}

// In the first case the factor is 5 / 250 = 0.02, so 100, -250 and 50 become 2, -5 and 1; the
// multiplier 0.01 would have given 1, -2.5 and 0.5, as in the second case. The multiplier may be
// negative, which flips each sign, but the target may not.
INSTANTIATE_TEST_SUITE_P(
    Factors,
    ScaleWaveTable,
    ::testing::Values(
        ScaleCase{"target peak 5 m/s2: the largest magnitude becomes 5",
                  5.0f,
                  0.01f,
                  {2.0, -5.0, 1.0},
                  ""},
        ScaleCase{
            "no target: gal x EQMULT (0.01 = gal to m/s2)", 0.0f, 0.01f, {1.0, -2.5, 0.5}, ""},
        ScaleCase{
            "a negative multiplier turns the record over", 0.0f, -0.02f, {-2.0, 5.0, -1.0}, ""},
        ScaleCase{
            "target and multiplier both 0", 0.0f, 0.0f, {}, "最大加速度と振幅倍率がともに0です"},
        ScaleCase{"a negative target", -1.0f, 0.01f, {}, "目標最大加速度が負の値です"}));

// No factor brings a record of zeros to a peak of 3, as it would be 3 / 0, so the scaling has to
// refuse. The values are set by hand because ReadWaveFile already fails on a file of zeros.
TEST(ScaleWave, TargetPeakOfAZeroRecordFails) {
  WaveReadResult wave;
  wave.values = {0.0f, 0.0f};
  std::vector<double> out;
  std::string error;
  EXPECT_FALSE(ScaleWaveToSI(wave, 3.0f, 0.0f, out, error));
  EXPECT_EQ(error, "波形データがすべて0のため、最大加速度を合わせられません");
}

}  // namespace
}  // namespace grova
