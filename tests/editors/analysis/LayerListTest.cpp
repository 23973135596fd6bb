// Layer lists: the texts of the request dialogs' rows turned into entries and back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editors/analysis/LayerList.h"

namespace grova {
namespace {

// Each row gives one text and the layers it must yield, in the order they are entered, so {5, 3}
// and {3, 5} are different results. The kind is not part of the row because the test passes 3
// throughout.
struct ParseCase {
  const char* text;
  bool limit;
  std::int16_t layerCount;
  std::vector<std::int16_t> layers;
  const char* why;
};

// googletest prints a failed row through this operator, so a failure shows the quoted text and its
// reason. The quotes make a leading blank, as in " ALL", visible.
std::ostream& operator<<(std::ostream& out, const ParseCase& c) {
  return out << "\"" << c.text << "\" (" << c.why << ")";
}

class ParseLayerListTable : public ::testing::TestWithParam<ParseCase> {};

// Texts that name nothing are still Ok with an empty list; failure statuses belong to the separate
// tests below.
TEST_P(ParseLayerListTable, GivesTheLayersInOrder) {
  const ParseCase& c = GetParam();
  std::vector<LayerEntry> entries;
  ASSERT_EQ(ParseLayerList(c.text, 3, c.limit, c.layerCount, entries), LayerListStatus::Ok);
  std::vector<std::int16_t> layers;
  for (const LayerEntry& e : entries) {
    EXPECT_EQ(e.kind, 3);
    layers.push_back(e.layer);
  }
  EXPECT_EQ(layers, c.layers);
}

// With ten layers "8-15" stops at 10 and gives 8, 9, 10, while "12-15" lies wholly above and gives
// a single 10. In "1-3-5" the 3 ends one range and starts the next but is entered once. A falling
// range is not filled: "5-3" gives only its two ends.
INSTANTIATE_TEST_SUITE_P(
    RowTexts,
    ParseLayerListTable,
    ::testing::Values(
        ParseCase{"1,3-5", true, 10, {1, 3, 4, 5}, "the dialog's own example"},
        ParseCase{"1-3,5", true, 10, {1, 2, 3, 5}, "range then item"},
        ParseCase{"3-3,5", true, 10, {3, 5}, "a range of one layer"},
        ParseCase{"1-3-5", true, 10, {1, 2, 3, 4, 5}, "chained ranges enter each end once"},
        ParseCase{"5-3,7", true, 10, {5, 3, 7}, "falling range inside the list"},
        ParseCase{"5-3", true, 10, {5, 3}, "falling range as the last item keeps both ends"},
        ParseCase{"3-3", true, 10, {3}, "a range of one layer at the end"},
        ParseCase{"12", true, 10, {10}, "limited to NLAY"},
        ParseCase{"8-15", true, 10, {8, 9, 10}, "range limited to NLAY"},
        ParseCase{"12-15", true, 10, {10}, "range beyond NLAY gives NLAY once"},
        ParseCase{"1-200,5", true, 10, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 5}, "long range"},
        ParseCase{"12", false, 10, {12}, "without the limit"},
        ParseCase{"8-12", false, 10, {8, 9, 10, 11, 12}, "range without the limit"},
        ParseCase{"ALL", true, 4, {1, 2, 3, 4}, "all layers"},
        ParseCase{"All", true, 3, {1, 2, 3}, "all layers, capitalised"},
        ParseCase{"all", false, 2, {1, 2}, "all layers, small letters"},
        ParseCase{" ALL", true, 4, {}, "a blank in front is no all-word"},
        ParseCase{"aLL", true, 4, {}, "no other mixture of capitals"},
        ParseCase{"", true, 10, {}, "empty row"},
        ParseCase{"0", true, 10, {}, "layer 0 names nothing"},
        ParseCase{"0.5", true, 10, {}, "0.5 reads as layer 0, dropped"},
        ParseCase{",3", true, 10, {3}, "leading empty item dropped"},
        ParseCase{"1,2,", true, 10, {1, 2}, "trailing empty item dropped"},
        ParseCase{"1,,2", true, 10, {1, 2}, "empty item between separators dropped"},
        ParseCase{"-3", true, 10, {1, 2, 3}, "range from an empty start: its 0 dropped"},
        ParseCase{" 2 , 4 ", true, 10, {2, 4}, "blanks inside items are skipped"},
        ParseCase{"2.9", true, 10, {2}, "whole-number part"}));

// The output vector is added to, never cleared by the call, so one vector can collect several
// rows. An entry is written layer first, then kind: {1, 4} is layer 1 of kind 4.
TEST(ParseLayerList, AppendsBehindEarlierRows) {
  std::vector<LayerEntry> entries;
  ASSERT_EQ(ParseLayerList("2", 2, true, 5, entries), LayerListStatus::Ok);
  ASSERT_EQ(ParseLayerList("1-3", 4, true, 5, entries), LayerListStatus::Ok);
  const std::vector<LayerEntry> expected{{2, 2}, {1, 4}, {2, 4}, {3, 4}};
  EXPECT_EQ(entries, expected);
}

// The limit of 100 counts what earlier calls left in the vector: 60 entries fit, another 60 would
// make 120.
TEST(ParseLayerList, RefusesMoreEntriesThanAFileHolds) {
  std::vector<LayerEntry> entries;
  ASSERT_EQ(ParseLayerList("ALL", 1, true, 60, entries), LayerListStatus::Ok);
  EXPECT_EQ(ParseLayerList("ALL", 2, true, 60, entries), LayerListStatus::TooManyEntries);
  EXPECT_LE(entries.size(), 100u);

  std::vector<LayerEntry> unlimited;
  // Without the layer limit a range can run to 32767; entering stops at exactly 100, so the vector
  // stays bounded even when the call fails.
  EXPECT_EQ(ParseLayerList("1-32767", 1, false, 10, unlimited), LayerListStatus::TooManyEntries);
  EXPECT_EQ(unlimited.size(), 100u);
}

// 40000 does not fit a 16-bit layer number, whose highest value is 32767. With the limit on, the
// same text is cut to 10 layers and accepted, so the refusal depends on the limit flag.
TEST(ParseLayerList, RefusesALayerBeyondSixteenBitsWithoutTheLimit) {
  std::vector<LayerEntry> entries;
  EXPECT_EQ(ParseLayerList("40000", 1, false, 10, entries), LayerListStatus::LayerTooLarge);
  EXPECT_EQ(ParseLayerList("40000", 1, true, 10, entries), LayerListStatus::Ok);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].layer, 10);
}

