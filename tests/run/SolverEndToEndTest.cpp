// A complete case (the sample profile and materials, the sample wave) run through the real
// solver program of the build.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "case/NumberText.h"
#include "case/SampleData.h"
#include "case/TextFile.h"
#include "run/RunAnalysis.h"
#include "tests/run/PosixProcess.h"
#include "tests/run/SampleCase.h"
#include "tests/run/TestFolders.h"

namespace grova {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

struct QuietUi : RunUi {
  std::vector<std::string> messages;
  void ShowMessage(const std::string& text) override { messages.push_back(text); }
  void OpenStepWindow(StepWindow) override {}
  void RunStarted() override {}
  void RunEnded(bool) override {}
};

TEST(SolverEndToEnd, SampleCaseRunsAndGivesSensibleResults) {
  TempFolder cases, temp;
  fs::copy_file(std::string(GROVA_SOURCE_DIR) + "/data/ELCenNS.acc", cases.path() + "ELCenNS.acc");
  auto kase = testing::SampleRunCase(cases.path());
  CasePaths paths{cases.path(), "sample"};
  RunEnvironment env{std::string(GROVA_PROGRAM_DIR) + "/", temp.path()};
  testing::PosixProcess process;
  QuietUi ui;
  RunResultsPtr results;
  DisplaySettings display;
  RunOutcome outcome = RunAnalysis(*kase, paths, env, process, ui, results, display);
  ASSERT_EQ(outcome.status, RunStatus::Succeeded) << outcome.message;
  ASSERT_FALSE(ui.messages.empty());
  EXPECT_EQ(ui.messages[0], "解析終了しました");
  EXPECT_TRUE(fs::is_empty(temp.path())) << "the working folder must be gone";

  // Every result file is there and reads as text of the code page.
  for (const char* name : {"ResultMx.csv", "time.out", "transf.out", "resp.out", "result.lst"}) {
    TextLines lines;
    std::string error;
    EXPECT_TRUE(ReadTextLines(paths.ResultFolder() + name, lines, error)) << name << error;
    EXPECT_GT(lines.lines.size(), 3u) << name;
  }

  ASSERT_TRUE(results);
  const int nlay = kSampleLayerCount;
  const auto& t = results->max.MaxResponseTable;
  EXPECT_EQ(results->NLAY, nlay);
  EXPECT_EQ(results->StepCount, kase->motion.NACC);
  // The input is the 2E outcrop motion of El Centro NS (peak about 342 gal): over soft ground
  // the surface peak lies between half and four times that.
  EXPECT_GT(t[MaxColumn::MaxAcc][1], 150.0f);
  EXPECT_LT(t[MaxColumn::MaxAcc][1], 1400.0f);
  // The maxima file and the surface history agree (the history is written with 4 digits).
  EXPECT_NEAR(t[MaxColumn::MaxAcc][1],
              results->waves.WaveMax[WaveKind::EFA][1],
              1e-3 * t[MaxColumn::MaxAcc][1]);
  for (int i = 1; i < nlay; ++i) {
    // Strains (in %) within the range of the material curves (up to 10 %), converged Vs no
    // higher than the initial, damping within the curves' range (0..30 %).
    EXPECT_GT(t[MaxColumn::MaxStrain][i], 0.0f) << i;
    EXPECT_LT(t[MaxColumn::MaxStrain][i], 10.0f) << i;
    EXPECT_LE(t[MaxColumn::ConvVs][i], t[MaxColumn::InitVs][i] * 1.001f) << i;
    EXPECT_GT(t[MaxColumn::ConvVs][i], 0.0f) << i;
    EXPECT_GT(t[MaxColumn::ConvDamping][i], 0.0f) << i;
    EXPECT_LT(t[MaxColumn::ConvDamping][i], 30.0f) << i;
    EXPECT_TRUE(results->waves.HasHistory(WaveKind::STN, i)) << i;
  }
  EXPECT_FLOAT_EQ(results->max.ResBottomDepth[nlay - 1], 21.0f);
  EXPECT_FLOAT_EQ(display.depthScale.BoundaryCoord[nlay - 1], 21.0f);
  // Displacement relative to the base shrinks towards the base.
  EXPECT_GT(t[MaxColumn::MaxDisp][1], t[MaxColumn::MaxDisp][nlay - 1]);

  // The table reads back: one row per layer under the three heading lines, the surface row
  // holding the peak acceleration in its third field.
  TextLines table;
  std::string error;
  ASSERT_TRUE(ReadTextLines(paths.ResultFolder() + "ResultMx.csv", table, error)) << error;
  ASSERT_GT(table.lines.size(), static_cast<std::size_t>(3 + nlay));
  const std::string& surface = table.lines[3];
  const std::size_t a = surface.find(',', surface.find(',') + 1);
  ASSERT_NE(a, std::string::npos);
  EXPECT_NEAR(
      NumberFromText(std::string_view(surface).substr(a + 1)), t[MaxColumn::MaxAcc][1], 0.01);
  EXPECT_EQ(table.lines[2 + nlay].substr(0, 4), " 18,");

  // The merged history file holds the two requested histories.
  TextLines merged;
  ASSERT_TRUE(ReadTextLines(paths.ResultFolder() + "time.out", merged, error)) << error;
  ASSERT_GT(merged.lines.size(), 1u);
  EXPECT_EQ(merged.lines[1], "Wave Data in Time History   Acc.(E+F) (gal)  Layer No.=1");
  const std::string strainHeader = "Wave Data in Time History   STRAIN (%)  Layer No.=5";
  EXPECT_NE(std::find(merged.lines.begin(), merged.lines.end(), strainHeader), merged.lines.end());
}

// The response options and the second direction: each deck is analysed, every result file the
// application reads comes out as it reads it, and the Fourier file reaches the result folder.
struct OptionsRow {
  const char* name;
  void (*set)(AnalysisCase&);
};

class SolverOptionsEndToEnd : public ::testing::TestWithParam<OptionsRow> {};

TEST_P(SolverOptionsEndToEnd, RunsAndEveryResultFileReads) {
  TempFolder cases, temp;
  fs::copy_file(std::string(GROVA_SOURCE_DIR) + "/data/ELCenNS.acc", cases.path() + "ELCenNS.acc");
  auto kase = testing::SampleRunCase(cases.path());
  FourierRequests& f = kase->fourierRequests;
  f.FourierFileCount = 1;
  f.FourierFileName[1] = "fourier.out";
  f.NBAND = 10;
  f.FourierEntryCount[1] = 2;
  f.FourierLayer[1][1] = 1;
  f.FourierKind[1][1] = 1;
  f.FourierLayer[1][2] = 2;
  f.FourierKind[1][2] = 3;
  GetParam().set(*kase);
  CasePaths paths{cases.path(), "options"};
  RunEnvironment env{std::string(GROVA_PROGRAM_DIR) + "/", temp.path()};
  testing::PosixProcess process;
  QuietUi ui;
  RunResultsPtr results;
  DisplaySettings display;
  RunOutcome outcome = RunAnalysis(*kase, paths, env, process, ui, results, display);
  ASSERT_EQ(outcome.status, RunStatus::Succeeded) << outcome.message;
  EXPECT_TRUE(fs::is_empty(temp.path())) << "the working folder must be gone";
  for (const char* name :
       {"ResultMx.csv", "time.out", "transf.out", "resp.out", "result.lst", "fourier.out"}) {
    TextLines lines;
    std::string error;
    EXPECT_TRUE(ReadTextLines(paths.ResultFolder() + name, lines, error)) << name << error;
    EXPECT_GT(lines.lines.size(), 3u) << name;
  }
  ASSERT_TRUE(results);
  const auto& t = results->max.MaxResponseTable;
  for (int i = 1; i < kSampleLayerCount; ++i) {
    EXPECT_GT(t[MaxColumn::MaxStrain][i], 0.0f) << i;
    EXPECT_TRUE(results->waves.HasHistory(WaveKind::STN, i)) << i;
  }
  // Acceleration, velocity and displacement of layer 1, the strain of layer 2.
  TextLines fourier;
  std::string error;
  ASSERT_TRUE(ReadTextLines(paths.ResultFolder() + "fourier.out", fourier, error));
  EXPECT_EQ(fourier.lines[2].size(), 20u * 5) << fourier.lines[2];
}

INSTANTIATE_TEST_SUITE_P(
    Options,
    SolverOptionsEndToEnd,
    ::testing::Values(
        OptionsRow{"TwoDirections",
                   [](AnalysisCase& c) {
                     c.control.IMULT = 2;
                     c.motion.LDTTL2 = c.motion.LDTTL;
                     c.motion.NSKP2 = c.motion.NSKP;
                     c.motion.FORMT2 = c.motion.FORMT;
                     c.response.ISHCON = 3;
                     c.response.IVELOT = 1;
                   }},
        OptionsRow{"GroundScattering",
                   [](AnalysisCase& c) {
                     c.response.ISCAT = 2;
                     c.response.GroundScatter = {4, 0.05f, -0.5f, 0.5f, 2, 10, 0.005f, 0.03f};
                   }},
        OptionsRow{"SpectrumRatio",
                   [](AnalysisCase& c) {
                     c.response.IANATP = 3;
                     c.response.NBND = 40;
                   }},
        OptionsRow{"LogFall",
                   [](AnalysisCase& c) {
                     c.response.IANATP = 2;
                     c.response.NBND = 40;
                     c.response.DYNFRQ = 6;
                   }},
        OptionsRow{"DampingPower",
                   [](AnalysisCase& c) {
                     c.response.IANATP = 4;
                     c.response.DMPF = 0.3f;
                   }},
        OptionsRow{"DampingLinear", [](AnalysisCase& c) { c.response.IANATP = 5; }}),
    [](const ::testing::TestParamInfo<OptionsRow>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace grova
