// The request dialogs' accept rules: time-history rows, transfer-function pairs and spectra.
#include <gtest/gtest.h>

#include <memory>

#include "editors/analysis/RequestRules.h"

namespace grova {
namespace {

// ---- Time histories --------------------------------------------------------------------------

class TimeHistoryStore : public ::testing::Test {
 protected:
  // Must stay above the working copy, whose initialiser reads it: members are initialised in the
  // order they are declared.
  std::unique_ptr<TimeHistoryRequests> requests = std::make_unique<TimeHistoryRequests>();
  TimeHistoryWorking working = LoadTimeHistoryWorking(*requests);
};

// Loading puts the default name only into the working copy. The transfer and spectrum loads
// further down differ: they write their default into the case itself.
TEST_F(TimeHistoryStore, NewCaseShowsTheDefaultName) {
  EXPECT_EQ(working.fileName, "time.out");
  EXPECT_TRUE(requests->TimeFileName[1].empty());  // the case keeps its value until accepted
}

// The text becomes entries 1 to 6 of kind 3, which cover all six layers and are therefore stored
// as the count -3. Loading turns the negative count back into the word. The stored arrays are used
// from index 1.
TEST_F(TimeHistoryStore, OneAllRowIsStoredAsMinusKind) {
  working.rows[2] = "ALL";
  ASSERT_EQ(StoreTimeHistoryRequests(working, 6, *requests), std::nullopt);
  EXPECT_EQ(requests->TimeFileCount, 1);
  EXPECT_EQ(requests->TimeEntryCount[1], -3);
  EXPECT_EQ(LoadTimeHistoryWorking(*requests).rows,
            (std::array<std::string, 5>{"", "", "ALL", "", ""}));
}

// The short form depends on the layers named, not on the word typed: five numbers for five layers
// give -1. With "1-3,5" layer 4 is missing, so the next store replaces that by the plain count of
// 4.
TEST_F(TimeHistoryStore, EveryLayerTypedOutIsCompactedToo) {
  working.rows[0] = "1,2,3,4,5";
  ASSERT_EQ(StoreTimeHistoryRequests(working, 5, *requests), std::nullopt);
  EXPECT_EQ(requests->TimeEntryCount[1], -1);
  working.rows[0] = "1-3,5";
  ASSERT_EQ(StoreTimeHistoryRequests(working, 5, *requests), std::nullopt);
  EXPECT_EQ(requests->TimeEntryCount[1], 4);
}

// Rows are read from top to bottom and their entries appended, so kind 2 comes before kind 4. The
// range is not kept as typed: it comes back as "1,2,3".
TEST_F(TimeHistoryStore, EntriesOfSeveralRowsKeepTheirOrder) {
  working.rows[1] = "2";
  working.rows[3] = "1-3";
  ASSERT_EQ(StoreTimeHistoryRequests(working, 10, *requests), std::nullopt);
  ASSERT_EQ(requests->TimeEntryCount[1], 4);
  EXPECT_EQ(StoredTimeEntries(*requests, 1),
            (std::vector<LayerEntry>{{2, 2}, {1, 4}, {2, 4}, {3, 4}}));
  EXPECT_EQ(LoadTimeHistoryWorking(*requests).rows,
            (std::array<std::string, 5>{"", "2", "", "1,2,3", ""}));
}

// Two entries for two layers match in number, yet they are layer 1 of kinds 1 and 3. A check by
// count alone would wrongly store a negative count.
TEST_F(TimeHistoryStore, SameLayerInTwoRowsIsNoAllLayers) {
  working.rows[0] = "1";
  working.rows[2] = "1";
  ASSERT_EQ(StoreTimeHistoryRequests(working, 2, *requests), std::nullopt);
  EXPECT_EQ(requests->TimeEntryCount[1], 2);
}

// Blank rows and rows that only yield nothing are treated differently. Blank rows clear the file
// count alone and leave the entries and the name as stored, so the blank file name is not taken
// over either. A row "0" is not blank: it is parsed, gives no entry, and the stored entry count
// becomes 0.
TEST_F(TimeHistoryStore, RowsThatNameNothingSwitchTheOutputOff) {
  working.rows[0] = "3";
  ASSERT_EQ(StoreTimeHistoryRequests(working, 10, *requests), std::nullopt);
  working.rows[0] = "";
  working.fileName = "  ";
  ASSERT_EQ(StoreTimeHistoryRequests(working, 10, *requests), std::nullopt);
  EXPECT_EQ(requests->TimeFileCount, 0);
  EXPECT_EQ(requests->TimeEntryCount[1], 1);  // the stored entries come back next time
  EXPECT_EQ(requests->TimeFileName[1], "time.out");

  working.rows[0] = "0";
  ASSERT_EQ(StoreTimeHistoryRequests(working, 10, *requests), std::nullopt);
  EXPECT_EQ(requests->TimeFileCount, 0);
  EXPECT_EQ(requests->TimeEntryCount[1], 0);
}

// Each row alone fits with 60 entries; together they would be 120. The refusal therefore names the
// second row's box, where the limit is passed.
TEST_F(TimeHistoryStore, MoreThanAHundredEntriesAreRefusedAndNothingStored) {
  working.rows[0] = "ALL";
  working.rows[1] = "ALL";
  // Different names in the case and the working copy show that nothing is written before all rows
  // have been parsed.
  requests->TimeFileName[1] = "old.out";
  working.fileName = "new.out";
  EXPECT_EQ(StoreTimeHistoryRequests(working, 60, *requests),
            (Refusal{"時刻歴波形を出力する層の数が100を超えています", "txtTime(2)"}));
  EXPECT_EQ(requests->TimeFileCount, 0);
  EXPECT_EQ(requests->TimeFileName[1], "old.out");
}

// A name the analysis uses for its own files is refused with a message that quotes it, and the
// refusal names the box to correct. For the name with a folder part only the refusal itself is
// checked, not its wording.
TEST_F(TimeHistoryStore, UnusableNameIsRefused) {
  working.rows[0] = "1";
  working.fileName = "result.max";
  EXPECT_EQ(
      StoreTimeHistoryRequests(working, 10, *requests),
      (Refusal{
          "「result.max」は出力ファイル名に使用できません（解析で使用するファイルと同じ名前です）",
          "txtOUTFIL"}));
  working.fileName = "out/time.out";
  EXPECT_NE(StoreTimeHistoryRequests(working, 10, *requests), std::nullopt);
  EXPECT_EQ(requests->TimeFileCount, 0);
}

// ---- Transfer functions ----------------------------------------------------------------------

class TransferStore : public ::testing::Test {
 protected:
  std::unique_ptr<TransferRequests> requests = std::make_unique<TransferRequests>();
};

// Loading changes the case here, before anything is accepted: the default name is in the stored
// requests as well as in the working copy.
TEST_F(TransferStore, LoadPutsTheDefaultNameIntoTheCase) {
  const TransferWorking working = LoadTransferWorking(*requests, 10);
  EXPECT_EQ(requests->TransferFileName[1], "transf.out");
  EXPECT_EQ(working.fileName, "transf.out");
}

// The sign is kept while the size is cut to the ten layers, so -12 becomes -10; a stored 0 is
// shown as layer 1. The stored count must be set first, as it says how many pairs are in use.
TEST_F(TransferStore, LoadAdjustsStoredLayersForShowing) {
  requests->TransferCount[1] = 3;
  requests->TransferTarget[1][1] = 12;
  requests->TransferTarget[1][2] = -12;
  requests->TransferTarget[1][3] = 0;
  const TransferWorking working = LoadTransferWorking(*requests, 10);
  EXPECT_EQ(working.target[1], 10);
  EXPECT_EQ(working.target[2], -10);
  EXPECT_EQ(working.target[3], 1);
  EXPECT_EQ(requests->TransferTarget[1][1], 12);  // the case itself is not changed
}

// A pair slot not listed keeps what a new case has, which stands for a choice not yet made. No
// message means the pairs must be accepted.
struct PairCase {
  const char* what;
  std::int16_t count;
  std::vector<std::pair<std::int16_t, std::int16_t>> pairs;  // target, base
  std::optional<std::string> message;
};

std::ostream& operator<<(std::ostream& out, const PairCase& c) {
  return out << c.what;
}

class TransferPairChecks : public ::testing::TestWithParam<PairCase> {};

// Pairs are checked in order, target before base, and the first gap gives the message with its
// number counted from 1.
TEST_P(TransferPairChecks, NumberedMessageOfTheFirstIncompletePair) {
  auto requests = std::make_unique<TransferRequests>();
  TransferWorking working = LoadTransferWorking(*requests, 10);
  working.pairCount = GetParam().count;
  for (std::size_t j = 0; j < GetParam().pairs.size(); ++j) {
    // The lists here count from 0 while the working arrays use slots from 1, hence the shift by
    // one.
    working.target[j + 1] = GetParam().pairs[j].first;
    working.base[j + 1] = GetParam().pairs[j].second;
  }
  const auto refusal = StoreTransferRequests(working, 10, *requests);
  if (GetParam().message) {
    ASSERT_NE(refusal, std::nullopt);
    EXPECT_EQ(refusal->message, *GetParam().message);
    // A refusal must leave the output switched off, so the stored file count is still that of a
    // new case.
    EXPECT_EQ(requests->TransferFileCount, 0);
  } else {
    EXPECT_EQ(refusal, std::nullopt);
  }
}

// Layers may carry either sign up to the layer count: 10 and -10 pass with ten layers, 11 and -11
// are treated like no choice at all. In the third-target row pairs 1 and 2 are complete and slot 3
// was never filled, so the message says 3.
INSTANTIATE_TEST_SUITE_P(
    Pairs,
    TransferPairChecks,
    ::testing::Values(
        PairCase{"new case at once", 1, {}, "1つ目の対象層の層番号を選択して下さい"},
        PairCase{
            "third target missing", 3, {{1, 2}, {3, 4}}, "3つ目の対象層の層番号を選択して下さい"},
        PairCase{"third reference missing",
                 3,
                 {{1, 2}, {3, 4}, {5, 0}},
                 "3つ目の基準層の層番号を選択して下さい"},
        PairCase{"target beyond NLAY", 1, {{11, 2}}, "1つ目の対象層の層番号を選択して下さい"},
        PairCase{"reference below -NLAY", 1, {{2, -11}}, "1つ目の基準層の層番号を選択して下さい"},
        PairCase{"complete, signed", 2, {{-2, 5}, {10, -10}}, std::nullopt},
        PairCase{"count 0 checks nothing", 0, {}, std::nullopt}));

// The file count is the switch and the pair count the memory. Storing 0 pairs clears only the
// switch, so the one pair entered before is still there to be shown.
TEST_F(TransferStore, StoresSignedLayersAndSwitchesOnAndOff) {
  TransferWorking working = LoadTransferWorking(*requests, 10);
  working.pairCount = 1;
  working.target[1] = -2;
  working.base[1] = 5;
  ASSERT_EQ(StoreTransferRequests(working, 10, *requests), std::nullopt);
  EXPECT_EQ(requests->TransferFileCount, 1);
  EXPECT_EQ(requests->TransferCount[1], 1);
  EXPECT_EQ(requests->TransferTarget[1][1], -2);
  EXPECT_EQ(requests->TransferBase[1][1], 5);

  working.pairCount = 0;
  ASSERT_EQ(StoreTransferRequests(working, 10, *requests), std::nullopt);
  EXPECT_EQ(requests->TransferFileCount, 0);
  EXPECT_EQ(requests->TransferCount[1], 1);  // shown again at the next opening
}

// An empty name is replaced without a message, whereas a name taken by the analysis is refused.
// The pair is complete in both stores, so only the name decides the result.
TEST_F(TransferStore, EmptyNameBecomesTheDefaultAndABadNameIsRefused) {
  TransferWorking working = LoadTransferWorking(*requests, 10);
  working.pairCount = 1;
  working.target[1] = 1;
  working.base[1] = 2;
  working.fileName = "";
  ASSERT_EQ(StoreTransferRequests(working, 10, *requests), std::nullopt);
  EXPECT_EQ(requests->TransferFileName[1], "transf.out");
  working.fileName = "data.dat";
  EXPECT_EQ(
      StoreTransferRequests(working, 10, *requests),
      (Refusal{
          "「data.dat」は出力ファイル名に使用できません（解析で使用するファイルと同じ名前です）",
          "txtOUTFIL"}));
}

// ---- Response spectra ------------------------------------------------------------------------

class SpectrumStore : public ::testing::Test {
 protected:
  std::unique_ptr<SpectrumRequests> requests = std::make_unique<SpectrumRequests>();
};

// As with the transfer functions, loading fills the case: a new case gets one damping ratio and
// the default file name at once, before any accept.
TEST_F(SpectrumStore, LoadPutsItsDefaultsIntoTheCase) {
  const SpectrumWorking working = LoadSpectrumWorking(*requests, 10);
  EXPECT_EQ(requests->NDMP, 1);
  EXPECT_EQ(requests->SpectrumFileName[1], "resp.out");
  EXPECT_EQ(working.dampingCount, 1);
}

// The layer and dampings describe the second spectrum only; the test gives the first one valid
// values.
struct SpectrumCase {
  const char* what;
  std::int16_t layer;
  std::vector<float> dampings;
  std::optional<std::string> message;
};

std::ostream& operator<<(std::ostream& out, const SpectrumCase& c) {
  return out << c.what;
}

class SpectrumChecks : public ::testing::TestWithParam<SpectrumCase> {};

// The first spectrum is made valid so that the number in the message must be 2. This shows that
// the checks run past the first spectrum and count correctly.
TEST_P(SpectrumChecks, NumberedMessageOfTheSecondSpectrum) {
  auto requests = std::make_unique<SpectrumRequests>();
  SpectrumWorking working = LoadSpectrumWorking(*requests, 10);
  working.spectrumCount = 2;
  // One damping count serves all spectra, so the first spectrum needs as many valid ratios as the
  // second.
  working.dampingCount = static_cast<std::int16_t>(GetParam().dampings.size());
  working.layer[1] = 1;
  working.layer[2] = GetParam().layer;
  for (std::size_t k = 0; k < GetParam().dampings.size(); ++k) {
    // In the working copy the spectrum index starts at 1 but the damping index at 0. The stored
    // table differs, with the damping index before the spectrum and both from 1.
    working.damping[1][k] = 0.05f;
    working.damping[2][k] = GetParam().dampings[k];
  }
  const auto refusal = StoreSpectrumRequests(working, 10, *requests);
  if (GetParam().message) {
    ASSERT_NE(refusal, std::nullopt);
    EXPECT_EQ(refusal->message, *GetParam().message);
    EXPECT_EQ(requests->SpectrumFileCount, 0);
  } else {
    EXPECT_EQ(refusal, std::nullopt);
  }
}

// A damping ratio must lie above 0 and below 1: 0.999 passes, while 0 and 1.0 are refused. The
// layer is checked before the dampings, so a spectrum lacking both gets the layer message. Ten
// ratios are the most that fit and must pass.
INSTANTIATE_TEST_SUITE_P(
    Spectra,
    SpectrumChecks,
    ::testing::Values(
        SpectrumCase{"layer missing", 0, {0.05f}, "2つ目のスペクトルの層番号を選択して下さい"},
        SpectrumCase{"layer beyond", -11, {0.05f}, "2つ目のスペクトルの層番号を選択して下さい"},
        SpectrumCase{"damping 1", 3, {0.05f, 1.0f}, "2つ目のスペクトルの減衰定数が1を超えています"},
        SpectrumCase{"damping 0", 3, {0.0f}, "2つ目のスペクトルの減衰定数が0または負の値です"},
        SpectrumCase{
            "damping negative", 3, {0.1f, -0.2f}, "2つ目のスペクトルの減衰定数が0または負の値です"},
        SpectrumCase{
            "layer before damping", 0, {0.0f}, "2つ目のスペクトルの層番号を選択して下さい"},
        SpectrumCase{"0.999 passes", -3, {0.999f}, std::nullopt},
        SpectrumCase{"ten dampings",
                     3,
                     {.01f, .02f, .03f, .04f, .05f, .06f, .07f, .08f, .09f, .1f},
                     std::nullopt}));

// The spectrum has no layer either, yet the message is about the damping count, so that count is
// checked before the single spectra.
TEST_F(SpectrumStore, NoDampingCountIsAskedFor) {
  SpectrumWorking working = LoadSpectrumWorking(*requests, 10);
  working.spectrumCount = 1;
  working.dampingCount = 0;
  EXPECT_EQ(StoreSpectrumRequests(working, 10, *requests),
            (Refusal{"減衰定数の数を入力して下さい", "txtNDMP"}));
}

// The working copy holds the ratio and the case holds percent: 0.05 is stored as 5.0 and divided
// again on loading. The comparison allows for float rounding in this conversion.
TEST_F(SpectrumStore, StoresDampingInPercent) {
  SpectrumWorking working = LoadSpectrumWorking(*requests, 10);
  working.spectrumCount = 1;
  working.layer[1] = -10;
  working.type[1] = 2;
  working.damping[1][0] = 0.05f;
  ASSERT_EQ(StoreSpectrumRequests(working, 10, *requests), std::nullopt);
  EXPECT_EQ(requests->SpectrumFileCount, 1);
  EXPECT_EQ(requests->SpectrumLayer[1][1], -10);
  EXPECT_EQ(requests->ITYP[1][1], 2);
  EXPECT_FLOAT_EQ(requests->SpectrumDamping[1][1][1], 5.0f);
  EXPECT_FLOAT_EQ(LoadSpectrumWorking(*requests, 10).damping[1][0], 0.05f);
}

// The damping count is kept even when the output is switched off, since it belongs to all spectra
// and not to one of them.
TEST_F(SpectrumStore, CountZeroStoresTheDampingCountOnly) {
  SpectrumWorking working = LoadSpectrumWorking(*requests, 10);
  working.spectrumCount = 0;
  working.dampingCount = 3;
  ASSERT_EQ(StoreSpectrumRequests(working, 10, *requests), std::nullopt);
  EXPECT_EQ(requests->SpectrumFileCount, 0);
  EXPECT_EQ(requests->NDMP, 3);
}

// Counts read from a case are used to index fixed tables, so loading cuts 500 spectra to 100 and
// 40 dampings to 10 instead of trusting them.
TEST_F(SpectrumStore, StoredCountsBeyondTheTablesAreHeldWithinThem) {
  requests->SpectrumCount[1] = 500;
  requests->NDMP = 40;
  const SpectrumWorking working = LoadSpectrumWorking(*requests, 10);
  EXPECT_EQ(working.spectrumCount, 100);
  EXPECT_EQ(working.dampingCount, 10);
}

}  // namespace
}  // namespace grova
