#include <gtest/gtest.h>

#include <string>

#include "case/SolverFiles.h"
#include "case/TextFile.h"

namespace grova {
namespace {

struct NameCase {
  const char* name;
  bool acceptable;
};

class RequestFileNameTest : public testing::TestWithParam<NameCase> {};

TEST_P(RequestFileNameTest, Decides) {
  EXPECT_EQ(IsAcceptableRequestFileName(GetParam().name), GetParam().acceptable) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Table,
                         RequestFileNameTest,
                         testing::Values(NameCase{"time.out", true},
                                         NameCase{"応答.csv", true},
                                         NameCase{"data.dat2", true},
                                         NameCase{"a.m.tmp.out", true},
                                         NameCase{"", false},
                                         NameCase{".", false},
                                         NameCase{"..", false},
                                         NameCase{"sub/time.out", false},
                                         NameCase{"..\\time.out", false},
                                         NameCase{"C:time.out", false},
                                         NameCase{"time\n.out", false},
                                         NameCase{"data.dat", false},
                                         NameCase{"DATA.DAT", false},
                                         NameCase{"inp.wav", false},
                                         NameCase{"inp2.wav", false},
                                         NameCase{"fort.tmp", false},
                                         NameCase{"result.max", false},
                                         NameCase{"Result.Lst", false},
                                         NameCase{"shcal.tmp", false},
                                         NameCase{"shcal1.tmp", false},
                                         NameCase{"temp.out", false},
                                         NameCase{"tmp", false},
                                         NameCase{"wave.m.tmp", false},
                                         NameCase{"WAVE.M.TMP", false},
                                         NameCase{"resultmx.csv", false},
                                         NameCase{"GROVA-L.exe", false},
                                         NameCase{"grova-l.EXE", false},
                                         NameCase{"GROVA-Zude", false},
                                         NameCase{"ELCenNS.acc", false}));

// The build puts the project's sample wave, unchanged, beside the executables.
TEST(ProgramFolder, HoldsTheSampleWave) {
  std::string beside, source, error;
  ASSERT_TRUE(ReadFileBytes(
      std::string(GROVA_PROGRAM_DIR) + "/" + std::string(solver_files::kSampleWave), beside, error))
      << error;
  ASSERT_TRUE(ReadFileBytes(GROVA_SOURCE_DIR "/data/ELCenNS.acc", source, error)) << error;
  EXPECT_EQ(beside, source);
}

}  // namespace
}  // namespace grova