// A negative count stands for all layers of one kind and needs no entries: -3 fills the row of
// kind 3, which is index 2.
TEST(FormatLayerList, AllWordGoesIntoTheRowOfItsKind) {
  const auto rows = FormatLayerList(-3, {});
  EXPECT_EQ(rows, (std::array<std::string, 5>{"", "", "ALL", "", ""}));
}

TEST(FormatLayerList, EntriesBecomeCommaListsPerKind) {
  const auto rows = FormatLayerList(4, {{2, 2}, {1, 4}, {2, 4}, {3, 4}});
  EXPECT_EQ(rows, (std::array<std::string, 5>{"", "2", "", "1,2,3", ""}));
}

// Rows exist for kinds 1 to 5. A count of 0 reads no entry, -9 names no row, and entries of kind 0
// or 6 are skipped without disturbing the valid one after them.
TEST(FormatLayerList, PassesOverWhatHasNoRow) {
  EXPECT_EQ(FormatLayerList(0, {{1, 1}}), (std::array<std::string, 5>{}));
  EXPECT_EQ(FormatLayerList(-9, {}), (std::array<std::string, 5>{}));
  EXPECT_EQ(FormatLayerList(3, {{1, 0}, {2, 6}, {3, 1}}),
            (std::array<std::string, 5>{"3", "", "", "", ""}));
  // A count beyond the entries held reads only what is there.
  EXPECT_EQ(FormatLayerList(500, {{7, 5}}), (std::array<std::string, 5>{"", "", "", "", "7"}));
}

// The short form needs every layer from 1 to the layer count, once, rising and of one kind.
// Otherwise the result is the plain number of entries, as with the missing layer 4 that leaves 4
// entries.
TEST(CompactEntryCount, AllLayersOfOneKindBecomeMinusKind) {
  EXPECT_EQ(CompactEntryCount({{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}}, 5), -1);
  EXPECT_EQ(CompactEntryCount({{1, 1}, {2, 1}, {3, 1}, {5, 1}}, 5), 4);
  EXPECT_EQ(CompactEntryCount({{1, 1}, {1, 3}}, 2), 2);  // two kinds, not all layers of one
  EXPECT_EQ(CompactEntryCount({{2, 1}, {1, 1}}, 2), 2);  // not in rising order
  EXPECT_EQ(CompactEntryCount({}, 5), 0);
}

}  // namespace
}  // namespace grova
