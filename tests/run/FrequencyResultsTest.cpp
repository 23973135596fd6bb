/*
 * Checks the conversion of the solver's transfer function and response spectrum files into the
 * tables of the result folder. Two builders supply a case with matching requests; each test puts a
 * fixture or a handmade text into a work folder, converts it into a separate results folder and
 * compares bytes or looks for a fragment. The parameterized suite covers the failures, each of
 * which must give its exact message and leave no table behind.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "run/FrequencyResultFiles.h"
#include "tests/run/TestFolders.h"

namespace grova {
namespace {

using testing::FileBytes;
using testing::FixtureFolder;
using testing::GoldenFolder;
using testing::TempFolder;
using testing::WriteBytes;

// Request arrays are filled from index 1. One pair has a negative base and the other a positive
// one, so both signs pass through the conversion.
std::unique_ptr<AnalysisCase> TransferCase() {
  auto c = std::make_unique<AnalysisCase>();
  c->AnalysisTitle = "テスト解析";
  TransferRequests& t = c->transferRequests;
  t.TransferFileCount = 1;
  t.TransferFileName[1] = "transf.out";
  t.TransferCount[1] = 2;
  t.TransferTarget[1][1] = 1;
  t.TransferBase[1][1] = -3;
  t.TransferTarget[1][2] = 12;
  t.TransferBase[1][2] = 3;
  return c;
}

// Two requests in one file, each with two damping values: the first index of SpectrumDamping
// selects the damping and the last one the request.
std::unique_ptr<AnalysisCase> SpectrumCase() {
  auto c = std::make_unique<AnalysisCase>();
  c->AnalysisTitle = "テスト解析";
  SpectrumRequests& s = c->spectrumRequests;
  s.SpectrumFileCount = 1;
  s.SpectrumFileName[1] = "resp.out";
  s.SpectrumCount[1] = 2;
  s.NDMP = 2;
  s.SpectrumLayer[1][1] = 1;
  s.ITYP[1][1] = 1;
  s.SpectrumLayer[1][2] = -2;
  s.ITYP[1][2] = 5;  // no kind text
  for (int k = 1; k <= 2; ++k) {
    s.SpectrumDamping[1][1][k] = 5;
    s.SpectrumDamping[2][1][k] = 10;
  }
  return c;
}

TEST(ConvertTransferFunctions, WritesTheTable) {
  // Input and table carry the same file name, so they need separate folders; in one folder the
  // table would replace its own input.
  TempFolder work, results;
  std::filesystem::copy_file(FixtureFolder() + "transf.out", work.path() + "transf.out");
  std::string error;
  ASSERT_TRUE(ConvertTransferFunctions(*TransferCase(), work.path(), results.path(), error))
      << error;
  EXPECT_EQ(FileBytes(results.path() + "transf.out"), FileBytes(GoldenFolder() + "transf.csv"));
}

TEST(ConvertResponseSpectra, WritesTheTable) {
  TempFolder work, results;
  std::filesystem::copy_file(FixtureFolder() + "resp.out", work.path() + "resp.out");
  std::string error;
  ASSERT_TRUE(ConvertResponseSpectra(*SpectrumCase(), work.path(), results.path(), error)) << error;
  EXPECT_EQ(FileBytes(results.path() + "resp.out"), FileBytes(GoldenFolder() + "resp.csv"));
}

TEST(ConvertTransferFunctions, LayerHundredIsWrittenAsAsterisks) {
  TempFolder work, results;
  std::filesystem::copy_file(FixtureFolder() + "transf.out", work.path() + "transf.out");
  auto c = TransferCase();
  // The layer field is two characters wide, as " 3" in the expected text shows. 100 needs three,
  // so the field is filled with asterisks instead of shifting the columns after it.
  c->transferRequests.TransferTarget[1][2] = 100;
  std::string error;
  ASSERT_TRUE(ConvertTransferFunctions(*c, work.path(), results.path(), error)) << error;
  EXPECT_NE(FileBytes(results.path() + "transf.out").find(",**[E+F]/ 3[E+F]"), std::string::npos);
}

TEST(ConvertTransferFunctions, CountWithoutNumberGivesTheHeaderOnly) {
  TempFolder work, results;
  // The second line has no number where the count belongs, which reads as no frequencies: no data
  // row follows the three header lines, and this is not an error.
  WriteBytes(work.path() + "transf.out", "x\nno count\n AMP\nunused\n AMP\nunused\n");
  std::string error;
  ASSERT_TRUE(ConvertTransferFunctions(*TransferCase(), work.path(), results.path(), error))
      << error;
  std::string csv = FileBytes(results.path() + "transf.out");
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 3);
}

TEST(ConvertTransferFunctions, ZeroFrequencyGivesPeriodZero) {
  TempFolder work, results;
  // The 79 blanks put the count 2 in column 80. The second frequency is 0.0, whose period 1/f
  // cannot be computed, so the table must show 0 for it.
  WriteBytes(work.path() + "transf.out",
             "x\n" + std::string(55, ' ') + std::string(24, ' ') +
                 "2\n 1.0 0.0\nAMP\n-\n 1 1\nAMP\n-\n 2 2\n");
  std::string error;
  ASSERT_TRUE(ConvertTransferFunctions(*TransferCase(), work.path(), results.path(), error))
      << error;
  EXPECT_NE(FileBytes(results.path() + "transf.out").find(" 0.000E+0, 0.000E+0,"),
            std::string::npos);
}

// `missing` separates a file that is not there from one that is there but empty.
struct BadOutputCase {
  const char* name;
  bool spectrum;
  std::string text;
  bool missing;
  std::string message;
};

class BadFrequencyOutput : public ::testing::TestWithParam<BadOutputCase> {};

TEST_P(BadFrequencyOutput, FailsWithItsMessage) {
  const BadOutputCase& p = GetParam();
  TempFolder work, results;
  const std::string name = p.spectrum ? "resp.out" : "transf.out";
  if (!p.missing) WriteBytes(work.path() + name, p.text);
  std::string error;
  bool ok = p.spectrum
                ? ConvertResponseSpectra(*SpectrumCase(), work.path(), results.path(), error)
                : ConvertTransferFunctions(*TransferCase(), work.path(), results.path(), error);
  EXPECT_FALSE(ok);
  EXPECT_EQ(error, p.message);
  // A failed conversion must not leave a partial table that could pass for a result.
  EXPECT_FALSE(std::filesystem::exists(results.path() + name));
}

// Each text breaks one thing. "AMP " with a trailing blank does not count as an AMP line, and
// 30001 is one above the limit. The early end announces three periods but gives only two values.
// In the last case one RSP block serves both dampings of the first request, so the search fails at
// the second request.
INSTANTIATE_TEST_SUITE_P(
    Failures,
    BadFrequencyOutput,
    ::testing::Values(
        BadOutputCase{
            "transfer_missing", false, "", true, "解析結果ファイル「transf.out」がありません"},
        BadOutputCase{"no_amp_line",
                      false,
                      "x\n" + std::string(79, ' ') + "1\n 1.0\nAMP \n",
                      false,
                      "解析結果ファイル「transf.out」にAMPの行がありません"},
        BadOutputCase{"too_many_frequencies",
                      false,
                      "x\n" + std::string(75, ' ') + "30001\n",
                      false,
                      "解析結果ファイル「transf."
                      "out」の2行目が読み取れません：振動数の数が30000を超えています"},
        BadOutputCase{"spectrum_ends_early",
                      true,
                      "x\n" + std::string(80, ' ') + "3\n 0.1 0.2 0.4\n RSP\nh\n 1 2\n",
                      false,
                      "解析結果ファイル「resp.out」が途中で終わっています"},
        BadOutputCase{"no_second_rsp_line",
                      true,
                      "x\n" + std::string(80, ' ') + "1\n 0.1\n RSP\nh\n 1\nh\n 1\n",
                      false,
                      "解析結果ファイル「resp.out」にRSPの行がありません"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace grova
