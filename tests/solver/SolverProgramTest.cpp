// The program "GROVA-L.exe" of the build, run in a fresh folder per test: its outputs read as
// the application reads them, and bad input ends with a message and a non-zero status.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>

#include "case/AnalysisCase.h"
#include "case/NumberText.h"
#include "case/SolverDeck.h"
#include "case/SolverDeckReader.h"
#include "case/TextFile.h"
#include "solver/ResultLimits.h"
#include "solver/SolverOutputs.h"
#include "solver/core/SolverSummary.h"
#include "tests/case/TestFolder.h"
#include "tests/solver/SolverOutputReader.h"

namespace grova {
namespace {

namespace fs = std::filesystem;
using testing::FrequencyFile;
using testing::HistoryBlock;
using testing::MaxFile;
using testing_support::TestFolder;

struct ProgramRun {
  int status = -1;
  std::string stderrText;
};

// Runs the program in `folder` with the arguments the application passes (" > tmp" arrives as
// text, nothing redirects it).
ProgramRun RunProgram(const TestFolder& folder, const std::string& arguments = "' > tmp'") {
  const std::string program = std::string(GROVA_PROGRAM_DIR) + "/GROVA-L.exe";
  const std::string command = "cd '" + folder.path().string() + "' && '" + program + "' " +
                              arguments + " >/dev/null 2>stderr.txt";
  ProgramRun run;
  const int raw = std::system(command.c_str());
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  std::string error;
  ReadFileBytes(folder.File("stderr.txt"), run.stderrText, error);
  return run;
}

std::string LastLogLine(const TestFolder& folder) {
  TextLines log;
  std::string error;
  if (!ReadTextLines(folder.File("result.lst"), log, error) || log.lines.empty()) return "";
  return log.lines.back();
}

// Five layers on a base: standard clay and sand, a table material, an elastic base; every
// request kind of the application.
std::unique_ptr<AnalysisCase> ContractCase() {
  auto c = std::make_unique<AnalysisCase>();
  SetStartupDefaults(*c);
  ResetCaseDefaults(*c);
  c->AnalysisTitle = "契約試験 Contract";
  c->control.ITER0 = 20;
  c->control.ERR0 = 2;
  MaterialTable& m = c->materials;
  m.NMAT = 4;
  m.MTYP[1] = MatStdClay;
  m.CNAM[1] = "Clay";
  m.MTYP[2] = MatStdSand;
  m.CNAM[2] = "Sand";
  m.MTYP[3] = MatTable;
  m.CNAM[3] = "Table";
  m.NTAB[3] = 4;
  const float strain[] = {1e-6f, 1e-4f, 1e-3f, 1e-2f};
  const float ratio[] = {1.0f, 0.85f, 0.5f, 0.15f};
  const float damping[] = {1.0f, 4.0f, 12.0f, 20.0f};
  for (int p = 0; p < 4; ++p) {
    m.StrainTable[3][p + 1] = strain[p];
    m.GRatioTable[3][p + 1] = ratio[p];
    m.DampingTable[3][p + 1] = damping[p];
  }
  m.MTYP[4] = MatElastic;
  m.CNAM[4] = "Base";
  m.DMP[4] = 2;
  SoilProfile& s = c->profile;
  s.NLAY = 5;
  const float thickness[] = {3, 4, 5, 6, 0};
  const float vs[] = {120, 150, 200, 250, 500};
  const float weight[] = {1.6f, 1.7f, 1.8f, 1.9f, 2.0f};
  const std::int16_t material[] = {1, 2, 3, 2, 4};
  for (int i = 1; i <= 5; ++i) {
    s.LayerThickness[i] = thickness[i - 1];
    s.LayerVs[i] = vs[i - 1];
    s.LayerUnitWeight[i] = weight[i - 1];
    s.LayerMaterial[i] = material[i - 1];
  }
  InputMotion& w = c->motion;
  w.NACC = 2688;
  w.NT1 = 4096;
  w.DT = 0.02f;
  w.CUTFQ = 20;
  w.NSKP = 2;
  w.LIPT = 5;
  w.LTYP = 3;
  w.EQMAX = 3.0f;  // 300 gal
  w.FORMT = "(8F10.2)";
  w.EQNUM = "ElCentro";
  TimeHistoryRequests& t = c->timeRequests;
  t.TimeFileCount = 1;
  t.TimeFileName[1] = "time.out";
  const std::int16_t layers[] = {1, 3, 2, 4, 2};
  const std::int16_t kinds[] = {1, 2, 3, 4, 5};
  t.TimeEntryCount[1] = 5;
  for (int e = 1; e <= 5; ++e) {
    t.TimeLayer[1][e] = layers[e - 1];
    t.TimeKind[1][e] = kinds[e - 1];
  }
  TransferRequests& a = c->transferRequests;
  a.TransferFileCount = 1;
  a.TransferFileName[1] = "transf.out";
  a.TransferCount[1] = 3;
  const std::int16_t targets[] = {1, -1, 2};
  const std::int16_t bases[] = {-5, 3, 2};
  for (int p = 1; p <= 3; ++p) {
    a.TransferTarget[1][p] = targets[p - 1];
    a.TransferBase[1][p] = bases[p - 1];
  }
  SpectrumRequests& r = c->spectrumRequests;
  r.SpectrumFileCount = 1;
  r.SpectrumFileName[1] = "resp.out";
  r.SpectrumCount[1] = 2;
  r.NDMP = 2;
  r.SpectrumLayer[1][1] = 1;
  r.ITYP[1][1] = 1;
  r.SpectrumLayer[1][2] = -5;
  r.ITYP[1][2] = 3;
  for (int k = 1; k <= 2; ++k) {
    r.SpectrumDamping[1][1][k] = 5;
    r.SpectrumDamping[2][1][k] = 10;
  }
  return c;
}

void PrepareFolder(const TestFolder& folder, AnalysisCase& c) {
  std::string error;
  ASSERT_TRUE(WriteSolverDeck(c, folder.File("data.dat"), error)) << error;
  fs::copy_file(std::string(GROVA_SOURCE_DIR) + "/data/ELCenNS.acc", folder.File("inp.wav"));
}

double Peak(const std::vector<double>& v) {
  double p = 0;
  for (double x : v) p = std::max(p, std::fabs(x));
  return p;
}

class SolverContract : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = new TestFolder;
    auto c = ContractCase();
    PrepareFolder(*folder_, *c);
    run_ = new ProgramRun(RunProgram(*folder_));
  }
  static void TearDownTestSuite() {
    delete run_;
    delete folder_;
  }
  static TestFolder* folder_;
  static ProgramRun* run_;
};
TestFolder* SolverContract::folder_ = nullptr;
ProgramRun* SolverContract::run_ = nullptr;

