// The solver deck import: small decks for each rule of reading a deck into the case, the
// decks it refuses (leaving the case as it was), and decks written by this program imported
// back and written again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "case/CaseFile.h"
#include "case/NumberText.h"
#include "case/SolverDeck.h"
#include "case/SolverDeckImport.h"
#include "case/TextFile.h"
#include "tests/case/TestFolder.h"
#include "tests/case/WorkedExampleCase.h"

namespace grova {
namespace {

using testing_support::FileBytes;
using testing_support::NewCase;
using testing_support::TestFolder;
using testing_support::WorkedExampleCase;

using Lines = std::vector<std::string>;

// Integers in 5-column fields, as the deck writer writes them.
std::string Ints(std::initializer_list<int> values) {
  std::string line;
  // Each value fills five columns, so Ints({10, 0}) covers columns 1-10 and a file name appended
  // to it starts at column 11, where a request header keeps it. The cast to 16 bits does no check,
  // so callers must pass values from -32768 to 32767.
  for (int v : values) FormatIntField(line, static_cast<std::int16_t>(v), 5);
  return line;
}

// Reals in 10-column fields, as the deck writer writes them.
std::string Reals(std::initializer_list<float> values) {
  std::string line;
  for (float v : values) FormatRealField(line, v, 10);
  return line;
}

// A layer card: number, material, thickness, G0, Vs, unit weight; a value of 0 stays blank.
std::string LayerCard(int number, int material, float thickness, float vs, float unitWeight) {
  // Number and material take columns 1-10, and the four reals follow in fields of ten: thickness
  // 11-20, G0 21-30, Vs 31-40, unit weight 41-50. G0 is passed as 0 here, so these cards give a
  // layer's stiffness through Vs alone.
  std::string line = Ints({number, material});
  for (float v : {thickness, 0.0f, vs, unitWeight}) {
    if (v > 0) {
      FormatRealField(line, v, 10);
    } else {
      // A blank field still has to take its ten columns, or the fields after it would shift left.
      // For LayerCard(6, 3, 0, 400, 2.1f) columns 11-30 are blank and 400 still lands in columns
      // 31-40.
      line.append(10, ' ');
    }
  }
  return line;
}

Lines Join(std::initializer_list<Lines> parts) {
  Lines all;
  for (const Lines& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// The three all-layers requests the deck writer puts after the case's own history files. A
// negative count has no entry lines after its header, so each request is two lines. END is not a
// keyword and is passed over when a deck is read.
const Lines kTrailer = {
    "TIMERESP", "-1        fort.tmp", "TIMERESP", "-3", "TIMERESP", "-4", "END"};

// The case a deck is imported into: values a deck without the block must leave alone.
std::unique_ptr<AnalysisCase> CaseBefore() {
  auto c = NewCase();
  // No deck block carries this value. It is set to a pattern of its own so that the table test can
  // show the import leaves it as it was.
  c->CaseStatus = "11010";
  c->materials.DMP[1] = 3;
  c->response.ISHCON = 3;
  c->response.NBND = 7;
  c->response.DMPF = 1.5f;
  c->response.DYNFRQ = 8;
  // MHTP comes first in this list and HUPER last. Those two are checked after a deck without a
  // RESPONSE block, so a shift of the record in either direction would show.
  c->response.GroundScatter = {2, 0.03f, 0.5f, 0.5f, 1, 15, 0.01f, 0.2f};
  // The requests follow another rule than the options above: a deck without request blocks clears
  // them, so old.out and old.amp must be gone after any import. Only TimeHeaderExtra keeps its 5
  // when the deck brings no history file of the case's own.
  c->timeRequests.TimeFileCount = 1;
  c->timeRequests.TimeEntryCount[1] = 1;
  c->timeRequests.TimeFileName[1] = "old.out";
  c->timeRequests.TimeHeaderExtra = 5;
  c->transferRequests.TransferFileCount = 1;
  c->transferRequests.TransferFileName[1] = "old.amp";
  return c;
}

// One row of the import table. The name becomes part of the test's name, so it may hold only
// letters, digits and underscores and must differ from the other rows.
struct ImportCase {
  const char* name;
  Lines lines;
  // Runs on the case after a successful import. It sees the deck's values on top of those from
  // CaseBefore, so an expectation can come from either.
  std::function<void(const AnalysisCase&)> check;
};

class DeckImportTable : public testing::TestWithParam<ImportCase> {};

TEST_P(DeckImportTable, ReadsTheDeckIntoTheCase) {
  auto c = CaseBefore();
  SolverDeckError error;
  // A refused deck ends the test here, so the row's check never looks at a case that was not
  // filled.
  ASSERT_TRUE(ImportSolverDeckLines(GetParam().lines, "deck.dat", *c, error)) << error.message;
  EXPECT_EQ(c->CaseStatus, "11010");  // the import marks no step
  GetParam().check(*c);
}

// Used both to make decks for the import and to compare two cases by what they write. The failure
// is an EXPECT because an ASSERT can only stand in a function that returns void; after a failed
// build the lines returned may be incomplete.
Lines DeckOf(AnalysisCase& c) {
  Lines lines;
  std::string error;
  EXPECT_TRUE(BuildSolverDeck(c, lines, error)) << error;
  return lines;
}

// A linear analysis of three layers: the writer gives each layer an elastic material of its
// own that carries the layer's damping.
Lines LinearDeck() {
  auto c = NewCase();
  // Zero iterations select the linear analysis, and with it the writer's rule of one elastic
  // material for each layer.
  c->control.ITER0 = 0;
  SoilProfile& s = c->profile;
  s.NLAY = 3;
  // The values differ and are not in rising order, so a damping that ends up at the wrong layer's
  // material is noticed.
  const float dampings[] = {3, 4, 2};
  for (int i = 1; i <= 3; ++i) {
    // The last layer is the base and has no thickness; the two above it are 2 thick.
    s.LayerThickness[i] = i < 3 ? 2.0f : 0.0f;
    s.LayerVs[i] = 100.0f * i;
    s.LayerUnitWeight[i] = 1.8f;
    s.LayerDamping[i] = dampings[i - 1];
  }
  c->materials.CNAM[2] = "Clay";
  return DeckOf(*c);
}

// A new case: two layers without materials, so the writer adds the base material.
Lines NewCaseDeck() {
  auto c = NewCase();
  // Layer 2 is the base layer of the new case. Its damping travels in the added base material, and
  // the row that uses this deck expects the 2 back as that material's DMP.
  c->profile.LayerDamping[2] = 2;
  return DeckOf(*c);
}

INSTANTIATE_TEST_SUITE_P(
    Table,
    DeckImportTable,
    testing::Values(
        // A control card cut off after NNUM: ITER0 20, ERR0 5, ALPHA 0.65.
        ImportCase{"ControlCardCutOffAfterNNUM",
                   {"CONTROL", "   20"},
                   [](const AnalysisCase& c) {
                     EXPECT_EQ(c.control.NNUM, 20);
                     EXPECT_EQ(c.control.ITER0, 20);
                     EXPECT_FLOAT_EQ(c.control.ERR0, 5);
                     EXPECT_FLOAT_EQ(c.control.ALPHA, 0.65f);
                     EXPECT_EQ(c.control.MXFIL, "result.max");
                     EXPECT_EQ(c.control.IDMP, 2);
                     EXPECT_EQ(c.control.IMULT, 1);
                   }},
        ImportCase{"ZeroIterationsIsALinearAnalysis",
                   {"CONTROL", "   20    0"},
                   [](const AnalysisCase& c) { EXPECT_EQ(c.control.ITER0, 0); }},
        // A negative ITER0 is written blank and comes back as 20.
        ImportCase{"BlankIterationsReadTwenty",
                   {"CONTROL", "   20         2    1   9.80665"},
                   [](const AnalysisCase& c) { EXPECT_EQ(c.control.ITER0, 20); }},
        ImportCase{"SmoothingBandOf40",
                   {"RESPONSE", "0   0    2    1   40    0"},
                   [](const AnalysisCase& c) {
                     EXPECT_EQ(c.response.NBND, 40);
                     EXPECT_EQ(c.response.ISHCON, 1);
                     // Forced by the normalisation.
                     EXPECT_EQ(c.response.ISCAT, 0);
                     EXPECT_EQ(c.response.IANATP, 1);
                     EXPECT_EQ(c.response.LSTRS, 1);
                   }},
        // Cards for layers 3, 5 and 6 only: layers 1 and 2 take layer 3's values, layer 4
        // layer 5's; the depths are the running sum.
        ImportCase{"LayersThreeFiveAndSixOnly",
                   {"LAYER",
                    Ints({6, 2}),
                    LayerCard(3, 1, 1.5f, 150, 1.8f),
                    LayerCard(5, 2, 2, 200, 1.9f),
                    LayerCard(6, 3, 0, 400, 2.1f)},
                   [](const AnalysisCase& c) {
                     const SoilProfile& s = c.profile;
                     EXPECT_EQ(s.NLAY, 6);
                     EXPECT_EQ(s.WLAY, 2);
                     EXPECT_EQ(s.WLAYView, 2);
                     const int materials[] = {1, 1, 1, 2, 2, 3};
                     const float thicknesses[] = {1.5f, 1.5f, 1.5f, 2, 2, 0};
                     const float depths[] = {1.5f, 3, 4.5f, 6.5f, 8.5f, 0};
                     const float vs[] = {150, 150, 150, 200, 200, 400};
                     for (int i = 1; i <= 6; ++i) {
                       EXPECT_EQ(s.LayerMaterial[i], materials[i - 1]) << i;
                       EXPECT_FLOAT_EQ(s.LayerThickness[i], thicknesses[i - 1]) << i;
                       EXPECT_FLOAT_EQ(s.LayerDepth[i], depths[i - 1]) << i;
                       EXPECT_FLOAT_EQ(s.LayerVs[i], vs[i - 1]) << i;
                     }
                   }},
        // The writer's two headers of 10 and 5 entries, the name on the first only.
        ImportCase{"FifteenHistoriesInTwoHeaders",
                   {"TIMERESP",
                    Ints({10, 0}) + "a.out",
                    Ints({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}),
                    Ints({1, 2, 3, 4, 1, 2, 3, 4, 1, 2}),
                    "TIMERESP",
                    Ints({5, 0}),
                    Ints({11, 12, 13, 14, 15}),
                    Ints({3, 4, 1, 2, 3})},
                   [](const AnalysisCase& c) {
                     const TimeHistoryRequests& t = c.timeRequests;
                     ASSERT_EQ(t.TimeFileCount, 1);
                     EXPECT_EQ(t.TimeFileName[1], "a.out");
                     ASSERT_EQ(t.TimeEntryCount[1], 15);
                     const int kinds[] = {1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3};
                     for (int e = 1; e <= 15; ++e) {
                       EXPECT_EQ(t.TimeLayer[1][e], e);
                       EXPECT_EQ(t.TimeKind[1][e], kinds[e - 1]) << e;
                     }
                   }},
        ImportCase{"HeaderOfTwelveTakesTwoPairsOfLines",
                   {"TIMERESP",
                    Ints({12, 0}) + "b.out",
                    Ints({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}),
                    Ints({1, 1, 1, 1, 1, 1, 1, 1, 1, 1}),
                    Ints({11, 12}),
                    Ints({5, 2})},
                   [](const AnalysisCase& c) {
                     const TimeHistoryRequests& t = c.timeRequests;
                     ASSERT_EQ(t.TimeEntryCount[1], 12);
                     EXPECT_EQ(t.TimeLayer[1][12], 12);
                     EXPECT_EQ(t.TimeKind[1][11], 4);  // kind 5 is kept as the stress, 4
                     EXPECT_EQ(t.TimeKind[1][12], 2);
                   }},
        ImportCase{"TrailerIsDropped",
                   Join({{"TIMERESP", Ints({1, 6}) + "c.out", Ints({1}), Ints({3})}, kTrailer}),
                   [](const AnalysisCase& c) {
                     const TimeHistoryRequests& t = c.timeRequests;
                     ASSERT_EQ(t.TimeFileCount, 1);
                     EXPECT_EQ(t.TimeFileName[1], "c.out");
                     // The header value of the case's own files, not the trailer's blank.
                     EXPECT_EQ(t.TimeHeaderExtra, 6);
                   }},
        ImportCase{"TrailerAloneLeavesNoHistoryRequest",
                   kTrailer,
                   [](const AnalysisCase& c) {
                     EXPECT_EQ(c.timeRequests.TimeFileCount, 0);
                     EXPECT_EQ(c.timeRequests.TimeHeaderExtra, 5);
                   }},
        ImportCase{"LinearDeckHasOneMaterialPerLayer",
                   LinearDeck(),
                   [](const AnalysisCase& c) {
                     EXPECT_EQ(c.control.ITER0, 0);
                     EXPECT_EQ(c.materials.NMAT, 3);
                     EXPECT_EQ(c.profile.NLAY, 3);
                     const float dampings[] = {3, 4, 2};
                     for (int i = 1; i <= 3; ++i) {
                       EXPECT_EQ(c.materials.MTYP[i], MatElastic);
                       EXPECT_FLOAT_EQ(c.materials.DMP[i], dampings[i - 1]) << i;
                       EXPECT_EQ(c.profile.LayerMaterial[i], i);
                     }
                     EXPECT_EQ(c.materials.CNAM[2], "Clay");
                   }},
        ImportCase{"BaseMaterialComesBackAsBasement",
                   NewCaseDeck(),
                   [](const AnalysisCase& c) {
                     EXPECT_EQ(c.materials.NMAT, 2);
                     EXPECT_EQ(c.materials.CNAM[2], "Basement");
                     EXPECT_EQ(c.materials.MTYP[2], MatElastic);
                     EXPECT_FLOAT_EQ(c.materials.DMP[2], 2);
                     EXPECT_EQ(c.profile.LayerMaterial[2], 2);
                   }},
        // Type 1 becomes elastic; its parameters stay in the record. Its damping is 0: the
        // deck carried none for it (as when a case file is opened).
        ImportCase{
            "TypeOneBecomesElasticKeepingItsParameters",
            {"MATERIAL", Ints({1, 2}), Ints({1, 0, 1}), "", "     0.001       20.        1."},
            [](const AnalysisCase& c) {
              EXPECT_EQ(c.materials.MTYP[1], MatElastic);
              EXPECT_FLOAT_EQ(c.materials.GammaRef[1], 0.001f);
              EXPECT_FLOAT_EQ(c.materials.HMaxEq[1], 20);
              EXPECT_FLOAT_EQ(c.materials.HMinEq[1], 1);
              EXPECT_FLOAT_EQ(c.materials.DMP[1], 0);
            }},
        ImportCase{"WithoutResponseTheOptionsStayAndNoRequestRemains",
                   {"CONTROL", "   20"},
                   [](const AnalysisCase& c) {
                     EXPECT_EQ(c.response.ISHCON, 3);
                     EXPECT_EQ(c.response.NBND, 7);
                     EXPECT_FLOAT_EQ(c.response.DMPF, 1.5f);
                     EXPECT_FLOAT_EQ(c.response.DYNFRQ, 8);
                     EXPECT_EQ(c.response.GroundScatter.MHTP, 2);
                     EXPECT_FLOAT_EQ(c.response.GroundScatter.HUPER, 0.2f);
                     EXPECT_EQ(c.timeRequests.TimeFileCount, 0);
                     EXPECT_EQ(c.transferRequests.TransferFileCount, 0);
                     EXPECT_EQ(c.spectrumRequests.SpectrumFileCount, 0);
                     EXPECT_EQ(c.fourierRequests.FourierFileCount, 0);
                   }},
        ImportCase{"StrayLinesAndOtherLetterCasesArePassedOver",
                   {"a deck from elsewhere",
                    "",
                    "control",
                    "   55",
                    "END",
                    "Title",
                    "  CONTROL  ",
                    "   30",
                    "End"},
                   [](const AnalysisCase& c) {
                     EXPECT_EQ(c.control.NNUM, 30);
                     EXPECT_EQ(c.AnalysisTitle, "");
                   }},
        // A FOURIE header holds all its entries on one layer line and one kind line; the
        // block that follows them is read as such.
        ImportCase{"FourierHeaderOfTwelveTakesOneLayerLineAndOneKindLine",
                   {"FOURIE",
                    Ints({12, 40}) + "f.out",
                    Ints({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}),
                    Ints({1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 3, 3}),
                    "CONTROL",
                    "   33"},
                   [](const AnalysisCase& c) {
                     EXPECT_EQ(c.control.NNUM, 33);
                     EXPECT_EQ(c.fourierRequests.NBAND, 40);
                     EXPECT_EQ(c.fourierRequests.FourierFileCount, 0);
                   }},
        // A negative material count reads as no material, and the deck written afterwards
        // numbers its materials from 1.
        ImportCase{"NegativeMaterialCountReadsAsNone",
                   {"MATERIAL", Ints({-3, 2})},
                   [](const AnalysisCase& imported) {
                     EXPECT_EQ(imported.materials.NMAT, 0);
                     auto c = std::make_unique<AnalysisCase>(imported);
                     const Lines deck = DeckOf(*c);
                     const auto block = std::find(deck.begin(), deck.end(), "MATERIAL");
                     ASSERT_NE(block, deck.end());
                     ASSERT_NE(block + 2, deck.end());
                     // Only the base material that the writer adds.
                     EXPECT_EQ(*(block + 1), "    1    2");
                     EXPECT_EQ((block + 2)->substr(0, 5), "    1");
                     SolverDeckData read;
                     SolverDeckError error;
                     DeckReadRules solverRules;
                     solverRules.layersFillUpwards = false;
                     EXPECT_TRUE(ParseSolverDeck(deck, "data.dat", read, error, solverRules))
                         << error.message;
                     EXPECT_EQ(read.NMAT, 1);
                   }},
        // A card fills the layers above it whose thickness is not above 0, a negative one
        // included; the walk stops at the first layer with a thickness.
        ImportCase{"NegativeThicknessIsFilledFromTheCardBelow",
                   {"LAYER",
                    Ints({4, 0}),
                    Ints({1, 1}) + Reals({3, 0, 120, 1.7f}),
                    Ints({2, 1}) + Reals({-1, 0, 150, 1.8f}),
                    Ints({3, 2}) + Reals({2, 0, 200, 1.9f}),
                    Ints({4, 3}) + Reals({0, 0, 400, 2.1f})},
                   [](const AnalysisCase& c) {
                     const SoilProfile& s = c.profile;
                     const int materials[] = {1, 2, 2, 3};
                     const float thicknesses[] = {3, 2, 2, 0};
                     const float vs[] = {120, 200, 200, 400};
                     for (int i = 1; i <= 4; ++i) {
                       EXPECT_EQ(s.LayerMaterial[i], materials[i - 1]) << i;
                       EXPECT_FLOAT_EQ(s.LayerThickness[i], thicknesses[i - 1]) << i;
                       EXPECT_FLOAT_EQ(s.LayerVs[i], vs[i - 1]) << i;
                     }
                     EXPECT_FLOAT_EQ(s.LayerDepth[3], 7);
                   }},
        // All eight values of a card, the fifth and seventh included; the G0 becomes the Vs.
        ImportCase{"LayerCardsEightValues",
                   {"LAYER",
                    Ints({2, 0}),
                    Ints({1, 1}) + Reals({2.5f, 0, 150, 1.8f, 7.5f, 3, 4.5f}),
                    Ints({2, 1}) + Reals({0, 3600, 0, 1.9f, 0, 2, 1.25f})},
                   [](const AnalysisCase& c) {
                     const SoilProfile& s = c.profile;
                     EXPECT_FLOAT_EQ(s.LayerField5[1], 7.5f);
                     EXPECT_FLOAT_EQ(s.LayerDamping[1], 3);
                     EXPECT_FLOAT_EQ(s.LayerField7[1], 4.5f);
                     EXPECT_FLOAT_EQ(s.LayerField7[2], 1.25f);
                     EXPECT_FLOAT_EQ(s.LayerDamping[2], 2);
                     // Vs = sqrt(g G0 / gamma) = sqrt(9.80665 x 3600 / 1.9).
                     EXPECT_NEAR(s.LayerVs[2], std::sqrt(9.80665 * 3600 / 1.9), 1e-3);
                     EXPECT_FLOAT_EQ(s.LayerG0[2], 0);
                   }},
        // Type 3: TfRO, AlphaRO, BetaRO and HMinEq from its one card (the type itself becomes
        // elastic, its values stay).
        ImportCase{
            "TypeThreeValues",
            {"MATERIAL", Ints({1, 2}), Ints({1, 0, 3}), "", Reals({12.5f, 1.5f, 2.25f, 0.5f})},
            [](const AnalysisCase& c) {
              const MaterialTable& m = c.materials;
              EXPECT_EQ(m.MTYP[1], MatElastic);
              EXPECT_FLOAT_EQ(m.TfRO[1], 12.5f);
              EXPECT_FLOAT_EQ(m.AlphaRO[1], 1.5f);
              EXPECT_FLOAT_EQ(m.BetaRO[1], 2.25f);
              EXPECT_FLOAT_EQ(m.HMinEq[1], 0.5f);
            }},
        // MSCT 1: card 3 is the material's own pattern, kept when the option is cleared; the
        // name is columns 41-80 as they stand, blanks included.
        ImportCase{
            "MaterialPatternAndUntrimmedName",
            {"MATERIAL",
             Ints({1, 2}),
             Ints({1, 1, 0, 0}) + std::string(20, ' ') + "  Sand  ",
             "",
             Ints({3}) + std::string(5, ' ') + Reals({0.04f, -0.5f, 0.5f, 1.5f, 12, 0.01f, 0.3f}),
             " 2 "},
            [](const AnalysisCase& c) {
              const MaterialTable& m = c.materials;
              EXPECT_EQ(m.CNAM[1], "  Sand  ");
              EXPECT_EQ(m.MSCT[1], 0);
              const ScatteringPattern& p = m.MaterialScatter[1];
              EXPECT_EQ(p.MHTP, 3);
              EXPECT_FLOAT_EQ(p.COEFA, 0.04f);
              EXPECT_FLOAT_EQ(p.COEFB, -0.5f);
              EXPECT_FLOAT_EQ(p.FLOW, 0.5f);
              EXPECT_FLOAT_EQ(p.FUNDR, 1.5f);
              EXPECT_FLOAT_EQ(p.FUPER, 12);
              EXPECT_FLOAT_EQ(p.HLOW, 0.01f);
              EXPECT_FLOAT_EQ(p.HUPER, 0.3f);
              EXPECT_FLOAT_EQ(m.DMP[1], 2);
            }},
        // The second wave is named, not copied anywhere.
        ImportCase{"SecondWaveCardWhenTwoDirections",
                   {"CONTROL",
                    Ints({20, 20, 2, 2}),
                    "EARTHQUAKE",
                    Ints({100, 128}) + "      0.01       20.",
                    Ints({1, 0, 3, 3}),
                    std::string("first.acc") + std::string(11, ' ') + "(8F10.2)",
                    Ints({2}) + "second.acc" + std::string(10, ' ') + "(10F8.3)"},
                   [](const AnalysisCase& c) {
                     EXPECT_EQ(c.motion.LDTTL, "first.acc");
                     EXPECT_EQ(c.motion.NSKP2, 2);
                     EXPECT_EQ(c.motion.LDTTL2, "second.acc");
                     EXPECT_EQ(c.motion.FORMT2, "(10F8.3)");
                     EXPECT_EQ(c.control.IMULT, 1);
                   }}),
    [](const testing::TestParamInfo<ImportCase>& info) { return info.param.name; });

// One row of the refused decks. The line counts from 1 within the deck, and the problem is the
// part of the message between the brackets; the test builds the rest around it.
struct RefusedDeck {
  const char* name;
  Lines lines;
  int line;
  std::string problem;
};

class RefusedDecks : public testing::TestWithParam<RefusedDeck> {};

TEST_P(RefusedDecks, LeaveTheCaseUntouchedAndNameTheLine) {
  // The worked example has materials, layers and requests filled in, so a deck that is refused
  // halfway has values it could have spoiled.
  auto c = WorkedExampleCase();
  // The copy has to be taken before the import, because it is the only record of how the case was.
  const auto before = std::make_unique<AnalysisCase>(*c);
  SolverDeckError error;
  EXPECT_FALSE(ImportSolverDeckLines(GetParam().lines, "deck.dat", *c, error));
  EXPECT_EQ(error.line, GetParam().line);
  EXPECT_EQ(error.message,
            "「deck.dat」の" + std::to_string(GetParam().line) + "行目を読み込めませんでした（" +
                GetParam().problem + "）");
  // Both cases are saved and the files compared, which covers each value a case file holds without
  // a list of fields to keep up to date.
  TestFolder folder;
  std::string message;
  ASSERT_TRUE(WriteCaseFile(*before, folder.File("before.dat"), message)) << message;
  ASSERT_TRUE(WriteCaseFile(*c, folder.File("after.dat"), message)) << message;
  EXPECT_EQ(FileBytes(folder.File("after.dat")), FileBytes(folder.File("before.dat")));
}

Lines FiftyOneHistoryFiles() {
  Lines lines;
  for (int f = 1; f <= 51; ++f) {
    lines.push_back("TIMERESP");
    lines.push_back(Ints({-1, 0}) + "h" + std::to_string(f) + ".out");
  }
  return lines;
}

INSTANTIATE_TEST_SUITE_P(
    Table,
    RefusedDecks,
    testing::Values(
        RefusedDeck{"LayerCardNumberedZero",
                    {"CONTROL", "   20", "LAYER", Ints({2, 1}), LayerCard(0, 1, 1, 100, 1.8f)},
                    5,
                    "層番号0が1～2の範囲外です"},
        RefusedDeck{
            "LayerBlockWithoutTheBaseLayersCard",
            {"LAYER", Ints({3, 1}), LayerCard(1, 1, 1, 100, 1.8f), LayerCard(2, 1, 1, 100, 1.8f)},
            4,
            "LAYERブロックの途中でファイルが終わっています"},
        RefusedDeck{"MoreMaterialsThanTheCaseHolds",
                    {"MATERIAL", Ints({101, 2})},
                    2,
                    "材料数101が上限の100を超えています"},
        RefusedDeck{"IntegerBeyondItsField",
                    {"CONTROL", "99999"},
                    2,
                    "1-5桁のNNUM「99999」が整数の範囲を超えています"},
        RefusedDeck{"RequestNamedLikeTheRunsOwnFile",
                    {"TIMERESP", Ints({1, 0}) + "result.max", Ints({1}), Ints({1})},
                    2,
                    "時刻歴波形の出力ファイル名「result."
                    "max」は使用できません（解析で使用するファイルと同じ名前です）"},
        RefusedDeck{"TransferFileWithAFolder",
                    {"AMPRESP", Ints({1, 0}) + "../x.out", Ints({1, -2})},
                    2,
                    "伝達関数の出力ファイル名「../x.out」は使用できません（「/"
                    "」「\\」「:」は使用できません）"},
        // After an all-layers request an unnamed header opens a file of its own, which then
        // has no name.
        RefusedDeck{"UnnamedHeaderAfterAnAllLayersRequest",
                    {"TIMERESP",
                     Ints({-2, 0}) + "all.out",
                     "TIMERESP",
                     Ints({3, 0}),
                     Ints({1, 2, 3}),
                     Ints({1, 1, 1})},
                    4,
                    "時刻歴波形の出力ファイル名がありません"},
        RefusedDeck{
            "CarriageReturnInsideALine", {"TITLE", "one\rtwo"}, 2, "改行文字（CR）があります"},
        // The case file bounds the table points of every material, whatever its type.
        RefusedDeck{"TablePointsBeyondTheArrayOfAnElasticMaterial",
                    {"MATERIAL", Ints({1, 2}), Ints({1, 0, 0, 101}), "", " 2 "},
                    3,
                    "NTAB 101 が上限の 100 を超えています"},
        RefusedDeck{"TargetPeakTheWindowCannotShow",
                    {"EARTHQUAKE", Ints({100, 128}), Ints({0, 0, 1, 3}) + "1.0000E+37", "inp.wav"},
                    3,
                    "EQMAXの値が範囲を超えています"},
        // A G0 with neither a Vs nor a unit weight (of the layer or its material) cannot
        // become a Vs.
        RefusedDeck{"G0WithoutUnitWeight",
                    {"LAYER",
                     Ints({2, 0}),
                     Ints({1, 0}) + Reals({2, 3600}),
                     Ints({2, 0}) + Reals({0, 0, 400, 2})},
                    3,
                    "1層目の単位体積重量を設定して下さい"},
        RefusedDeck{"MoreHistoryFilesThanTheCaseHolds",
                    FiftyOneHistoryFiles(),
                    102,
                    "時刻歴波形の出力ファイル数が上限の 50 を超えています"}),
    [](const testing::TestParamInfo<RefusedDeck>& info) { return info.param.name; });

TEST(DeckImport, UnnamedHeaderAfterAnAllLayersRequestStartsANewFile) {
  const Lines lines = {"TIMERESP",
                       Ints({-2, 0}) + "all.out",
                       "TIMERESP",
                       Ints({3, 0}),
                       Ints({1, 2, 3}),
                       Ints({1, 1, 1})};
  // Only the parser runs here, with the import's rules and no case. The same lines are in the
  // refused table, which shows that the missing name is found after parsing, when the deck is
  // turned into a case.
  SolverDeckData deck;
  SolverDeckError error;
  ASSERT_TRUE(ParseSolverDeck(lines, "deck.dat", deck, error, DeckImportRules())) << error.message;
  ASSERT_EQ(deck.timeFiles.size(), 2u);
  EXPECT_EQ(deck.timeFiles[0].TimeEntryCount, -2);
  EXPECT_EQ(deck.timeFiles[1].TimeEntryCount, 3);
  EXPECT_EQ(deck.timeFiles[1].TimeFileName, "");
}

TEST(DeckImport, AMissingFileIsReportedAndChangesNothing) {
  auto c = WorkedExampleCase();
  const auto before = std::make_unique<AnalysisCase>(*c);
  SolverDeckError error;
  EXPECT_FALSE(ReadSolverDeck("/nonexistent/deck.dat", *c, error));
  EXPECT_EQ(error.line, 0);
  EXPECT_NE(error.message.find("/nonexistent/deck.dat"), std::string::npos) << error.message;
  // The comparison goes through the deck writer, so it covers what a deck carries.
  EXPECT_EQ(DeckOf(*c), DeckOf(*before));
}

TEST(DeckImport, TheWorkedExampleComesBackAsTheSameDeckByteForByte) {
  // Golden: tests/case/golden/deck_worked_example.dat, the deck writer's worked example.
  const std::string golden = GROVA_SOURCE_DIR "/tests/case/golden/deck_worked_example.dat";
  auto c = NewCase();
  SolverDeckError error;
  ASSERT_TRUE(ReadSolverDeck(golden, *c, error)) << error.message;
  EXPECT_EQ(c->timeRequests.TimeFileCount, 1);  // the trailer is not the case's own
  TestFolder folder;
  std::string message;
  // The import dropped the trailer and the writer adds it again. The files can match only if both
  // happen exactly once.
  ASSERT_TRUE(WriteSolverDeck(*c, folder.File("data.dat"), message)) << message;
  EXPECT_EQ(FileBytes(folder.File("data.dat")), FileBytes(golden));
}

// A case whose every value the deck carries and the normalisation keeps: many requests, a
// history file of 15 entries, an all-layers request, seven transfer pairs, two dampings.
std::unique_ptr<AnalysisCase> RequestsCase() {
  auto c = WorkedExampleCase();
  TimeHistoryRequests& t = c->timeRequests;
  t.TimeFileCount = 2;
  // More than ten entries make the writer split the file over two headers, 10 and 5, which the
  // import has to join again.
  t.TimeEntryCount[1] = 15;
  for (int e = 1; e <= 15; ++e) {
    // Layers run 1, 2, 3 and kinds 1 to 4, so entry 15 is layer 3 with kind 3. Kind 5 is left out
    // on purpose: it would come back as 4 and the second deck would differ.
    t.TimeLayer[1][e] = static_cast<std::int16_t>((e - 1) % 3 + 1);
    t.TimeKind[1][e] = static_cast<std::int16_t>((e - 1) % 4 + 1);
  }
  t.TimeEntryCount[2] = -3;
  t.TimeFileName[2] = "strain.out";
  TransferRequests& a = c->transferRequests;
  // Pairs are written five to a line, so seven need a second line of two.
  a.TransferCount[1] = 7;
  for (int j = 1; j <= 7; ++j) {
    a.TransferTarget[1][j] = static_cast<std::int16_t>(j % 3 + 1);
    a.TransferBase[1][j] = -3;
  }
  SpectrumRequests& s = c->spectrumRequests;
  s.NDMP = 2;
  s.SpectrumCount[1] = 2;
  s.SpectrumLayer[1][2] = -3;
  s.ITYP[1][2] = 3;
  // The indexes are damping, file, entry. With the lines below, entry 2 of file 1 gets 2 and 20,
  // and entry 1 gets 10 as its second damping.
  s.SpectrumDamping[1][1][2] = 2;
  s.SpectrumDamping[2][1][1] = 10;
  s.SpectrumDamping[2][1][2] = 20;
  c->profile.LayerDamping[3] = 2;
  c->response.NBND = 40;
  c->response.DYNFRQ = 5;
  return c;
}

std::unique_ptr<AnalysisCase> LinearCase() {
  auto c = WorkedExampleCase();
  c->control.ITER0 = 0;
  c->materials.NMAT = 3;
  for (int i = 1; i <= 3; ++i) {
    c->materials.MTYP[i] = MatElastic;
    // The case already has the shape of a linear deck: one elastic material for each layer, with
    // equal damping in both places, here 2, 3 and 4.
    c->materials.DMP[i] = static_cast<float>(i + 1);
    c->profile.LayerDamping[i] = static_cast<float>(i + 1);
  }
  return c;
}

// The parameter holds a pointer to the function that builds the case. The case itself is owned by
// a unique_ptr, which cannot be copied, and is built inside the test.
class DeckRoundTrip
    : public testing::TestWithParam<std::pair<const char*, std::unique_ptr<AnalysisCase> (*)()>> {};

TEST_P(DeckRoundTrip, ImportedAndWrittenAgainGivesTheSameDeck) {
  auto c = GetParam().second();
  const Lines deck = DeckOf(*c);
  // The import goes into a new case and not into the one that wrote the deck, so a value the
  // import misses cannot be there already.
  auto imported = NewCase();
  SolverDeckError error;
  ASSERT_TRUE(ImportSolverDeckLines(deck, "data.dat", *imported, error)) << error.message;
  // The two decks are compared and not the two cases, so a value that no deck carries would go
  // unnoticed.
  EXPECT_EQ(DeckOf(*imported), deck);
}

INSTANTIATE_TEST_SUITE_P(Table,
                         DeckRoundTrip,
                         testing::Values(std::make_pair("WorkedExample", &WorkedExampleCase),
                                         std::make_pair("Requests", &RequestsCase),
                                         std::make_pair("Linear", &LinearCase)),
                         [](const auto& info) { return std::string(info.param.first); });

}  // namespace
}  // namespace grova
