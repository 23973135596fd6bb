/*
 * Tests the rules for the names of requested result files, the escaping of names for display, and
 * the sample wave that lies beside the program. Two tables drive the name rules: one says whether
 * a name is accepted, the other gives the exact message, which is empty for an accepted name. A
 * name is refused for its form, its length or a clash with a reserved name. A changed rule may
 * therefore need a new row in both tables.
 */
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
  // The name is added to the failure text because the tests generated from this table are only
  // numbered.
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
                                         NameCase{"ELCenNS.acc", false},
                                         NameCase{"abcdefghij0123456789", true},
                                         NameCase{"abcdefghij0123456789x", false},
                                         NameCase{"応答応答応答応答応答応答応答応答応答応答", true},
                                         NameCase{"応答応答応答応答応答応答応答応答応答応答応",
                                                  false},
                                         NameCase{" lead.out", true},
                                         NameCase{"trail.out ", false},
                                         NameCase{"   ", false}));

struct ProblemCase {
  const char* name;
  // The full message, compared word for word, so rewording it in the program means changing it
  // here too.
  const char* problem;
};

class RequestFileNameProblemTest : public testing::TestWithParam<ProblemCase> {};

TEST_P(RequestFileNameProblemTest, SaysWhy) {
  EXPECT_EQ(RequestFileNameProblem(GetParam().name), GetParam().problem) << GetParam().name;
}

// Where two rules apply, the row fixes which one is reported: two blanks give the message for a
// blank-only name, not the one for a trailing blank. Fort.tmp shows that the message for reserved
// names ignores case too.
INSTANTIATE_TEST_SUITE_P(
    Table,
    RequestFileNameProblemTest,
    testing::Values(ProblemCase{"time.out", ""},
                    ProblemCase{"", "名前がありません"},
                    ProblemCase{"  ", "空白だけの名前です"},
                    ProblemCase{"a.out ", "末尾に空白があります"},
                    ProblemCase{"123456789012345678901", "20文字を超えています"},
                    ProblemCase{"..", "「.」と「..」は使用できません"},
                    ProblemCase{"a/b", "「/」「\\」「:」は使用できません"},
                    ProblemCase{"a\tb", "制御文字が含まれています"},
                    ProblemCase{"Fort.tmp", "解析で使用するファイルと同じ名前です"},
                    ProblemCase{"x.m.tmp", "「.m.tmp」で終わる名前は使用できません"}));

TEST(ShownName, EscapesControlCharactersAndBackslashes) {
  EXPECT_EQ(ShownName("time.out"), "time.out");
  // Line breaks and tabs become two visible characters each, which keeps a shown name on one line.
  EXPECT_EQ(ShownName("a\nb\rc\td"), "a\\nb\\rc\\td");
  // Other control characters become a backslash, x and two upper-case hex digits. A backslash is
  // doubled so that it cannot be taken for the start of an escape. Text beyond ASCII is left as it
  // is.
  EXPECT_EQ(ShownName(std::string("e\x1b[2Jf\x7f\\")), "e\\x1B[2Jf\\x7F\\\\");
  EXPECT_EQ(ShownName("応答.csv"), "応答.csv");
}

// The build puts the project's sample wave, unchanged, beside the executables.
TEST(ProgramFolder, HoldsTheSampleWave) {
  std::string beside, source, error;
  // The comparison is by bytes, so a copy with converted line ends would fail. The build must have
  // filled the program folder before this test runs.
  ASSERT_TRUE(ReadFileBytes(
      std::string(GROVA_PROGRAM_DIR) + "/" + std::string(solver_files::kSampleWave), beside, error))
      << error;
  ASSERT_TRUE(ReadFileBytes(GROVA_SOURCE_DIR "/data/ELCenNS.acc", source, error)) << error;
  EXPECT_EQ(beside, source);
}

}  // namespace
}  // namespace grova