TEST_F(SolverContract, EndsWithStatusZeroAndASummaryLine) {
  EXPECT_EQ(run_->status, 0) << run_->stderrText;
  const std::string last = LastLogLine(*folder_);
  EXPECT_EQ(last.rfind(std::string(solver::kConvergedText), 0), 0u) << last;
}

TEST_F(SolverContract, AllLayerHistoriesHoldEveryLayer) {
  std::vector<HistoryBlock> blocks;
  std::string error;
  ASSERT_TRUE(testing::ReadHistoryFile(folder_->File("fort.tmp"), blocks, error)) << error;
  std::vector<std::pair<int, int>> found;
  for (const HistoryBlock& b : blocks) {
    EXPECT_EQ(b.steps, 2688);
    ASSERT_EQ(b.values.size(), 2688u);
    EXPECT_EQ(Cp932ToUtf8(b.title).value_or("?"), "契約試験 Contract")
        << "the title in code page 932";
    found.emplace_back(b.kind, b.layer);
  }
  std::vector<std::pair<int, int>> expected;
  for (int layer = 1; layer <= 5; ++layer) {
    for (int kind : {1, 2, 3}) expected.emplace_back(kind, layer);
  }
  for (int kind : {7, 8}) {
    for (int layer = 1; layer <= 4; ++layer) expected.emplace_back(kind, layer);
  }
  EXPECT_EQ(found, expected);
}

TEST_F(SolverContract, RequestedHistoriesFollowTheEntries) {
  std::vector<HistoryBlock> blocks;
  std::string error;
  ASSERT_TRUE(testing::ReadHistoryFile(folder_->File("time.out"), blocks, error)) << error;
  std::vector<std::pair<int, int>> found;
  for (const HistoryBlock& b : blocks) found.emplace_back(b.kind, b.layer);
  const std::vector<std::pair<int, int>> expected = {
      {1, 1}, {2, 1}, {3, 1}, {4, 3}, {5, 3}, {6, 3}, {7, 2}, {8, 4}, {9, 2}};
  EXPECT_EQ(found, expected);
}

TEST_F(SolverContract, MaximaAgreeWithTheHistories) {
  MaxFile max;
  std::vector<HistoryBlock> blocks;
  std::string error;
  ASSERT_TRUE(testing::ReadMaxFile(folder_->File("result.max"), max, error)) << error;
  ASSERT_TRUE(testing::ReadHistoryFile(folder_->File("fort.tmp"), blocks, error)) << error;
  ASSERT_EQ(max.layers, 5);
  const double thickness[] = {3, 4, 5, 6, 0};
  const double vs[] = {120, 150, 200, 250, 500};
  for (int i = 0; i < 5; ++i) {
    EXPECT_NEAR(max.block1[i].thickness, thickness[i], 1e-6);
    EXPECT_NEAR(max.block1[i].initialVs, vs[i], 1e-3);
  }
  std::map<std::pair<int, int>, const HistoryBlock*> byKind;
  for (const HistoryBlock& b : blocks) byKind[{b.kind, b.layer}] = &b;
  for (int i = 1; i <= 5; ++i) {
    // History values carry five digits or more.
    EXPECT_NEAR(max.block3[i - 1][0], Peak(byKind[{1, i}]->values), 1e-3 * max.block3[i - 1][0]);
    EXPECT_NEAR(
        max.block3[i - 1][1], Peak(byKind[{3, i}]->values), 1e-3 * max.block3[i - 1][1] + 1e-12);
    EXPECT_NEAR(max.block3[i - 1][2], Peak(byKind[{2, i}]->values), 1e-3 * max.block3[i - 1][2]);
  }
  EXPECT_EQ(max.block3[4][1], 0.0) << "displacement is relative to the base layer's top";
  for (int i = 1; i <= 4; ++i) {
    const std::vector<double>& row = max.block2[i - 1];
    EXPECT_GT(row[0], 0.5);  // damping, %
    EXPECT_LT(row[0], 25);
    const double g0 = max.block1[i - 1].unitWeight / 9.80665 * vs[i - 1] * vs[i - 1];
    EXPECT_GT(row[1], 0.05 * g0);
    EXPECT_LE(row[1], g0 * 1.000001);
    EXPECT_NEAR(row[2], Peak(byKind[{7, i}]->values), 1e-3 * row[2]);
    EXPECT_NEAR(row[3], row[2] / 100 * row[1], 1e-5 * row[3]) << "LSTRS 1: strain x G";
    // G from the stress and strain histories at the strain's peak.
    const auto& strain = byKind[{7, i}]->values;
    const auto at =
        std::max_element(strain.begin(),
                         strain.end(),
                         [](double a, double b) { return std::fabs(a) < std::fabs(b); }) -
        strain.begin();
    const double g = byKind[{8, i}]->values[at] / (strain[at] / 100);
    EXPECT_NEAR(g, row[1], 2e-3 * row[1]);
  }
}

// The wave sheet shows a history's peak in cm/s2 with two decimals, "ResultMx.csv" the peak of
// "result.max" the same way: the history carries enough digits for both to read alike.
TEST_F(SolverContract, HistoryPeaksShowAsTheMaximaDo) {
  MaxFile max;
  std::vector<HistoryBlock> blocks;
  std::string error;
  ASSERT_TRUE(testing::ReadMaxFile(folder_->File("result.max"), max, error)) << error;
  ASSERT_TRUE(testing::ReadHistoryFile(folder_->File("fort.tmp"), blocks, error)) << error;
  auto shown = [](double metres) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<float>(metres * 100));
    return std::string(text);
  };
  int compared = 0;
  for (const HistoryBlock& b : blocks) {
    if (b.kind != 1) continue;  // accelerations of E+F
    EXPECT_EQ(shown(Peak(b.values)), shown(max.block3[static_cast<std::size_t>(b.layer - 1)][0]))
        << "layer " << b.layer;
    ++compared;
  }
  EXPECT_EQ(compared, 5);
}

TEST_F(SolverContract, TransferFunctionsReadAsTheApplicationReadsThem) {
  FrequencyFile f;
  std::string error;
  ASSERT_TRUE(testing::ReadTransferFile(folder_->File("transf.out"), 3, f, error)) << error;
  ASSERT_GT(f.count, 100);
  EXPECT_LE(f.count, 30000);
  EXPECT_EQ(f.frequencies.front(), 0.0);
  EXPECT_LE(f.frequencies.back(), 20.0 + 1e-9);
  EXPECT_TRUE(std::is_sorted(f.frequencies.begin(), f.frequencies.end()));
  ASSERT_EQ(f.columns.size(), 3u);
  EXPECT_NEAR(f.columns[0][0], 2.0, 1e-6) << "a rigid column at 0 Hz: E+F over E is 2";
  for (double v : f.columns[2]) EXPECT_NEAR(v, 1.0, 1e-6) << "a layer over itself";
  EXPECT_GT(Peak(f.columns[0]), 4.0) << "soft soil amplifies";
}

