/*
 * Checks the fixed-column text deck that BuildSolverDeck and WriteSolverDeck produce from an
 * AnalysisCase, line by line and, for one case, byte for byte against a stored file. Most tests
 * start from a case with the new-case defaults, change a few fields, build the deck through Deck
 * and compare lines at known positions or at offsets from a keyword found by IndexOf. The per-type
 * material cards are driven by a table of setups and expected lines. The last tests cover
 * refusals, where the error text must name the offending field. Input arrays are filled from index
 * 1, while deck lines count from 0, so d[1] is the second line.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "case/SolverDeck.h"
#include "case/TextFile.h"
#include "tests/case/TestFolder.h"
#include "tests/case/WorkedExampleCase.h"

namespace grova {
namespace {

using testing_support::NewCase;
using testing_support::TestFolder;
using testing_support::WorkedExampleCase;

// Takes the case by non-const reference because building the deck also changes it: layer
// thicknesses are rounded, and with one iteration G0 is copied into LayerField5. A failed build is
// recorded without stopping the calling test.
std::vector<std::string> Deck(AnalysisCase& c) {
  std::vector<std::string> lines;
  std::string error;
  EXPECT_TRUE(BuildSolverDeck(c, lines, error)) << error;
  return lines;
}

// Returns the first line equal to the whole text, trailing blanks included. This matters for
// TIMERESP, which heads each time history group and also the trailer. With no match the test is
// marked failed and 0 is returned, so the caller carries on with offsets from the top of the deck.
std::size_t IndexOf(const std::vector<std::string>& lines, const std::string& line) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i] == line) return i;
  }
  ADD_FAILURE() << "no line " << line;
  return 0;
}

// Both files are read as bytes, so line endings and trailing blanks count as well. Any change to
// the layout or to WorkedExampleCase needs a matching golden file.
TEST(SolverDeck, WorkedExampleByteForByte) {
  TestFolder folder;
  auto c = WorkedExampleCase();
  std::string error;
  ASSERT_TRUE(WriteSolverDeck(*c, folder.File("data.dat"), error)) << error;
  std::string written, golden;
  ASSERT_TRUE(ReadFileBytes(folder.File("data.dat"), written, error));
  ASSERT_TRUE(
      ReadFileBytes(GROVA_SOURCE_DIR "/tests/case/golden/deck_worked_example.dat", golden, error))
      << error;
  EXPECT_EQ(written, golden);
}

TEST(SolverDeck, NewCase) {
  auto c = NewCase();
  std::vector<std::string> d = Deck(*c);
  // Guards the fixed indices up to d[19] and the offsets counted back from the end.
  ASSERT_GE(d.size(), 20u);
  EXPECT_EQ(d[1].substr(0, 20), "   20   20    2    1");
  EXPECT_EQ(d[3], "");
  EXPECT_EQ(d[5], "    2    2");  // one material plus the base material
  EXPECT_EQ(d[6], "    1    0    0");
  EXPECT_EQ(d[7], "          0.0000E+00");  // an HDMPF of 0 is written
  EXPECT_EQ(d[8], " 0 ");
  EXPECT_EQ(d[9], "    2    0    0                         Basement");
  EXPECT_EQ(d[10], "");
  EXPECT_EQ(d[11], " 0 ");
  EXPECT_EQ(d[12], "LAYER");
  EXPECT_EQ(d[13], "    2    1");
  // The zero thickness fills all ten columns of its field, so it touches the integer before it.
  // Fields are told apart by column, not by blanks.
  EXPECT_EQ(d[14], "    1    00.0000E+00");
  EXPECT_EQ(d[15], "    2    2");
  EXPECT_EQ(d[16], "EARTHQUAKE");
  // The file name is padded to 20 columns because the read format follows it; the padding stays
  // even when the format is empty.
  EXPECT_EQ(d[19], "inp.wav             ");  // an empty read format
  EXPECT_EQ(d.back(), "END");
  EXPECT_EQ(d[d.size() - 7], "TIMERESP");
  EXPECT_EQ(d[d.size() - 6], "-1        fort.tmp");
}

// With ITER0 at 0 the deck numbers materials by layer: three layers give materials 1, 2 and 3, and
// layer 2's damping of 3 becomes the damping card of material 2. The base layer then has its own
// material, so no extra Basement entry may appear.
TEST(SolverDeck, LinearAnalysisGeneratesOneMaterialPerLayer) {
  auto c = NewCase();
  c->control.ITER0 = 0;
  c->profile.NLAY = 3;
  c->profile.LayerDamping[2] = 3;
  c->materials.CNAM[2] = "Clay";
  std::vector<std::string> d = Deck(*c);
  EXPECT_EQ(d[5], "    3    2");
  EXPECT_EQ(d[6], "    1    0    0");
  EXPECT_EQ(d[9], "    2    0    0                         Clay");
  EXPECT_EQ(d[11], " 3 ");
  std::size_t layer = IndexOf(d, "LAYER");
  // Only the layer number and material number are compared here; the rest of the line holds layer
  // values this test does not set.
  EXPECT_EQ(d[layer + 2].substr(0, 10), "    1    1");
  EXPECT_EQ(d[layer + 3].substr(0, 10), "    2    2");
  EXPECT_EQ(d[layer + 4], "    3    3");
  for (const std::string& line : d) EXPECT_EQ(line.find("Basement"), std::string::npos);
}

// Builds a full line of equal fields; eight ten-column fields make 80 columns.
std::string Repeated(const std::string& field, int times) {
  std::string line;
  for (int k = 0; k < times; ++k) line += field;
  return line;
}

// The cards of material 1 after its second card, by type (the base layer has material 1, so
// no base material follows).
struct TypeCards {
  // Becomes the last part of the generated test name, so it must be unique in the table and hold
  // only characters GoogleTest accepts there.
  const char* name;
  // Runs after the defaults are set and before the deck is built. A plain function pointer is
  // enough because the lambdas capture nothing.
  void (*setup)(MaterialTable&);
  // Must match everything from d[8] up to LAYER; an empty list means the type writes no card of
  // its own.
  std::vector<std::string> cards;
};

class MaterialTypeCardsTest : public testing::TestWithParam<TypeCards> {};

TEST_P(MaterialTypeCardsTest, WritesTheCardsOfTheType) {
  auto c = NewCase();
  c->profile.LayerMaterial[2] = 1;
  GetParam().setup(c->materials);
  std::vector<std::string> d = Deck(*c);
  const std::size_t layer = IndexOf(d, "LAYER");
  // Keeps the range below valid: if LAYER were missing, IndexOf would give 0 and the end would lie
  // before the start.
  ASSERT_GE(layer, 8u);
  EXPECT_EQ(std::vector<std::string>(d.begin() + 8, d.begin() + static_cast<long>(layer)),
            GetParam().cards);
}

INSTANTIATE_TEST_SUITE_P(
    Table,
    MaterialTypeCardsTest,
    testing::Values(
        TypeCards{"Elastic", [](MaterialTable& m) { m.DMP[1] = 2.5f; }, {" 2.5 "}},
        TypeCards{"HD",
                  [](MaterialTable& m) {
                    // The maximum damping comes before the minimum on this card: 20, then 1.
                    m.MTYP[1] = MatHD;
                    m.GammaRef[1] = 0.001f;
                    m.HMaxEq[1] = 20;
                    m.HMinEq[1] = 1;
                  },
                  {"     0.001       20.        1."}},
        TypeCards{"HyperbolicFromStrength",
                  [](MaterialTable& m) {
                    // GammaRef stays 0 here, which makes the card carry cohesion and friction
                    // angle after the minimum damping.
                    m.MTYP[1] = MatHyperbolic;
                    m.HMinEq[1] = 1;
                    m.Cohesion[1] = 3.5f;
                    m.FrictionAngle[1] = 35;
                  },
                  {"0.0000E+00        1.       3.5       35."}},
        TypeCards{"HyperbolicWithReferenceStrain",
                  [](MaterialTable& m) {
                    // A non-zero reference strain ends the card after the minimum damping; the
                    // cohesion is set to show that it is left out.
                    m.MTYP[1] = MatHyperbolic;
                    m.GammaRef[1] = 0.001f;
                    m.HMinEq[1] = 1;
                    m.Cohesion[1] = 3.5f;
                  },
                  {"     0.001        1."}},
        TypeCards{"RambergOsgood",
                  [](MaterialTable& m) {
                    m.MTYP[1] = MatRambergOsgood;
                    m.TfRO[1] = 5;
                    m.AlphaRO[1] = 1.2f;
                    m.BetaRO[1] = 2.3f;
                    m.HMinEq[1] = 1;
                  },
                  {"        5.       1.2       2.3        1."}},
        TypeCards{"TableOfNinePoints",
                  [](MaterialTable& m) {
                    // Nine points are one more than a line holds, so strains, ratios and dampings
                    // each take a line of eight and a line of one. Each quantity starts on a new
                    // line.
                    m.MTYP[1] = MatTable;
                    m.NTAB[1] = 9;
                    for (int p = 1; p <= 9; ++p) {
                      m.StrainTable[1][p] = 1e-4f;
                      m.GRatioTable[1][p] = 0.5f;
                      m.DampingTable[1][p] = 5;
                    }
                  },
                  {Repeated("1.0000E-04", 8),
                   "1.0000E-04",
                   Repeated("       0.5", 8),
                   "       0.5",
                   Repeated("        5.", 8),
                   "        5."}},
        TypeCards{"ConfinedTableWithoutPoints",
                  [](MaterialTable& m) {
                    // No points are entered, yet each of the three lists still gives one empty
                    // line after the parameter card.
                    m.MTYP[1] = MatTableConfined;
                    m.Type11Value1[1] = 1;
                    m.CoefA[1] = 700;
                    m.CoefB[1] = 0.5f;
                    m.ExpAM[1] = 0.5f;
                    m.ExpAN[1] = 1;
                  },
                  {"        1.      700.       0.5       0.5        1.", "", "", ""}},
        TypeCards{"Port",
                  [](MaterialTable& m) {
                    m.MTYP[1] = MatPort;
                    m.PlasticityIndex[1] = 30;
                    m.K0[1] = 0.5f;
                    m.PressureUnit[1] = 10;
                  },
                  {"       30.       0.5       10."}},
        TypeCards{"YasudaYamaguchi",
                  [](MaterialTable& m) {
                    // This type reads its own damping limits, HMinEq13 and HMaxEq13, and writes
                    // the minimum first, the reverse of the HD card.
                    m.MTYP[1] = MatYasudaYamaguchi;
                    m.D50[1] = 0.2f;
                    m.K0[1] = 0.5f;
                    m.PressureUnit[1] = 10;
                    m.HMinEq13[1] = 1;
                    m.HMaxEq13[1] = 25;
                  },
                  {"       0.2       0.5       10.        1.       25."}},
        TypeCards{"PwriClay",
                  [](MaterialTable& m) {
                    m.MTYP[1] = MatPwriClay;
                    m.K0[1] = 0.5f;
                    m.PressureUnit[1] = 10;
                  },
                  {"       0.5       10."}},
        TypeCards{"PwriSand",
                  [](MaterialTable& m) {
                    m.MTYP[1] = MatPwriSand;
                    m.HMaxEq[1] = 20;
                    m.K0[1] = 0.5f;
                    m.PressureUnit[1] = 10;
                  },
                  {"       20.       0.5       10."}},
        TypeCards{
            "StandardCurvesHaveNoTypeCard", [](MaterialTable& m) { m.MTYP[1] = MatStdSand; }, {}},
        TypeCards{"MaterialScatteringCard",
                  [](MaterialTable& m) {
                    // The standard clay curve adds no type card, so the scattering card stands
                    // alone. Its first value takes five columns, the next five stay blank, and
                    // seven ten-column values fill the line to 80.
                    m.MTYP[1] = MatStdClay;
                    m.MSCT[1] = 1;
                    m.MaterialScatter[1] = {2, 0.03f, 0.5f, 0.5f, 1, 15, 0.01f, 0.2f};
                  },
                  {"    2           0.03       0.5       0.5        1.       15.      0.01       "
                   "0.2"}}),
    [](const testing::TestParamInfo<TypeCards>& info) { return info.param.name; });

TEST(SolverDeck, ControlFieldsLeftBlank) {
  auto c = NewCase();
  // An NNUM of 1 is left blank, as is the negative ITER0, so the first ten columns are empty. The
  // Basement material below shows that -1 does not take the one-material-per-layer path that 0
  // does.
  c->control.NNUM = 1;
  c->control.ITER0 = -1;  // a blank iteration field; still an equivalent-linear analysis
  std::vector<std::string> d = Deck(*c);
  EXPECT_EQ(d[1].substr(0, 20), "              2    1");
  EXPECT_EQ(d[5], "    2    2");
  EXPECT_EQ(d[9], "    2    0    0                         Basement");
}

// Builds the deck three times from one case to show which values give blank fields: HMIN is blank
// at 2 and written at 1, while HDMPF is written at 0 and blank at 1. A blank HDMPF still keeps its
// columns, so HMIN stays in place.
TEST(SolverDeck, DampingFieldsOfTheSecondMaterialCard) {
  auto c = NewCase();
  c->profile.LayerMaterial[2] = 1;
  c->materials.HMIN[1] = 2;
  EXPECT_EQ(Deck(*c)[7], "          0.0000E+00");
  c->materials.HMIN[1] = 1;
  EXPECT_EQ(Deck(*c)[7], "          0.0000E+00        1.");
  c->materials.HDMPF[1] = 1;
  EXPECT_EQ(Deck(*c)[7], "                            1.");
}

// The 25 entries split into groups of 10, 10 and 5. Each group has four lines (keyword, header,
// layers, kinds), so the groups start at first, first + 4 and first + 8, and the trailer at first
// + 12. Only the first header carries the file name.
TEST(SolverDeck, TimeHistoryEntriesGoInGroupsOfTen) {
  auto c = NewCase();
  TimeHistoryRequests& t = c->timeRequests;
  t.TimeFileCount = 1;
  t.TimeEntryCount[1] = 25;
  t.TimeFileName[1] = "many.out";
  for (int e = 1; e <= 25; ++e) {
    t.TimeLayer[1][e] = 1;
    t.TimeKind[1][e] = 2;
  }
  std::vector<std::string> d = Deck(*c);
  std::size_t first = IndexOf(d, "TIMERESP");
  EXPECT_EQ(d[first + 1], "   10    0many.out");
  EXPECT_EQ(d[first + 2], "    1    1    1    1    1    1    1    1    1    1");
  EXPECT_EQ(d[first + 4], "TIMERESP");
  EXPECT_EQ(d[first + 5], "   10    0");
  EXPECT_EQ(d[first + 8], "TIMERESP");
  EXPECT_EQ(d[first + 9], "    5    0");
  EXPECT_EQ(d[first + 11], "    2    2    2    2    2");
  EXPECT_EQ(d[first + 12], "TIMERESP");  // the trailer
  EXPECT_EQ(d[first + 13], "-1        fort.tmp");
}

// A negative count is written as it stands with no entry lines, so FOURIE follows the header
// directly. The Fourier request has exactly ten entries, the edge at which a second, empty group
// must not appear.
TEST(SolverDeck, AllLayersRequestHasOnlyItsHeader) {
  auto c = NewCase();
  c->timeRequests.TimeFileCount = 1;
  c->timeRequests.TimeEntryCount[1] = -3;
  c->timeRequests.TimeFileName[1] = "all.out";
  c->fourierRequests.FourierFileCount = 1;
  c->fourierRequests.FourierEntryCount[1] = 10;
  c->fourierRequests.NBAND = 4;
  c->fourierRequests.FourierFileName[1] = "f.out";
  std::vector<std::string> d = Deck(*c);
  std::size_t time = IndexOf(d, "TIMERESP");
  EXPECT_EQ(d[time + 1], "   -3    0all.out");
  EXPECT_EQ(d[time + 2], "FOURIE");
  EXPECT_EQ(d[time + 3], "   10    4f.out");
  EXPECT_EQ(d[time + 6], "TIMERESP");  // one group only
}

// Seven pairs give a line of five and a line of two under a single header, unlike time histories,
// which repeat the keyword for each group.
TEST(SolverDeck, TransferPairsFiveToALine) {
  auto c = NewCase();
  TransferRequests& a = c->transferRequests;
  a.TransferFileCount = 2;
  a.TransferCount[1] = 7;
  a.TransferFileName[1] = "t.out";
  for (int p = 1; p <= 7; ++p) {
    a.TransferTarget[1][p] = static_cast<std::int16_t>(p);
    a.TransferBase[1][p] = -2;
  }
  a.TransferCount[2] = 0;
  a.TransferFileName[2] = "none.out";
  std::vector<std::string> d = Deck(*c);
  std::size_t amp = IndexOf(d, "AMPRESP");
  EXPECT_EQ(d[amp + 2], "    1   -2    2   -2    3   -2    4   -2    5   -2");
  EXPECT_EQ(d[amp + 3], "    6   -2    7   -2");
  EXPECT_EQ(d[amp + 4], "AMPRESP");
  EXPECT_EQ(d[amp + 5], "    0    0none.out");
  EXPECT_EQ(d[amp + 6], "");  // a count of 0 still gives its line
}

// Layer 1 is rounded in the case itself, from 1.234567 to the 1.23457 printed on its card. Layer 2
// is the last layer, the base, and keeps its stored 9.876543.
TEST(SolverDeck, ThicknessRoundedAndStoredBaseUntouched) {
  auto c = NewCase();
  c->profile.NLAY = 2;
  c->profile.LayerThickness[1] = 1.234567f;
  c->profile.LayerThickness[2] = 9.876543f;
  std::vector<std::string> d = Deck(*c);
  EXPECT_EQ(d[IndexOf(d, "LAYER") + 2], "    1    0   1.23457");
  EXPECT_EQ(c->profile.LayerThickness[1], 1.23457f);
  EXPECT_EQ(c->profile.LayerThickness[2], 9.876543f);
}

// Runs the two steps of a build separately. Rounding and the G0 copy belong to
// NormalizeLayersForDeck; WriteDeckLines gets a const case and only formats it. The steps must be
// repeatable, so a full build afterwards has to give identical lines.
TEST(SolverDeck, TheWriterTakesTheCaseAsTheNormalisationLeftIt) {
  auto c = NewCase();
  c->control.ITER0 = 1;
  c->profile.NLAY = 2;
  c->profile.LayerThickness[1] = 1.234567f;
  c->profile.LayerG0[1] = 7344;
  NormalizeLayersForDeck(*c);
  EXPECT_EQ(c->profile.LayerThickness[1], 1.23457f);
  EXPECT_EQ(c->profile.LayerField5[1], 7344.0f);
  const AnalysisCase& normalised = *c;
  std::vector<std::string> written;
  std::string error;
  ASSERT_TRUE(WriteDeckLines(normalised, written, error)) << error;
  EXPECT_EQ(written[IndexOf(written, "LAYER") + 2],
            "    1    0   1.23457     7344.                         7344.");
  // Building the deck again changes nothing more and gives the same lines.
  EXPECT_EQ(Deck(*c), written);
  EXPECT_EQ(c->profile.LayerThickness[1], 1.23457f);
}

// The copy lands in columns 51 to 60, the fifth ten-column value after the two integers, with the
// third and fourth left blank. It is also stored in the case.
TEST(SolverDeck, OneIterationCopiesG0IntoTheFifthValue) {
  auto c = NewCase();
  c->control.ITER0 = 1;
  c->profile.LayerG0[1] = 7344;
  std::vector<std::string> d = Deck(*c);
  EXPECT_EQ(d[IndexOf(d, "LAYER") + 2],
            "    1    00.0000E+00     7344.                         7344.");
  EXPECT_EQ(c->profile.LayerField5[1], 7344.0f);
}

// IMULT of 2 adds a card for the second motion after the first one's, with its own skip count,
// name and format. ISCAT of 2 adds a ground scattering card, which keeps its full 80 columns even
// where values are zero.
TEST(SolverDeck, OptionalCards) {
  auto c = NewCase();
  c->control.IMULT = 2;
  c->motion.NSKP2 = 1;
  c->motion.FORMT2 = "(10F8.3)";
  c->response.ISCAT = 2;
  c->response.GroundScatter.MHTP = 3;
  std::vector<std::string> d = Deck(*c);
  std::size_t eq = IndexOf(d, "EARTHQUAKE");
  EXPECT_EQ(d[eq + 4], "    1inp2.wav            (10F8.3)");
  std::size_t resp = IndexOf(d, "RESPONSE");
  EXPECT_EQ(d[resp + 2].substr(0, 20), "    3     0.0000E+00");
  EXPECT_EQ(d[resp + 2].size(), 80u);
}

// A refused deck must leave no trace: no output file, and no rounding of the case. The thickness
// 1.234567 is there to reveal a change, since a successful build would store 1.23457. The message
// has to give both the card and the value.
TEST(SolverDeck, FieldThatWouldBeAsterisksIsReportedAndNothingChanges) {
  TestFolder folder;
  auto c = WorkedExampleCase();
  c->profile.LayerThickness[1] = 1.234567f;
  c->spectrumRequests.SpectrumDamping[1][1][1] = 123456;
  std::string error;
  EXPECT_FALSE(WriteSolverDeck(*c, folder.File("data.dat"), error));
  EXPECT_NE(error.find("SPECOUT"), std::string::npos) << error;
  EXPECT_NE(error.find("123456"), std::string::npos) << error;
  EXPECT_FALSE(std::filesystem::exists(folder.File("data.dat")));
  EXPECT_EQ(c->profile.LayerThickness[1], 1.234567f);
}

TEST(SolverDeck, IntegerFieldTooWideIsReported) {
  auto c = NewCase();
  // Six digits do not fit a five-column integer field.
  c->motion.NT1 = 131072;
  std::vector<std::string> lines;
  std::string error;
  EXPECT_FALSE(BuildSolverDeck(*c, lines, error));
  EXPECT_NE(error.find("NT1"), std::string::npos) << error;
}

TEST(SolverDeck, CountBeyondItsArrayIsReported) {
  auto c = NewCase();
  c->profile.NLAY = 101;
  std::vector<std::string> lines;
  std::string error;
  EXPECT_FALSE(BuildSolverDeck(*c, lines, error));
  // The message names the count in Japanese; 層数 means the number of layers.
  EXPECT_NE(error.find("層数"), std::string::npos) << error;
}

}  // namespace
}  // namespace grova
