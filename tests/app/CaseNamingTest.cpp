// The name rule of New, Save as and Save, and the names a result folder cannot take.
#include <gtest/gtest.h>

#include "app/CaseNaming.h"

namespace grova {
namespace {

// One row of the table: the file title as entered, the file name expected under "/d/", and the
// case name expected from it.
struct NameCase {
  const char* title;
  const char* path;
  const char* caseName;
};

class NameRuleTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(NameRuleTest, FileEndsInDatAndCaseNameIsTheTitleWithoutIt) {
  const QString title = QString::fromUtf8(GetParam().title);
  const CaseFileName named = ApplyNameRule(QStringLiteral("/d/") + title, title);
  EXPECT_EQ(named.path, QStringLiteral("/d/") + QString::fromUtf8(GetParam().path));
  EXPECT_EQ(named.caseName, QString::fromUtf8(GetParam().caseName));
  // endsWith is case-sensitive here, so a title in capitals counts as one that had the ending
  // appended.
  EXPECT_EQ(named.appended, !title.endsWith(QStringLiteral(".dat")));
}

// "CASE.DAT" keeps its capitals inside the case name and gains ".dat", while "a.dat.dat" loses
// just one ending and becomes "a.dat". The last three rows reach the names "", "." and "..", which
// the table of usable names below rejects: the name rule itself lets them through.
INSTANTIATE_TEST_SUITE_P(Table,
                         NameRuleTest,
                         ::testing::Values(NameCase{"CASE.DAT", "CASE.DAT.dat", "CASE.DAT"},
                                           NameCase{"case1", "case1.dat", "case1"},
                                           NameCase{"case1.dat", "case1.dat", "case1"},
                                           NameCase{"解析１.dat", "解析１.dat", "解析１"},
                                           NameCase{"a.dat.dat", "a.dat.dat", "a.dat"},
                                           NameCase{".dat", ".dat", ""},
                                           NameCase{"..dat", "..dat", "."},
                                           NameCase{"...dat", "...dat", ".."}));

struct UsableCase {
  const char* name;
  bool usable;
};

class CaseNameUsableTest : public ::testing::TestWithParam<UsableCase> {};

TEST_P(CaseNameUsableTest, ResultFolderNames) {
  EXPECT_EQ(CaseNameUsable(QString::fromUtf8(GetParam().name)), GetParam().usable)
      << GetParam().name;
}

// "." and ".." denote the folder itself and its parent, and an empty name adds nothing to the
// path, so none of them can name a folder of its own. Three dots are an ordinary name.
INSTANTIATE_TEST_SUITE_P(Table,
                         CaseNameUsableTest,
                         ::testing::Values(UsableCase{"", false},
                                           UsableCase{".", false},
                                           UsableCase{"..", false},
                                           UsableCase{"...", true},
                                           UsableCase{"case1", true},
                                           UsableCase{"CASE.DAT", true}));

}  // namespace
}  // namespace grova