TEST_F(SolverContract, SpectraReadAsTheApplicationReadsThem) {
  FrequencyFile f;
  std::string error;
  ASSERT_TRUE(testing::ReadSpectrumFile(folder_->File("resp.out"), 2, 2, f, error)) << error;
  EXPECT_EQ(f.frequencies.front(), 0.0);
  EXPECT_NEAR(f.frequencies.back(), 20.0, 1e-4);
  ASSERT_EQ(f.columns.size(), 4u);
  MaxFile max;
  ASSERT_TRUE(testing::ReadMaxFile(folder_->File("result.max"), max, error)) << error;
  // A stiff oscillator follows the ground: its absolute acceleration tends to the peak.
  EXPECT_NEAR(f.columns[0].back(), max.block3[0][0], 0.15 * max.block3[0][0]);
  // Their resonant peaks fall with damping (5 % over 10 %).
  EXPECT_GT(Peak(f.columns[0]), 1.1 * Peak(f.columns[1]));
  EXPECT_GT(Peak(f.columns[2]), 1.1 * Peak(f.columns[3]));
  EXPECT_GT(Peak(f.columns[0]), 2 * max.block3[0][0]);
  EXPECT_EQ(f.columns[0][0], 0.0) << "the 0 Hz row";
}

TEST(SolverProgram, IgnoresItsArguments) {
  TestFolder folder;
  auto c = ContractCase();
  c->timeRequests.TimeFileCount = 0;
  c->transferRequests.TransferFileCount = 0;
  c->spectrumRequests.SpectrumFileCount = 0;
  PrepareFolder(folder, *c);
  const ProgramRun run = RunProgram(folder, "'--help' '-x' 'data.dat'");
  EXPECT_EQ(run.status, 0) << run.stderrText;
  EXPECT_TRUE(fs::exists(folder.File("result.max")));
  EXPECT_FALSE(fs::exists(folder.File("tmp")));
}

TEST(SolverProgram, NonConvergenceStillWritesEverythingAndSaysSo) {
  TestFolder folder;
  auto c = ContractCase();
  c->control.ITER0 = 1;  // one pass from G0 cannot meet the curves under 300 gal
  PrepareFolder(folder, *c);
  const ProgramRun run = RunProgram(folder);
  EXPECT_EQ(run.status, 0) << run.stderrText;
  for (const char* name : {"result.max", "fort.tmp", "time.out", "transf.out", "resp.out"}) {
    EXPECT_TRUE(fs::exists(folder.File(name))) << name;
  }
  const std::string last = LastLogLine(folder);
  EXPECT_EQ(last.rfind("収束しませんでした（反復回数 1 回，最終変化率 ", 0), 0u) << last;
}

// The outputs of an earlier run are taken away before the new run writes its own: a second
// run over them writes the same bytes and leaves no other file, and a run that then fails on
// its wave leaves none of them.
TEST(SolverProgram, EarlierOutputsGiveWayToTheNextRun) {
  TestFolder folder;
  auto c = ContractCase();
  PrepareFolder(folder, *c);
  const char* const outputs[] = {"result.max", "fort.tmp", "time.out", "transf.out", "resp.out"};
  ASSERT_EQ(RunProgram(folder).status, 0);
  std::vector<std::string> first;
  std::string error;
  for (const char* name : outputs) {
    std::string bytes;
    ASSERT_TRUE(ReadFileBytes(folder.File(name), bytes, error)) << name;
    first.push_back(bytes);
  }
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder.path())) {
    names.push_back(entry.path().filename().string());
  }
  ASSERT_EQ(RunProgram(folder).status, 0);
  for (std::size_t i = 0; i < std::size(outputs); ++i) {
    std::string bytes;
    ASSERT_TRUE(ReadFileBytes(folder.File(outputs[i]), bytes, error)) << outputs[i];
    EXPECT_EQ(bytes, first[i]) << outputs[i];
  }
  std::vector<std::string> again;
  for (const auto& entry : fs::directory_iterator(folder.path())) {
    again.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  std::sort(again.begin(), again.end());
  EXPECT_EQ(again, names);
  fs::remove(folder.File("inp.wav"));
  EXPECT_NE(RunProgram(folder).status, 0);
  for (const char* name : outputs) EXPECT_FALSE(fs::exists(folder.File(name))) << name;
}

void RewriteDeck(const TestFolder& folder, AnalysisCase& c) {
  std::string error;
  ASSERT_TRUE(WriteSolverDeck(c, folder.File("data.dat"), error)) << error;
}

// The sample wave with its first value replaced (the file's first data line, 8F10.2).
void ReplaceFirstWaveValue(const TestFolder& folder, const std::string& field) {
  std::string bytes;
  std::string error;
  ASSERT_TRUE(ReadFileBytes(folder.File("inp.wav"), bytes, error));
  std::size_t line = 0;
  for (int i = 0; i < 2; ++i) line = bytes.find('\n', line) + 1;  // past the two header lines
  bytes.replace(line, 10, field);
  ASSERT_TRUE(WriteFileAtomically(folder.File("inp.wav"), bytes, error));
}

// A cut-off written as the Nyquist frequency (25 Hz at DT 0.02, both single precision, so that
// 1/(2 DT) lies a few millionths above 25) keeps the Nyquist bin: the transfer functions end at
// 25 Hz with all NT1/2 + 1 bins.
TEST(SolverProgram, CutOffAtTheNyquistFrequencyKeepsItsBin) {
  TestFolder folder;
  auto c = ContractCase();
  c->motion.CUTFQ = 25;
  c->timeRequests.TimeFileCount = 0;
  c->spectrumRequests.SpectrumFileCount = 0;
  PrepareFolder(folder, *c);
  const ProgramRun run = RunProgram(folder);
  ASSERT_EQ(run.status, 0) << run.stderrText;
  FrequencyFile f;
  std::string error;
  ASSERT_TRUE(testing::ReadTransferFile(folder.File("transf.out"), 3, f, error)) << error;
  EXPECT_EQ(f.count, 4096 / 2 + 1);
  EXPECT_NEAR(f.frequencies.back(), 25.0, 1e-5);
}

