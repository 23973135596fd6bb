/*
 * Checks how a case gets its defaults: SetStartupDefaults fills a fresh object, and
 * ResetCaseDefaults then turns a case in use into a new one. The two sets of values differ, for
 * example DT 0 against 0.01. The reset goes by the counts of the old case to choose the records it
 * clears, so a record beyond an old count stays as it was, and the counts themselves must be
 * bounded before they index an array.
 */
#include <gtest/gtest.h>

#include <memory>

#include "case/AnalysisCase.h"

namespace grova {
namespace {

TEST(CaseDefaults, StartupAndNewCaseDiffer) {
  auto c = std::make_unique<AnalysisCase>();
  SetStartupDefaults(*c);
  EXPECT_EQ(c->CaseStatus, "00000");
  EXPECT_EQ(c->control.ITER0, 20);
  EXPECT_EQ(c->profile.NLAY, 2);
  EXPECT_EQ(c->response.ISHCON, 1);
  EXPECT_EQ(c->motion.DT, 0.0f);
  EXPECT_EQ(c->spectrumRequests.NDMP, 0);

  ResetCaseDefaults(*c);
  EXPECT_EQ(c->response.ISHCON, 0);
  EXPECT_EQ(c->motion.DT, 0.01f);
  EXPECT_EQ(c->spectrumRequests.NDMP, 1);
  // The old NMAT was 0, so material 1 was not touched and keeps NTAB 0.
  EXPECT_EQ(c->materials.NMAT, 1);
  EXPECT_EQ(c->materials.NTAB[1], 0);
}

TEST(CaseDefaults, NewCaseClearsOldMaterialsAndKeepsUnusedHeaderExtra) {
  auto c = std::make_unique<AnalysisCase>();
  SetStartupDefaults(*c);
  c->materials.NMAT = 3;
  for (int i = 1; i <= 3; ++i) {
    c->materials.CNAM[i] = "m";
    c->materials.MTYP[i] = MatTable;
    // With NTAB 5, point 5 is the last one counted, so a clearing loop that stopped one short
    // would leave its 0.01 behind.
    c->materials.NTAB[i] = 5;
    c->materials.StrainTable[i][5] = 0.01f;
  }
  // One marker value in three headers shows which of them the reset clears.
  c->timeRequests.TimeHeaderExtra = 7;
  c->transferRequests.TransferHeaderExtra = 7;
  c->fourierRequests.NBAND = 7;
  ResetCaseDefaults(*c);
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(c->materials.CNAM[i], "");
    EXPECT_EQ(c->materials.MTYP[i], 0);
    EXPECT_EQ(c->materials.NTAB[i], 20);
    EXPECT_EQ(c->materials.StrainTable[i][5], 0.0f);
  }
  EXPECT_EQ(c->materials.NMAT, 1);
  EXPECT_EQ(c->timeRequests.TimeHeaderExtra, 7);  // no time-history file in the old case
  EXPECT_EQ(c->transferRequests.TransferHeaderExtra, 0);
  EXPECT_EQ(c->fourierRequests.NBAND, 0);
}

TEST(CaseDefaults, CountsBeyondArraysDoNotIndexPastThem) {
  auto c = std::make_unique<AnalysisCase>();
  SetStartupDefaults(*c);
  c->materials.NMAT = 32000;
  c->materials.NTAB[1] = 32000;
  c->profile.NLAY = 32000;
  c->timeRequests.TimeFileCount = 32000;
  c->spectrumRequests.NDMP = 32000;
  ResetCaseDefaults(*c);  // the sanitizer build catches any out-of-range index
  EXPECT_EQ(c->profile.NLAY, 2);
}

}  // namespace
}  // namespace grova
