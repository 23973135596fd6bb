// The same-time profile "RDisp.out": the step of the largest relative displacement, the
// fixed-width lines, and the file in code page 932 with CR LF.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <fstream>
#include <iterator>

#include "report/SameTimeProfile.h"

namespace grova {
namespace {

// Three layers at 0.01 s; each layer's displacement peaks at its own step.
RunResults Column(float peak1, std::int32_t step1, float peak3, std::int32_t step3) {
  RunResults r;
  r.NLAY = 3;
  r.DT = 0.01f;
  r.StepCount = 10;
  // A layer is printed with the bottom depth of the layer above: layer 3 at 4.5 m, layer 1 at 0.
  r.max.ResBottomDepth[1] = 2;
  r.max.ResBottomDepth[2] = 4.5f;
  for (int layer = 1; layer <= 3; ++layer) {
    for (const WaveKind kind : {WaveKind::EFD, WaveKind::STN, WaveKind::STR1})
      r.waves.AllocateHistory(kind, layer, 10);
  }
  auto set = [&](WaveKind kind, int layer, std::int32_t step, float v) {
    r.waves.AllocateHistory(kind, layer, 10)[static_cast<std::size_t>(step)] = v;
  };
  set(WaveKind::EFD, 1, step1, peak1);
  // Steps count from 1 at time 0, so step 5 at 0.01 s is printed as (5 - 1) x 0.01 = 0.040 s.
  r.waves.WaveMaxStep[WaveKind::EFD][1] = step1;
  r.waves.WaveMaxStep[WaveKind::EFD][2] = 1;
  set(WaveKind::EFD, 3, step3, peak3);
  r.waves.WaveMaxStep[WaveKind::EFD][3] = step3;
  set(WaveKind::STN, 3, step3, 0.0123f);
  set(WaveKind::STR1, 3, step3, 45.678f);
  return r;
}

TEST(SameTimeProfile, LinesAtTheStepOfTheLargestDisplacement) {
  // The layer line is the worked example of the file's description.
  const RunResults r = Column(5, 2, -12.3456f, 5);
  // Size counts without sign: 12.3456 in layer 3 beats 5 in layer 1, so layer 3's step is taken.
  EXPECT_EQ(SameTimeProfileStep(r), 5);
  const auto lines = SameTimeProfileLines(r);
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], "Relative Displacement at the same time (Time=0.040sec)");
  EXPECT_EQ(lines[1], "Layer No., Depth(m),Disp.(cm),Strain(%),Stress(kN/m2)");
  // Layer 1 peaks at step 2, but the line shows its value at the common step 5, which is 0.
  EXPECT_EQ(lines[2], "        1,    0.000,   0.0000, 0.000E+0,    0.000");
  EXPECT_EQ(lines[4], "        3,    4.500, -12.3456, 1.230E-2,   45.678");
}

TEST(SameTimeProfile, EqualLargestValuesKeepTheShallowerLayer) {
  const RunResults r = Column(7, 2, 7, 5);
  // Both layers reach 7; a deeper layer must be strictly larger to replace the one already found.
  EXPECT_EQ(SameTimeProfileStep(r), 2);
}

TEST(SameTimeProfile, NoDisplacementUsesTheFirstStep) {
  RunResults r = Column(0, 2, 0, 5);
  // With nothing above 0 the recorded peak steps 2 and 5 are ignored and step 1 stands.
  EXPECT_EQ(SameTimeProfileStep(r), 1);
  EXPECT_EQ(SameTimeProfileLines(r)[0], "Relative Displacement at the same time (Time=0.000sec)");
  r.NLAY = 2;
  // Title, column headings and one line for each of the two layers.
  EXPECT_EQ(SameTimeProfileLines(r).size(), 4u);
}

TEST(SameTimeProfile, FileIsRewrittenAndAFailureIsReported) {
  QTemporaryDir dir;
  const std::string path = dir.filePath(QStringLiteral("RDisp.out")).toStdString();
  const RunResults r = Column(5, 2, -12.3456f, 5);
  std::string error;
  ASSERT_TRUE(WriteSameTimeProfileFile(path, r, error)) << error;
  // The second write must replace the first; the length check below would find an appended copy.
  ASSERT_TRUE(WriteSameTimeProfileFile(path, r, error)) << error;
  // Binary mode keeps the CR LF pairs as they are in the file.
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(bytes.rfind("Relative Displacement", 0), 0u);
  EXPECT_NE(bytes.find("(Time=0.040sec)\r\n"), std::string::npos);
  EXPECT_EQ(bytes.size() - bytes.find("        3,"),
            std::string("        3,    4.500, -12.3456, 1.230E-2,   45.678\r\n").size());

  EXPECT_FALSE(WriteSameTimeProfileFile("/nonexistent-folder/RDisp.out", r, error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace grova