// Links placed at the output names and at the names of the old temporary files lead outside
// the folder: the run writes none of them, and every output is a file of its own.
TEST(SolverProgram, NeverWritesThroughALinkAtAnOutputName) {
  TestFolder folder;
  TestFolder outside;
  auto c = ContractCase();
  PrepareFolder(folder, *c);
  const std::string kept = "not to be overwritten\r\n";
  std::string error;
  const char* const names[] = {"time.out", "result.max", "result.lst", "fort.tmp"};
  for (const char* name : names) {
    for (const std::string& link : {std::string(name), std::string(name) + ".part"}) {
      ASSERT_TRUE(WriteFileAtomically(outside.File(link), kept, error)) << error;
      fs::create_symlink(outside.File(link), folder.File(link));
    }
  }
  const ProgramRun run = RunProgram(folder);
  ASSERT_EQ(run.status, 0) << run.stderrText;
  for (const auto& entry : fs::directory_iterator(outside.path())) {
    std::string bytes;
    ASSERT_TRUE(ReadFileBytes(entry.path().string(), bytes, error));
    EXPECT_EQ(bytes, kept) << entry.path();
  }
  for (const char* name : names) {
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(folder.File(name)))) << name;
  }
  EXPECT_EQ(LastLogLine(folder).rfind(std::string(solver::kConvergedText), 0), 0u);
}

// The worked example with the motion given at the top of layer 2 and that layer's Vs at 2 m/s:
// the iteration ends with a strain no soil can have, which is a failed analysis naming the
// layer and the input, with no output left.
TEST(SolverProgram, StrainNoSoilCanHaveFailsNamingTheLayerAndTheInput) {
  TestFolder folder;
  std::string deck, error;
  ASSERT_TRUE(ReadFileBytes(
      std::string(GROVA_SOURCE_DIR) + "/tests/deck/fixtures/worked_example.dat", deck, error))
      << error;
  const std::string layer2 = "    2    1        3.                160.       1.8";
  const std::string input = "    2         3    30.0000E+00";
  ASSERT_NE(deck.find(layer2), std::string::npos);
  ASSERT_NE(deck.find(input), std::string::npos);
  deck.replace(
      deck.find(layer2), layer2.size(), "    2    1        3.                  2.       1.8");
  deck.replace(deck.find(input), input.size(), "    2         2    30.0000E+00");
  ASSERT_TRUE(WriteFileAtomically(folder.File("data.dat"), deck, error)) << error;
  fs::copy_file(std::string(GROVA_SOURCE_DIR) + "/data/ELCenNS.acc", folder.File("inp.wav"));
  const ProgramRun run = RunProgram(folder);
  EXPECT_EQ(run.status, 1);
  const std::string message = "解析結果が地盤として有り得ない値になりました（2層目の最大ひずみ ";
  const std::string cause =
      " %，上限 100 %）: 2層目のせん断波速度 Vs 2 m/s（G0 0.734196 tf/m2）と入力波（最大加速度 "
      "312.66 gal，入力層 LIPT 2，波の種類 LTYP 3）を見直して下さい";
  EXPECT_EQ(run.stderrText.rfind("GROVA-L: " + message, 0), 0u) << run.stderrText;
  EXPECT_NE(run.stderrText.find(cause), std::string::npos) << run.stderrText;
  EXPECT_EQ(LastLogLine(folder).rfind(std::string(solver::kFailedText) + "：" + message, 0), 0u);
  for (const char* name : {"result.max", "fort.tmp", "time.out", "transf.out"}) {
    EXPECT_FALSE(fs::exists(folder.File(name))) << name;
  }
}

// An output that cannot be put in place (a folder of its name that is not empty): the run
// fails saying why, and the outputs it had written before are taken away again.
TEST(SolverProgram, AFailedOutputTakesTheRunsOtherOutputsAway) {
  TestFolder folder;
  auto c = ContractCase();
  PrepareFolder(folder, *c);
  fs::create_directories(folder.File("resp.out") + "/inside");
  const ProgramRun run = RunProgram(folder);
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.stderrText.find(
                "出力ファイル「resp.out」を書き込めません（同じ名前のフォルダがあります）"),
            std::string::npos)
      << run.stderrText;
  for (const char* name : {"result.max", "fort.tmp", "time.out", "transf.out"}) {
    EXPECT_FALSE(fs::exists(folder.File(name))) << name;
  }
  EXPECT_EQ(LastLogLine(folder).rfind(std::string(solver::kFailedText) + "：", 0), 0u);
}

// Temporary files that a killed run left beside its outputs go with the next run; other files
// stay.
TEST(SolverProgram, TemporaryFilesOfAKilledRunGoWithTheNextRun) {
  TestFolder folder;
  auto c = ContractCase();
  PrepareFolder(folder, *c);
  std::string error;
  const char* const stale[] = {"time.out.~4242-1.tmp", "result.max.~7-12.tmp"};
  const char* const kept[] = {"notes.~a-1.tmp", "time.out.~4242-.tmp", "keep.tmp"};
  for (const char* name : stale) ASSERT_TRUE(WriteFileAtomically(folder.File(name), "x", error));
  for (const char* name : kept) ASSERT_TRUE(WriteFileAtomically(folder.File(name), "x", error));
  ASSERT_EQ(RunProgram(folder).status, 0);
  for (const char* name : stale) EXPECT_FALSE(fs::exists(folder.File(name))) << name;
  for (const char* name : kept) EXPECT_TRUE(fs::exists(folder.File(name))) << name;
  for (const auto& entry : fs::directory_iterator(folder.path())) {
    const std::string name = entry.path().filename().string();
    if (name.find(".~") != std::string::npos) {
      EXPECT_NE(std::find(std::begin(kept), std::end(kept), name), std::end(kept)) << name;
    }
  }
}

// Motions beyond any earthquake at a layer top name it, the quantity and the input; motions
// at the limits pass.
struct MotionRow {
  solver::LayerPeaks peaks;
  const char* message;  // empty: passes
};

TEST(ResultLimits, MotionsBeyondAnyEarthquakeAreNamed) {
  const solver::InputSummary input{3.0, 2, 2};
  const std::string tail =
      "）: 入力波（最大加速度 300 gal，入力層 LIPT 2，波の種類 LTYP "
      "2）と各層のせん断波速度を見直して下さい";
  const MotionRow rows[] = {
      {{1e5, 1e4, 1e4}, ""},
      {{2.8e34, 1, 1}, "（2層目の最大加速度 2.8E+36 gal，上限 1E+07 gal"},
      {{1, 1.5e4, 1}, "（2層目の最大速度 1.5E+06 cm/s，上限 1E+06 cm/s"},
      {{1, 1, 1.8e30}, "（2層目の最大相対変位 1.8E+32 cm，上限 1E+06 cm"},
      {{NAN, 1, 1}, "（2層目の最大加速度 ? gal"},
  };
  for (const MotionRow& row : rows) {
    const std::vector<solver::LayerPeaks> peaks{{1, 1, 1}, row.peaks, {1, 1, 1}};
    const std::string message = solver::MotionBeyondEarthquakeProblem(peaks, input);
    if (*row.message == 0) {
      EXPECT_EQ(message, "") << row.peaks.acceleration;
      continue;
    }
    EXPECT_EQ(
        message.rfind(
            std::string("解析結果が地震の揺れとして有り得ない値になりました") + row.message, 0),
        0u)
        << message;
    if (row.peaks.acceleration == row.peaks.acceleration) {
      EXPECT_EQ(message.substr(message.size() - tail.size()), tail) << message;
    }
  }
}

// The peaks the motion limits are held to are those of each layer top's own histories: the
// acceleration, the velocity and the relative displacement of E+F.
TEST(ResultLimits, PeaksAreThoseOfEachLayerTopsHistories) {
  TestFolder folder;
  auto c = ContractCase();
  c->control.ITER0 = 0;
  PrepareFolder(folder, *c);
  SolverDeckData deck;
  SolverDeckError deckError;
  ASSERT_TRUE(ReadSolverDeckFile(folder.File("data.dat"), deck, deckError)) << deckError.message;
  solver::SolverInput input;
  std::string error;
  ASSERT_TRUE(solver::BuildSolverInput(deck, input, error)) << error;
  std::vector<double> acceleration(static_cast<std::size_t>(input.sampleCount));
  for (std::size_t k = 0; k < acceleration.size(); ++k) {
    acceleration[k] = std::sin(2 * M_PI * 1.5 * static_cast<double>(k) * input.options.dt);
  }
  solver::SiteResponse response(input.options, acceleration);
  response.Run();
  solver::HistoryMaxima maxima;
  const std::vector<solver::LayerPeaks> peaks = solver::CompleteMaxima(response, input, maxima);
  ASSERT_EQ(peaks.size(), 5u);
  using solver::Quantity;
  for (int layer = 1; layer <= 5; ++layer) {
    SCOPED_TRACE(layer);
    const auto h =
        response.Histories({{Quantity::kAcceleration, solver::Wave::kComposite, layer},
                            {Quantity::kVelocity, solver::Wave::kComposite, layer},
                            {Quantity::kRelativeDisplacement, solver::Wave::kComposite, layer}});
    // The same histories: the same numbers, to the last bit.
    EXPECT_EQ(peaks[layer - 1].acceleration, Peak(h[0]));
    EXPECT_EQ(peaks[layer - 1].velocity, Peak(h[1]));
    EXPECT_EQ(peaks[layer - 1].displacement, Peak(h[2]));
  }
}

TEST(LargeStrainReport, NamesTheLayersBeyondOnePercentAndTheLargestStrain) {
  EXPECT_EQ(
      solver::LargeStrainReport({0.005, 0.02, 0.0912, 0.01}),
      "ひずみが等価線形解析の適用範囲を超えました（2, 3層目，最大ひずみ 9.12 %，目安 1.00 %）");
  EXPECT_EQ(solver::LargeStrainReport({0.005, 0.01}), "");
}

// A strong input on the soft contract column: the log names, before its summary line, exactly
// the layers whose largest strain in "result.max" exceeds 1 %; the usual input names none.
TEST(SolverProgram, LargeStrainsAreNamedBeforeTheSummaryLine) {
  for (const float target : {3.0f, 15.0f}) {
    TestFolder folder;
    auto c = ContractCase();
    c->motion.EQMAX = target;
    PrepareFolder(folder, *c);
    const ProgramRun run = RunProgram(folder);
    ASSERT_EQ(run.status, 0) << run.stderrText;
    MaxFile max;
    std::string error;
    ASSERT_TRUE(testing::ReadMaxFile(folder.File("result.max"), max, error)) << error;
    std::vector<double> strains;
    for (const auto& line : max.block2) strains.push_back(line[2] / 100);
    const std::string expected = solver::LargeStrainReport(strains);
    TextLines log;
    ASSERT_TRUE(ReadTextLines(folder.File("result.lst"), log, error)) << error;
    ASSERT_GE(log.lines.size(), 2u);
    const std::string& beforeLast = log.lines[log.lines.size() - 2];
    if (target > 10) {
      ASSERT_FALSE(expected.empty()) << "2000 gal should strain the soft layers beyond 1 %";
      EXPECT_EQ(beforeLast, expected);
    } else {
      EXPECT_EQ(beforeLast.rfind(std::string(solver::kLargeStrainText), 0), std::string::npos);
      EXPECT_EQ(expected, "");
    }
  }
}

// Every item of "result.max" in order, read as the application reads a number; NaN for an item
// that does not read as one.
std::vector<double> MaxFileItems(const TestFolder& folder) {
  std::string bytes;
  std::string error;
  EXPECT_TRUE(ReadFileBytes(folder.File("result.max"), bytes, error)) << error;
  std::vector<double> items;
  std::size_t at = 0;
  while ((at = bytes.find_first_not_of(" \r\n", at)) != std::string::npos) {
    const std::size_t end = bytes.find_first_of(" \r\n", at);
    const std::optional<double> v = WholeNumberFromText(bytes.substr(at, end - at));
    items.push_back(v ? *v : std::nan(""));
    at = end;
  }
  return items;
}

// Every number of "result.max" is finite.
void ExpectFiniteMaxFile(const TestFolder& folder) {
  const std::vector<double> items = MaxFileItems(folder);
  for (std::size_t i = 0; i < items.size(); ++i) EXPECT_TRUE(std::isfinite(items[i])) << i;
  EXPECT_GT(items.size(), 5u * 5);
}

// A value of 1e38 gal under a target peak leaves the rest of the record near zero: the run
// succeeds with finite results, the surface peak being the target's scale.
TEST(SolverProgram, HugeWaveValueUnderATargetPeakGivesFiniteResults) {
  TestFolder folder;
  auto c = ContractCase();
  PrepareFolder(folder, *c);
  ReplaceFirstWaveValue(folder, "     1E+38");
  const ProgramRun run = RunProgram(folder);
  ASSERT_EQ(run.status, 0) << run.stderrText;
  ExpectFiniteMaxFile(folder);
}

// A wave file of the contract's 2688 steps (DT 0.02) after two header lines, in (8F10.2): the
// shape scaled so that its largest magnitude is `peak` gal exactly.
void WriteWave(const TestFolder& folder,
               const std::string& name,
               double peak,
               double (*shape)(double t)) {
  std::vector<double> values(2688);
  double largest = 0;
  for (std::size_t i = 0; i < values.size(); ++i) {
    values[i] = shape(static_cast<double>(i) * 0.02);
    largest = std::max(largest, std::fabs(values[i]));
  }
  std::string wave = name + "\r\nsynthetic\r\n";
  for (std::size_t i = 0; i < values.size(); ++i) {
    char item[16];
    std::snprintf(item, sizeof item, "%10.2f", values[i] * peak / largest);
    wave += item;
    if (i % 8 == 7) wave += "\r\n";
  }
  std::string error;
  ASSERT_TRUE(WriteFileAtomically(folder.File(name), wave, error)) << error;
}

// Two directions under a target peak: the first direction's factor scales the second too, so
// a second record of 40 gal beside a first of 100 gal keeps its 0.4 of the first. The same
// run under the multiplier that factor is (EQMULT 0.02 = 2 m/s2 / 100 gal) gives the same
// "result.max"; the second direction scaled to its own peak would strain the column more.
TEST(SolverProgram, SecondDirectionUnderATargetPeakKeepsItsRatioToTheFirst) {
  auto maxItems = [](float targetPeak, float multiplier) {
    TestFolder folder;
    auto c = ContractCase();
    c->control.IMULT = 2;
    c->motion.LDTTL2 = "second.acc";
    c->motion.NSKP2 = 2;
    c->motion.FORMT2 = c->motion.FORMT;
    c->motion.EQMAX = targetPeak;
    c->motion.EQMULT = multiplier;
    c->response.ISHCON = 1;
    std::string error;
    EXPECT_TRUE(WriteSolverDeck(*c, folder.File("data.dat"), error)) << error;
    WriteWave(folder, "inp.wav", 100, [](double t) {
      return std::exp(-std::pow((t - 12) / 4, 2)) * std::sin(2 * 3.141592653589793 * 1.7 * t);
    });
    WriteWave(folder, "inp2.wav", 40, [](double t) {
      return std::exp(-std::pow((t - 20) / 5, 2)) * std::cos(2 * 3.141592653589793 * 3.1 * t);
    });
    const ProgramRun run = RunProgram(folder);
    EXPECT_EQ(run.status, 0) << run.stderrText;
    return MaxFileItems(folder);
  };
  const std::vector<double> target = maxItems(2.0f, 0);
  const std::vector<double> multiplied = maxItems(0, 0.02f);
  ASSERT_GT(target.size(), 5u * 5);
  ASSERT_EQ(target.size(), multiplied.size());
  // The two factors differ by the rounding of 0.02 to single precision (1e-8 relative): the
  // fields, of seven significant digits, may differ in their last one.
  for (std::size_t i = 0; i < target.size(); ++i) {
    EXPECT_NEAR(target[i], multiplied[i], 1e-5 * std::fabs(multiplied[i]) + 1e-12) << i;
  }
}

// IVELOT 1: the maximum velocity of "result.max" is relative to the top of the base layer, so
// the base layer's own row holds 0; the accelerations are the same as with IVELOT 0.
TEST(SolverProgram, RelativeVelocityOption) {
  MaxFile maxima[2];
  for (int relative = 0; relative <= 1; ++relative) {
    TestFolder folder;
    auto c = ContractCase();
    c->response.IVELOT = static_cast<std::int16_t>(relative);
    PrepareFolder(folder, *c);
    const ProgramRun run = RunProgram(folder);
    ASSERT_EQ(run.status, 0) << run.stderrText;
    std::string error;
    ASSERT_TRUE(testing::ReadMaxFile(folder.File("result.max"), maxima[relative], error)) << error;
  }
  const MaxFile& absolute = maxima[0];
  const MaxFile& relative = maxima[1];
  EXPECT_GT(absolute.block3[4][2], 0.0);
  EXPECT_EQ(relative.block3[4][2], 0.0);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(relative.block3[i][0], absolute.block3[i][0]) << i;
    if (i < 4) {
      EXPECT_NE(relative.block3[i][2], absolute.block3[i][2]) << i;
    }
  }
}

// The scattering damping reaches the layers by ISCAT and each material's MSCT: the ground's
// pattern for every soil layer (ISCAT 2), the same pattern through MSCT 2 or as each material's
// own (MSCT 1) give the same "result.max"; MSCT 0 under ISCAT 1, and ISCAT 0, give the plain
// run, and the damping changes the response.
TEST(SolverProgram, ScatteringReachesTheLayersByIscatAndMsct) {
  const ScatteringPattern pattern{3, 0.08f, -0.7f, 0.5f, 2.0f, 12.0f, 0.01f, 0.0f};
  auto maxFile = [&](int iscat, int msct) {
    TestFolder folder;
    auto c = ContractCase();
    c->response.ISCAT = static_cast<std::int16_t>(iscat);
    c->response.GroundScatter = pattern;
    for (int m = 1; m <= 3; ++m) {
      c->materials.MSCT[m] = static_cast<std::int16_t>(msct);
      c->materials.MaterialScatter[m] = pattern;
    }
    PrepareFolder(folder, *c);
    const ProgramRun run = RunProgram(folder);
    EXPECT_EQ(run.status, 0) << run.stderrText;
    std::string bytes, error;
    EXPECT_TRUE(ReadFileBytes(folder.File("result.max"), bytes, error)) << error;
    return bytes;
  };
  const std::string ground = maxFile(2, 0);
  EXPECT_EQ(maxFile(1, 2), ground);
  EXPECT_EQ(maxFile(1, 1), ground);
  const std::string plain = maxFile(0, 1);
  EXPECT_EQ(maxFile(1, 0), plain);
  EXPECT_NE(ground, plain);
}

// With one direction and no frequency dependence, the fields that belong to those options are
// not looked at: a stored ISHCON, DMPF or NBND outside their ranges still runs.
TEST(SolverProgram, FieldsOfUnusedOptionsAreNotChecked) {
  TestFolder folder;
  auto c = ContractCase();
  c->response.ISHCON = 7;
  c->response.DMPF = -1;
  c->response.NBND = -5;
  PrepareFolder(folder, *c);
  const ProgramRun run = RunProgram(folder);
  EXPECT_EQ(run.status, 0) << run.stderrText;
}

// A harmonic input of 2.5 Hz: every column of the Fourier file peaks at that frequency, and
// the file holds the frequencies of the grid from 0 Hz to the cut-off, one column per history.
TEST(SolverProgram, FourierSpectraOfAHarmonicInputPeakAtItsFrequency) {
  TestFolder folder;
  auto c = ContractCase();
  c->control.ITER0 = 0;  // linear: the spectrum is the input's times the column's transfer
  FourierRequests& f = c->fourierRequests;
  f.FourierFileCount = 1;
  f.FourierFileName[1] = "fourier.out";
  f.NBAND = 0;
  f.FourierEntryCount[1] = 2;
  f.FourierLayer[1][1] = 1;
  f.FourierKind[1][1] = 1;
  f.FourierLayer[1][2] = 3;
  f.FourierKind[1][2] = 3;
  std::string error;
  ASSERT_TRUE(WriteSolverDeck(*c, folder.File("data.dat"), error)) << error;
  std::string wave = "harmonic\r\n2.5 Hz\r\n";
  for (int i = 0; i < 2688; ++i) {
    char item[16];
    std::snprintf(
        item, sizeof item, "%10.2f", 100 * std::sin(2 * 3.141592653589793 * 2.5 * i * 0.02));
    wave += item;
    if (i % 8 == 7) wave += "\r\n";
  }
  ASSERT_TRUE(WriteFileAtomically(folder.File("inp.wav"), wave, error));
  const ProgramRun run = RunProgram(folder);
  ASSERT_EQ(run.status, 0) << run.stderrText;

  TextLines lines;
  ASSERT_TRUE(ReadTextLines(folder.File("fourier.out"), lines, error)) << error;
  const double df = 1.0 / (4096 * 0.02);
  const int count = static_cast<int>(std::floor(20 / df + 1e-9)) + 1;
  ASSERT_EQ(lines.lines.size(), static_cast<std::size_t>(3 + count));
  EXPECT_EQ(lines.lines[1].substr(0, 33), "FOURIER AMPLITUDE SPECTRA  NBAND=");
  // Acceleration, velocity and displacement of E+F at layer 1, the strain of layer 3.
  EXPECT_NE(lines.lines[1].find("COLUMNS=    4"), std::string::npos) << lines.lines[1];
  EXPECT_EQ(lines.lines[2].substr(20, 17), "Acceleration(E+F)");
  EXPECT_EQ(lines.lines[2].substr(80, 17), "S.strain    (%)  ");
  std::vector<std::vector<double>> columns(4);
  for (int k = 0; k < count; ++k) {
    const std::string& line = lines.lines[static_cast<std::size_t>(3 + k)];
    ASSERT_EQ(line.size(), 20u * 5) << k;
    EXPECT_NEAR(std::stod(line.substr(0, 20)), k * df, 1e-6 * (k * df) + 1e-12);
    for (int j = 0; j < 4; ++j) columns[j].push_back(std::stod(line.substr(20 * (j + 1), 20)));
  }
  for (int j = 0; j < 4; ++j) {
    const auto top = std::max_element(columns[j].begin(), columns[j].end()) - columns[j].begin();
    // The record's 2688 steps make the main lobe about 1.5 bins wide on each side.
    EXPECT_NEAR(top * df, 2.5, 2 * df) << j;
  }
  // The surface acceleration's amplitude there: about half the record's length times the
  // amplitude (A T / 2, in m/s2 x s) times the column's amplification, so above that alone.
  EXPECT_GT(*std::max_element(columns[0].begin(), columns[0].end()), 0.5 * 1.0 * 2688 * 0.02 / 2);
}

struct BadInputRow {
  const char* name;
  void (*spoil)(const TestFolder&, AnalysisCase&);  // after the folder is prepared
  const char* message;                              // what stderr and the log must hold
};

void ReplaceInDeck(const TestFolder& folder, const std::string& from, const std::string& to) {
  std::string bytes;
  std::string error;
  ASSERT_TRUE(ReadFileBytes(folder.File("data.dat"), bytes, error));
  const std::size_t at = bytes.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  bytes.replace(at, from.size(), to);
  ASSERT_TRUE(WriteFileAtomically(folder.File("data.dat"), bytes, error));
}

class SolverBadInput : public ::testing::TestWithParam<BadInputRow> {};

TEST_P(SolverBadInput, EndsWithItsMessageAndANonZeroStatus) {
  const BadInputRow row = GetParam();
  TestFolder folder;
  auto c = ContractCase();
  PrepareFolder(folder, *c);
  row.spoil(folder, *c);
  const ProgramRun run = RunProgram(folder);
  EXPECT_NE(run.status, 0);
  EXPECT_NE(run.stderrText.find(row.message), std::string::npos) << run.stderrText;
  const std::string last = LastLogLine(folder);
  EXPECT_EQ(last.rfind(std::string(solver::kFailedText) + "：", 0), 0u) << last;
  EXPECT_NE(last.find(row.message), std::string::npos) << last;
  EXPECT_FALSE(fs::exists(folder.File("result.max")));
  EXPECT_FALSE(fs::exists(folder.File("fort.tmp")));
}

INSTANTIATE_TEST_SUITE_P(
    Cases,
    SolverBadInput,
    ::testing::Values(
        BadInputRow{"MissingWave",
                    [](const TestFolder& f, AnalysisCase&) { fs::remove(f.File("inp.wav")); },
                    "inp.wav"},
        BadInputRow{"TooFewValues",
                    [](const TestFolder& f, AnalysisCase& c) {
                      c.motion.NACC = 3000;
                      std::string error;
                      ASSERT_TRUE(WriteSolverDeck(c, f.File("data.dat"), error));
                    },
                    "波形データが3000個必要ですが、入力波形ファイルには2688個しかありません"},
        BadInputRow{"TruncatedDeck",
                    [](const TestFolder& f, AnalysisCase&) {
                      std::string bytes, error;
                      ASSERT_TRUE(ReadFileBytes(f.File("data.dat"), bytes, error));
                      bytes.resize(bytes.find("    3    3"));  // inside the LAYER block
                      ASSERT_TRUE(WriteFileAtomically(f.File("data.dat"), bytes, error));
                    },
                    "data.dat"},
        BadInputRow{"MissingDeck",
                    [](const TestFolder& f, AnalysisCase&) { fs::remove(f.File("data.dat")); },
                    "data.dat"},
        BadInputRow{"UnsupportedMaterialType",
                    [](const TestFolder& f, AnalysisCase&) {
                      ReplaceInDeck(f, "    3    0   10    4", "    3    0    7    4");
                    },
                    "材料3の種類 MTYP 7はこの解析プログラムでは扱えません"},
        BadInputRow{"FrequencyDependentStrainWithTwoDirections",
                    [](const TestFolder& f, AnalysisCase& c) {
                      c.control.IMULT = 2;
                      c.motion.LDTTL2 = c.motion.LDTTL;
                      c.motion.FORMT2 = c.motion.FORMT;
                      c.response.IANATP = 2;
                      std::string error;
                      ASSERT_TRUE(WriteSolverDeck(c, f.File("data.dat"), error));
                    },
                    "二方向入力（IMULT 2）では有効ひずみの周波数依存性 IANATP 2 は使えません"},
        BadInputRow{"MissingSecondWave",
                    [](const TestFolder& f, AnalysisCase& c) {
                      c.control.IMULT = 2;
                      c.motion.FORMT2 = c.motion.FORMT;
                      std::string error;
                      ASSERT_TRUE(WriteSolverDeck(c, f.File("data.dat"), error));
                    },
                    "inp2.wav"},
        BadInputRow{"ScatteringPatternWithoutType",
                    [](const TestFolder& f, AnalysisCase& c) {
                      c.response.ISCAT = 2;
                      std::string error;
                      ASSERT_TRUE(WriteSolverDeck(c, f.File("data.dat"), error));
                    },
                    "RESPONSEの散乱減衰のタイプ MHTP 0: 1から4のいずれかにして下さい"},
        // A deck without materials says so, not "1以上0以下".
        BadInputRow{"NoMaterials",
                    [](const TestFolder& f, AnalysisCase& c) {
                      c.materials.NMAT = 0;
                      c.profile.LayerMaterial[c.profile.NLAY] = 1;  // no base material added
                      std::string error;
                      ASSERT_TRUE(WriteSolverDeck(c, f.File("data.dat"), error)) << error;
                    },
                    "材料が1つもありません（等価線形解析には材料が必要です）"},
        // The refused name is shown with its control character escaped, and why.
        BadInputRow{"RequestNameWithAControlCharacter",
                    [](const TestFolder& f, AnalysisCase& c) {
                      c.timeRequests.TimeFileName[1] = "a\x1b.out";
                      std::string error;
                      ASSERT_TRUE(WriteSolverDeck(c, f.File("data.dat"), error)) << error;
                    },
                    "出力ファイル名「a\\x1B.out」は使えません（制御文字が含まれています）"},
        BadInputRow{"FourierNameOfAnotherRequest",
                    [](const TestFolder& f, AnalysisCase& c) {
                      c.fourierRequests.FourierFileCount = 1;
                      c.fourierRequests.FourierFileName[1] = "transf.out";
                      c.fourierRequests.FourierEntryCount[1] = 1;
                      c.fourierRequests.FourierLayer[1][1] = 1;
                      c.fourierRequests.FourierKind[1][1] = 1;
                      std::string error;
                      ASSERT_TRUE(WriteSolverDeck(c, f.File("data.dat"), error));
                    },
                    "出力ファイル名「transf.out」が重複しています"},
        // Values that would leave the range of the numbers computed: refused, naming the
        // layer or the value, never written as numbers.
        BadInputRow{"VsInKilometresPerSecond",
                    [](const TestFolder& f, AnalysisCase& c) {
                      c.profile.LayerVs[1] = 0.12f;
                      RewriteDeck(f, c);
                    },
                    "1層目の波の減衰が大きすぎて計算できません"},
        BadInputRow{"TinyG0",
                    [](const TestFolder& f, AnalysisCase& c) {
                      c.profile.LayerG0[2] = 1e-4f;
                      RewriteDeck(f, c);
                    },
                    "2層目の波の減衰が大きすぎて計算できません"},
        BadInputRow{"HundredKilometreLayer",
                    [](const TestFolder& f, AnalysisCase& c) {
                      c.profile.LayerThickness[3] = 1e5f;
                      RewriteDeck(f, c);
                    },
                    "3層目の波の減衰が大きすぎて計算できません"},
        BadInputRow{"LargestTargetPeak",
                    [](const TestFolder& f, AnalysisCase& c) {
                      c.motion.EQMAX = 3.4e38f;
                      RewriteDeck(f, c);
                    },
                    "（目標最大加速度 EQMAX 3.4E+38 m/s2）: 1E+06 gal以下にして下さい"},
        BadInputRow{"LargeMultiplier",
                    [](const TestFolder& f, AnalysisCase& c) {
                      c.motion.EQMAX = 0;
                      c.motion.EQMULT = 1e38f;
                      RewriteDeck(f, c);
                    },
                    "（振幅倍率 EQMULT 1E+38）: 1E+06 gal以下にして下さい"},
        BadInputRow{"LargeNegativeMultiplier",
                    [](const TestFolder& f, AnalysisCase& c) {
                      c.motion.EQMAX = 0;
                      c.motion.EQMULT = -1e38f;
                      RewriteDeck(f, c);
                    },
                    "（振幅倍率 EQMULT -1E+38）: 1E+06 gal以下にして下さい"},
        BadInputRow{"LargeWaveValue",
                    [](const TestFolder& f, AnalysisCase& c) {
                      c.motion.EQMAX = 0;
                      c.motion.EQMULT = 0.01f;
                      RewriteDeck(f, c);
                      ReplaceFirstWaveValue(f, "     1E+38");
                    },
                    "入力波の最大加速度 1E+38 gal（振幅倍率 EQMULT 0.01）"},
        // A layer of no thickness (0.000004 m is written as 0) is refused, not analysed as
        // the layer below it.
        BadInputRow{"LayerOfNoThickness",
                    [](const TestFolder& f, AnalysisCase& c) {
                      c.profile.LayerThickness[2] = 0.000004f;
                      RewriteDeck(f, c);
                    },
                    "2層目の層厚 0: 0より大きくして下さい"},
        BadInputRow{"LayerWithoutACard",
                    [](const TestFolder& f, AnalysisCase&) {
                      std::string bytes, error;
                      ASSERT_TRUE(ReadFileBytes(f.File("data.dat"), bytes, error));
                      const std::size_t at = bytes.find("\r\n    2    2", bytes.find("LAYER"));
                      ASSERT_NE(at, std::string::npos);
                      bytes.erase(at, bytes.find("\r\n", at + 2) - at);  // layer 2's card
                      ASSERT_TRUE(WriteFileAtomically(f.File("data.dat"), bytes, error));
                    },
                    "2層目のカードがありません"},
        // Tables follow the material editor's rule: G/G0 above 1, or rising with strain.
        BadInputRow{"TableGRatioAboveOne",
                    [](const TestFolder& f, AnalysisCase& c) {
                      c.materials.GRatioTable[3][1] = 1e5f;
                      RewriteDeck(f, c);
                    },
                    "材料3の表の1点目: 表入力のG/Goの値が正しくありません"},
        BadInputRow{"TableGRatioRisingWithStrain",
                    [](const TestFolder& f, AnalysisCase& c) {
                      c.materials.GRatioTable[3][3] = 0.9f;
                      RewriteDeck(f, c);
                    },
                    "材料3の表の3点目: 表中のG/Goは降順に入力して下さい"},
        BadInputRow{
            "RequestNameWithAFolder",
            [](const TestFolder& f, AnalysisCase&) { ReplaceInDeck(f, "transf.out", "../tr.out"); },
            "出力ファイル名「../tr.out」は使えません"}),
    [](const ::testing::TestParamInfo<BadInputRow>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace grova
