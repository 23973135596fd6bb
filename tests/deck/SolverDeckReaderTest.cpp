#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "case/AnalysisCase.h"
#include "case/SolverDeck.h"
#include "case/SolverDeckReader.h"
#include "case/TextFile.h"
#include "tests/case/TestFolder.h"
#include "tests/case/WorkedExampleCase.h"

namespace grova {
namespace {

const std::string kWorkedExample =
    std::string(GROVA_SOURCE_DIR) + "/tests/deck/fixtures/worked_example.dat";

std::vector<std::string> WorkedExampleLines() {
  TextLines text;
  std::string error;
  EXPECT_TRUE(ReadTextLines(kWorkedExample, text, error)) << error;
  // The tables below name lines of this deck by number. If a line were added or removed, the cuts
  // and changed fields would hit other cards, and this count tells that apart from a fault in the
  // reader.
  EXPECT_EQ(text.lines.size(), 42u);
  return text.lines;
}

// Leaves out the rules argument, so the reader's defaults apply, among them that a layer card also
// fills the layers above it. The name given here is the one the expected messages quote.
bool Parse(const std::vector<std::string>& lines, SolverDeckData& deck, SolverDeckError& error) {
  return ParseSolverDeck(lines, "data.dat", deck, error);
}

// The deck reads when `message` is empty; otherwise it is refused with `message` at `line`.
void ExpectParseOutcome(const std::vector<std::string>& lines,
                        int line,
                        const std::string& message) {
  SolverDeckData deck;
  SolverDeckError error;
  const bool ok = Parse(lines, deck, error);
  // For a deck that should read, the line passed in is not looked at.
  if (message.empty()) {
    EXPECT_TRUE(ok) << error.message;
    return;
  }
  EXPECT_FALSE(ok);
  // The line is also part of the message, but callers get it as a number too, so both are checked.
  EXPECT_EQ(error.line, line);
  EXPECT_EQ(error.message, message);
}

TEST(WorkedExample, ReadsEveryBlock) {
  SolverDeckData deck;
  SolverDeckError error;
  ASSERT_TRUE(ReadSolverDeckFile(kWorkedExample, deck, error)) << error.message;

  // These flags tell a block that was absent from one whose values happen to be 0.
  EXPECT_TRUE(deck.hasControl && deck.hasTitle && deck.hasMaterials && deck.hasLayers &&
              deck.hasEarthquake && deck.hasResponse);
  const DeckControl& c = deck.control;
  EXPECT_EQ(c.NNUM, 20);
  EXPECT_EQ(c.ITER0, 20);
  EXPECT_EQ(c.IDMP, 2);
  EXPECT_EQ(c.IMULT, 1);
  EXPECT_FLOAT_EQ(c.ACCG, 9.80665f);
  EXPECT_FLOAT_EQ(c.ERR0, 5.0f);
  EXPECT_FLOAT_EQ(c.ALPHA, 0.65f);
  EXPECT_FLOAT_EQ(c.WATROW, 1.0f);
  EXPECT_EQ(c.MXFIL, "result.max");
  EXPECT_EQ(deck.AnalysisTitle, "Sample");

  EXPECT_EQ(deck.NMAT, 2);
  // The second number of the MATERIAL header is kept as read, beside the count.
  EXPECT_EQ(deck.MaterialHeaderExtra, 2);
  ASSERT_EQ(deck.materials.size(), 2u);
  const DeckMaterial& sand = deck.materials[0];
  EXPECT_EQ(sand.MSCT, 0);
  EXPECT_EQ(sand.MTYP, 10);
  EXPECT_EQ(sand.NTAB, 3);
  EXPECT_EQ(sand.CNAM, "Sand-1");
  EXPECT_FLOAT_EQ(sand.ROW, 0.0f);
  EXPECT_FLOAT_EQ(sand.HDMPF, 0.0f);
  // Vectors are compared with exact equality, unlike the single values around them. The text must
  // therefore give the same float as the literal written here.
  EXPECT_EQ(sand.StrainTable, (std::vector<float>{1e-6f, 1e-4f, 1e-2f}));
  EXPECT_EQ(sand.GRatioTable, (std::vector<float>{1.0f, 0.8f, 0.2f}));
  EXPECT_EQ(sand.DampingTable, (std::vector<float>{1.0f, 5.0f, 20.0f}));
  const DeckMaterial& kiban = deck.materials[1];
  // Type 0 has no table groups. It takes a single damping item after its cards, which is where the
  // 2 comes from.
  EXPECT_EQ(kiban.MTYP, 0);
  EXPECT_EQ(kiban.CNAM, "Kiban");
  EXPECT_FLOAT_EQ(kiban.DMP, 2.0f);

  EXPECT_EQ(deck.NLAY, 3);
  EXPECT_EQ(deck.WLAY, 1);
  ASSERT_EQ(deck.layers.size(), 3u);
  struct LayerRow {
    std::int16_t material;
    float thickness, vs, unitWeight, depth;
  };
  // The depth is not on the cards. It is the running sum of the thicknesses, 2.5 and then 2.5 + 3
  // = 5.5, and 0 for the base layer, which has no thickness.
  const LayerRow rows[] = {
      {1, 2.5f, 120, 1.65f, 2.5f}, {1, 3, 160, 1.8f, 5.5f}, {2, 0, 480, 2.1f, 0}};
  for (int i = 0; i < 3; ++i) {
    const DeckLayer& l = deck.layers[i];
    EXPECT_EQ(l.LayerMaterial, rows[i].material) << "layer " << i + 1;
    EXPECT_FLOAT_EQ(l.LayerThickness, rows[i].thickness) << "layer " << i + 1;
    EXPECT_FLOAT_EQ(l.LayerVs, rows[i].vs) << "layer " << i + 1;
    EXPECT_FLOAT_EQ(l.LayerUnitWeight, rows[i].unitWeight) << "layer " << i + 1;
    EXPECT_FLOAT_EQ(l.LayerDepth, rows[i].depth) << "layer " << i + 1;
    EXPECT_FLOAT_EQ(l.LayerG0, 0.0f);
    // A layer card has no damping column, so the reader leaves 0; in this deck the base layer's
    // damping is in material 2.
    EXPECT_FLOAT_EQ(l.LayerDamping, 0.0f);
  }

  const DeckEarthquake& e = deck.earthquake;
  EXPECT_EQ(e.NACC, 2688);
  EXPECT_EQ(e.NT1, 4096);
  EXPECT_FLOAT_EQ(e.DT, 0.02f);
  EXPECT_FLOAT_EQ(e.CUTFQ, 20.0f);
  EXPECT_EQ(e.NSKP, 2);
  EXPECT_EQ(e.LIPT, 3);
  EXPECT_EQ(e.LTYP, 3);
  EXPECT_FLOAT_EQ(e.EQMAX, 0.0f);
  EXPECT_FLOAT_EQ(e.EQMULT, 0.01f);
  EXPECT_EQ(e.EQNUM, "Sample");
  EXPECT_EQ(e.LDTTL, "inp.wav");
  EXPECT_EQ(e.FORMT, "(8F10.2)");
  // The control card has IMULT 1, so no card for a second wave is expected after the third one.
  EXPECT_FALSE(e.hasCard4);

  const DeckResponse& r = deck.response;
  EXPECT_EQ(r.IVELOT, 0);
  EXPECT_EQ(r.ISCAT, 0);
  EXPECT_EQ(r.IANATP, 1);
  EXPECT_EQ(r.ISHCON, 0);
  EXPECT_EQ(r.NBND, 0);
  EXPECT_EQ(r.LSTRS, 1);
  EXPECT_FLOAT_EQ(r.DMPF, 0.0f);
  EXPECT_FLOAT_EQ(r.DYNFRQ, 6.0f);

  // The case's file, then the trailer's three all-layer requests.
  ASSERT_EQ(deck.timeFiles.size(), 4u);
  // The reader keeps the trailer's requests in the list; taking them out is left to the import
  // into a case.
  EXPECT_EQ(deck.timeFiles[0].TimeEntryCount, 2);
  EXPECT_EQ(deck.timeFiles[0].TimeFileName, "time.out");
  EXPECT_EQ(deck.timeFiles[0].TimeLayer, (std::vector<std::int16_t>{1, 3}));
  EXPECT_EQ(deck.timeFiles[0].TimeKind, (std::vector<std::int16_t>{1, 1}));
  // A negative count asks for all layers, and no lines of layers and kinds follow its header.
  EXPECT_EQ(deck.timeFiles[1].TimeEntryCount, -1);
  EXPECT_EQ(deck.timeFiles[1].TimeFileName, "fort.tmp");
  EXPECT_EQ(deck.timeFiles[2].TimeEntryCount, -3);
  // An empty name usually continues the file before, but an all-layers request cannot be
  // continued. The header therefore becomes an entry of its own without a name.
  EXPECT_EQ(deck.timeFiles[2].TimeFileName, "");
  EXPECT_EQ(deck.timeFiles[3].TimeEntryCount, -4);
  EXPECT_EQ(deck.timeFiles[3].TimeFileName, "");
  EXPECT_TRUE(deck.timeFiles[3].TimeLayer.empty());
  EXPECT_EQ(deck.TimeHeaderExtra, 0);

  ASSERT_EQ(deck.transferFiles.size(), 1u);
  EXPECT_EQ(deck.transferFiles[0].TransferCount, 1);
  EXPECT_EQ(deck.transferFiles[0].TransferFileName, "transf.out");
  // Targets and bases are split into two lists of equal length: pair k is the kth value of each.
  EXPECT_EQ(deck.transferFiles[0].TransferTarget, (std::vector<std::int16_t>{1}));
  EXPECT_EQ(deck.transferFiles[0].TransferBase, (std::vector<std::int16_t>{-3}));

  ASSERT_EQ(deck.spectrumFiles.size(), 1u);
  const DeckSpectrumFile& s = deck.spectrumFiles[0];
  EXPECT_EQ(s.SpectrumCount, 1);
  EXPECT_EQ(s.NDMP, 1);
  // The number of dampings is kept both with the file and for the deck as a whole.
  EXPECT_EQ(deck.NDMP, 1);
  EXPECT_EQ(s.SpectrumFileName, "resp.out");
  EXPECT_EQ(s.SpectrumLayer, (std::vector<std::int16_t>{1}));
  EXPECT_EQ(s.ITYP, (std::vector<std::int16_t>{1}));
  ASSERT_EQ(s.SpectrumDamping.size(), 1u);
  // The outer list goes by entry and the inner one by damping, so one entry with one damping gives
  // a single list of one value.
  EXPECT_EQ(s.SpectrumDamping[0], (std::vector<float>{5.0f}));
  EXPECT_TRUE(deck.fourierFiles.empty());
}

// The worked example cut after a given line: where the reading must stop, and why.
struct TruncatedCase {
  const char* why;
  // Serves twice: as the number of lines left and as the line the error must name, because a block
  // that runs out of lines is reported at the last line there is.
  int keptLines;
  std::string message;  // empty: the shortened deck still reads
};

// Googletest finds this function through the type's namespace and prints the reason instead of the
// struct's raw bytes. It has to stay in the same namespace as the struct.
void PrintTo(const TruncatedCase& c, std::ostream* os) {
  *os << c.why;
}

class TruncatedDeck : public ::testing::TestWithParam<TruncatedCase> {};

TEST_P(TruncatedDeck, FailsNamingTheBlockAndLine) {
  const TruncatedCase& c = GetParam();
  std::vector<std::string> lines = WorkedExampleLines();
  // Only shortens the deck, so a row must not keep more than 42 lines; beyond that, empty lines
  // would be added.
  lines.resize(static_cast<std::size_t>(c.keptLines));
  ExpectParseOutcome(lines, c.keptLines, c.message);
}

// The cuts follow the deck from top to bottom, each inside a block that still needs a line.
// Keeping 18 lines, for instance, leaves the cards of layers 1 and 2 without that of layer 3. Only
// the last cut, which takes away END alone, leaves a complete deck.
INSTANTIATE_TEST_SUITE_P(
    WorkedExampleCut,
    TruncatedDeck,
    ::testing::Values(
        TruncatedCase{
            "right after CONTROL",
            1,
            "解析データ「data.dat」の1行目: CONTROLブロックの途中でファイルが終わっています"},
        TruncatedCase{
            "within the table groups of material 1",
            10,
            "解析データ「data.dat」の10行目: MATERIALブロックの途中でファイルが終わっています"},
        TruncatedCase{
            "before the damping item of material 2",
            13,
            "解析データ「data.dat」の13行目: MATERIALブロックの途中でファイルが終わっています"},
        TruncatedCase{
            "before the base layer's card",
            18,
            "解析データ「data.dat」の18行目: LAYERブロックの途中でファイルが終わっています"},
        TruncatedCase{
            "after wave card 2",
            22,
            "解析データ「data.dat」の22行目: EARTHQUAKEブロックの途中でファイルが終わっています"},
        TruncatedCase{
            "within the time-history entries",
            28,
            "解析データ「data.dat」の28行目: TIMERESPブロックの途中でファイルが終わっています"},
        TruncatedCase{
            "before the transfer pairs",
            31,
            "解析データ「data.dat」の31行目: AMPRESPブロックの途中でファイルが終わっています"},
        TruncatedCase{
            "before the spectrum line",
            34,
            "解析データ「data.dat」の34行目: SPECOUTブロックの途中でファイルが終わっています"},
        TruncatedCase{"without END: END is no keyword, nothing is missing", 41, ""}));

// One field of the worked example replaced: what the reader makes of it.
struct FieldCase {
  const char* why;
  int line;    // 1-based line of the worked example
  int column;  // first column replaced
  // Replaces as many columns as it has characters, so it must be padded to the width of the field
  // it stands for.
  std::string text;
  std::string message;  // the whole message, or empty when the deck reads
};

void PrintTo(const FieldCase& c, std::ostream* os) {
  *os << c.why;
}

class ChangedField : public ::testing::TestWithParam<FieldCase> {};

TEST_P(ChangedField, IsRefusedWithItsLineAndColumns) {
  const FieldCase& c = GetParam();
  std::vector<std::string> lines = WorkedExampleLines();
  std::string& line = lines[c.line - 1];
  const std::size_t end = static_cast<std::size_t>(c.column - 1) + c.text.size();
  // Lines of a deck may end before their last field. Without the blanks, replacing at a column
  // beyond the end would throw; for column 31 and ten characters the line is brought to 40.
  if (line.size() < end) line.resize(end, ' ');
  // The length stays the same, so the fields to the right keep their columns and only the one
  // under test changes.
  line.replace(c.column - 1, c.text.size(), c.text);
  ExpectParseOutcome(lines, c.line, c.message);
}

// Integers have to fit 16 bits, so 40000 is refused, and reals single precision, so 1.E+39 is. The
// layer number is checked against this deck's own count of 3, the others against fixed limits. The
// material limit is 101 because a deck can hold a case's 100 and the base material the writer
// adds. The last row is the one that reads.
INSTANTIATE_TEST_SUITE_P(
    WorkedExample,
    ChangedField,
    ::testing::Values(
        FieldCase{
            "asterisks in an integer field",
            21,
            1,
            "*****",
            "解析データ「data.dat」の21行目: 1-5桁のNACCが「*****」で、値が桁に収まっていません"},
        FieldCase{
            "asterisks in a real field",
            17,
            31,
            "**********",
            "解析データ「data.dat」の17行目: 31-40桁のLayerVsが「**********」で、値が桁に収まっ"
            "ていません"},
        FieldCase{
            "asterisks in a table value",
            10,
            11,
            "**********",
            "解析データ「data.dat」の10行目: 11-20桁のGRatioTableが「**********」で、値が桁に収"
            "まっていません"},
        FieldCase{"asterisks as the damping item",
                  14,
                  1,
                  "***",
                  "解析データ「data.dat」の14行目: DMPが「***」で、値が桁に収まっていません"},
        FieldCase{"a damping item that is no number",
                  14,
                  1,
                  "abc",
                  "解析データ「data.dat」の14行目: DMP「abc」が数値ではありません"},
        FieldCase{"an integer beyond 16 bits",
                  16,
                  1,
                  "40000",
                  "解析データ「data.dat」の16行目: 1-5桁の層数「40000」が整数の範囲を超えています"},
        FieldCase{"a real beyond single precision",
                  21,
                  11,
                  "    1.E+39",
                  "解析データ「data.dat」の21行目: 11-20桁のDT「1.E+39」が大きすぎます"},
        FieldCase{"a layer count above 100",
                  16,
                  1,
                  "  101",
                  "解析データ「data.dat」の16行目: 層数101が1～100の範囲外です"},
        FieldCase{"a layer number 0",
                  18,
                  1,
                  "    0",
                  "解析データ「data.dat」の18行目: 層番号0が1～3の範囲外です"},
        FieldCase{"a layer number beyond the layer count",
                  18,
                  1,
                  "    4",
                  "解析データ「data.dat」の18行目: 層番号4が1～3の範囲外です"},
        FieldCase{"more materials than a deck can hold",
                  6,
                  1,
                  "  102",
                  "解析データ「data.dat」の6行目: 材料数102が上限の101を超えています"},
        FieldCase{"more table points than a material holds",
                  7,
                  16,
                  "  101",
                  "解析データ「data.dat」の7行目: NTAB101が上限の100を超えています"},
        FieldCase{"more dampings than a spectrum holds",
                  34,
                  6,
                  "   11",
                  "解析データ「data.dat」の34行目: 減衰定数の数11が上限の10を超えています"},
        FieldCase{"a real in an integer field is rounded, not refused", 16, 6, "  1.4", ""}));

TEST(ChangedFieldValues, HalfToEvenAndLettersReadAsTheyShould) {
  std::vector<std::string> lines = WorkedExampleLines();
  SolverDeckData deck;
  SolverDeckError error;
  lines[15] = "    3  2.5";
  ASSERT_TRUE(Parse(lines, deck, error)) << error.message;
  EXPECT_EQ(deck.WLAY, 2);
  lines[15] = "    3  3.5";
  ASSERT_TRUE(Parse(lines, deck, error)) << error.message;
  EXPECT_EQ(deck.WLAY, 4);
  // Letters in an integer field count as 0 and are no error, unlike asterisks, which are refused.
  // The deck still holds the 4 from the parse before, so the 0 must have been stored anew.
  lines[15] = "    3  abc";
  ASSERT_TRUE(Parse(lines, deck, error)) << error.message;
  EXPECT_EQ(deck.WLAY, 0);
}

// Control cards cut short by the writer's trimming: the ITER0 rule and the defaults of 0.
struct ControlCase {
  const char* why;
  std::string card;
  // The types match those of the parsed record, so the comparison involves no conversion.
  std::int16_t iter0;
  std::int16_t imult;
  // In the order of the card's ten-column fields, columns 21-60. A blank or absent field is
  // expected as its default and not as 0.
  float accg, err0, alpha, watrow;
};

void PrintTo(const ControlCase& c, std::ostream* os) {
  *os << c.why;
}

class ControlCard : public ::testing::TestWithParam<ControlCase> {};

TEST_P(ControlCard, ReadsByItsRules) {
  const ControlCase& c = GetParam();
  SolverDeckData deck;
  SolverDeckError error;
  // The deck is this one block of two lines. A control card needs no other block around it to be
  // read.
  ASSERT_TRUE(Parse({"CONTROL", c.card}, deck, error)) << error.message;
  EXPECT_EQ(deck.control.NNUM, 20);
  EXPECT_EQ(deck.control.ITER0, c.iter0);
  EXPECT_EQ(deck.control.IMULT, c.imult);
  EXPECT_FLOAT_EQ(deck.control.ACCG, c.accg);
  EXPECT_FLOAT_EQ(deck.control.ERR0, c.err0);
  EXPECT_FLOAT_EQ(deck.control.ALPHA, c.alpha);
  EXPECT_FLOAT_EQ(deck.control.WATROW, c.watrow);
}

// The rule for ITER0 depends on how far the card reaches. With nothing after column 5, or with all
// five columns blank, it is 20. With only part of the field there, as in the card of eight
// characters, the blank part reads as 0. A written 0 stays 0, which is the linear analysis.
INSTANTIATE_TEST_SUITE_P(
    Cards,
    ControlCard,
    ::testing::Values(
        ControlCase{"only NNUM: ITER0 20 and the defaults", "   20", 20, 1, 9.80665f, 5, 0.65f, 1},
        ControlCase{"five blanks for ITER0 (a negative ITER0 left blank)",
                    "   20         2    1",
                    20,
                    1,
                    9.80665f,
                    5,
                    0.65f,
                    1},
        ControlCase{
            "0 right-aligned: a linear analysis", "   20    0", 0, 1, 9.80665f, 5, 0.65f, 1},
        ControlCase{"a blank part shorter than five columns reads 0",
                    "   20   ",
                    0,
                    1,
                    9.80665f,
                    5,
                    0.65f,
                    1},
        ControlCase{"values kept as given",
                    "   20    3    1    2       9.8       2.5       0.5       1.1result.max",
                    3,
                    2,
                    9.8f,
                    2.5f,
                    0.5f,
                    1.1f}));

TEST(LayerBlock, ACardStandsForTheLayersAboveWithoutThickness) {
  SolverDeckData deck;
  SolverDeckError error;
  // The cards are for layers 3, 5 and 6. Card 3 also serves layers 1 and 2, and card 5 serves
  // layer 4.
  ASSERT_TRUE(Parse({"LAYER",
                     "    6    0",
                     "    3    1       1.5               100.       1.7",
                     "    5    2        2.               200.       1.9",
                     "    6    3                         400.       2.0"},
                    deck,
                    error))
      << error.message;
  ASSERT_EQ(deck.layers.size(), 6u);
  const float vs[] = {100, 100, 100, 200, 200, 400};
  // A filled layer takes the thickness too, so the sum counts it: three times 1.5 gives 4.5, two
  // more layers of 2 give 8.5, and the base is left at 0.
  const float depth[] = {1.5f, 3.0f, 4.5f, 6.5f, 8.5f, 0.0f};
  for (int i = 0; i < 6; ++i) {
    EXPECT_FLOAT_EQ(deck.layers[i].LayerVs, vs[i]) << "layer " << i + 1;
    EXPECT_FLOAT_EQ(deck.layers[i].LayerDepth, depth[i]) << "layer " << i + 1;
  }
  // Layer 4 takes its material from the card below it, number 5, and not from the one above,
  // number 3.
  EXPECT_EQ(deck.layers[3].LayerMaterial, 2);
}

// The solver's reading: every layer from a card of its own. The same block fails at its last
// card, naming the first layer without one; a block with every card reads as it stands.
TEST(LayerBlock, EachLayerFromItsOwnCardRefusesALayerWithoutOne) {
  const std::vector<std::string> lines = {"LAYER",
                                          "    6    0",
                                          "    3    1       1.5               100.       1.7",
                                          "    5    2        2.               200.       1.9",
                                          "    6    3                         400.       2.0"};
  SolverDeckData deck;
  SolverDeckError error;
  DeckReadRules ownCards;
  // The one rule changed from the defaults. The layers without a card are then an error and are
  // not filled in.
  ownCards.layersFillUpwards = false;
  EXPECT_FALSE(ParseSolverDeck(lines, "data.dat", deck, error, ownCards));
  // The block is complete only when the base layer's card has been read, so a gap higher up is
  // reported there and not at card 3, where it first shows.
  EXPECT_EQ(error.line, 5);
  EXPECT_EQ(error.message, "解析データ「data.dat」の5行目: 1層目のカードがありません");

  // A zero thickness stays zero instead of taking the next card's layer.
  ASSERT_TRUE(ParseSolverDeck({"LAYER",
                               "    3    0",
                               "    1    1       1.5               100.       1.7",
                               "    2    1 0.0000E+00              120.       1.7",
                               "    3    2                         400.       2.0"},
                              "data.dat",
                              deck,
                              error,
                              ownCards))
      << error.message;
  // The card of layer 2 gives 0.0000E+00 and must be believed: the thickness stays 0 and the speed
  // is its own 120, not the 400 of layer 3.
  EXPECT_FLOAT_EQ(deck.layers[1].LayerThickness, 0.0f);
  EXPECT_FLOAT_EQ(deck.layers[1].LayerVs, 120.0f);
}

TEST(LayerBlock, ABlockThatNeverReachesTheBaseLayerFails) {
  SolverDeckData deck;
  SolverDeckError error;
  // The block goes on until the card of layer 3 comes, so END is taken as one more layer card.
  // Letters in the number field read as 0, and 0 is outside 1 to 3, which explains the message.
  EXPECT_FALSE(Parse(
      {"LAYER", "    3    0", "    1    1       1.5", "    2    1       1.5", "END"}, deck, error));
  EXPECT_EQ(error.line, 5);
  EXPECT_EQ(error.message, "解析データ「data.dat」の5行目: 層番号0が1～3の範囲外です");
}

TEST(TimeRequests, HeadersWithoutNameContinueTheirFile) {
  SolverDeckData deck;
  SolverDeckError error;
  // The headers hold ten entries with a name, five without, twelve with a name, an all-layers
  // request and a last one without a name. Only the second continues the file before it.
  ASSERT_TRUE(Parse({"TIMERESP",
                     "   10    0time.out",
                     "    1    2    3    4    5    6    7    8    9   10",
                     "    1    1    1    1    1    3    3    3    4    5",
                     "TIMERESP",
                     "    5    0",
                     "   11   12   13   14   15",
                     "    1    1    1    1    1",
                     "TIMERESP",
                     "   12    7second.out",
                     "    1    2    3    4    5    6    7    8    9   10",
                     "    1    1    1    1    1    1    1    1    1    1",
                     "   11   12",
                     "    3    3",
                     "TIMERESP",
                     "-2        all.out",
                     "TIMERESP",
                     "    1    0",
                     "    4",
                     "    1"},
                    deck,
                    error))
      << error.message;
  // Five headers give four files, since the second header's entries were added to time.out.
  ASSERT_EQ(deck.timeFiles.size(), 4u);
  const DeckTimeFile& first = deck.timeFiles[0];
  EXPECT_EQ(first.TimeEntryCount, 15);
  EXPECT_EQ(first.TimeFileName, "time.out");
  ASSERT_EQ(first.TimeLayer.size(), 15u);
  // Values 11 to 15 come from the second header; finding them at positions 10 to 14 shows that
  // they were appended in order.
  for (int k = 0; k < 15; ++k) EXPECT_EQ(first.TimeLayer[k], k + 1);
  EXPECT_EQ(first.TimeKind[9], 5);  // kind 5 kept as read
  EXPECT_EQ(deck.timeFiles[1].TimeEntryCount, 12);
  // The twelfth entry is on the file's second pair of lines, whose kinds are 3 where the first ten
  // are 1.
  EXPECT_EQ(deck.timeFiles[1].TimeKind[11], 3);
  // The count keeps its sign, which is how later code tells an all-layers request from a list of
  // two entries.
  EXPECT_EQ(deck.timeFiles[2].TimeEntryCount, -2);
  // A nameless header after an all-layer request opens a nameless file of its own.
  EXPECT_EQ(deck.timeFiles[3].TimeEntryCount, 1);
  EXPECT_EQ(deck.timeFiles[3].TimeFileName, "");
  EXPECT_EQ(deck.timeFiles[3].TimeLayer, (std::vector<std::int16_t>{4}));
  EXPECT_EQ(deck.TimeHeaderExtra, 0);  // the last header decides
}

TEST(TimeRequests, AFileBeyondHundredEntriesFails) {
  // Empty entry lines read as zeros, which is enough here because only the number of entries
  // matters.
  std::vector<std::string> lines = {"TIMERESP", "   10    0a.out", "", ""};
  for (int h = 0; h < 10; ++h) {
    lines.insert(lines.end(), {"TIMERESP", "   10    0", "", ""});
  }
  SolverDeckData deck;
  SolverDeckError error;
  EXPECT_FALSE(Parse(lines, deck, error));
  EXPECT_EQ(error.line, 42);
  EXPECT_EQ(error.message, "解析データ「data.dat」の42行目: 出力数110が上限の100を超えています");
}

TEST(FourierRequests, AHeaderHoldsItsEntriesOnOneLayerLineAndOneKindLine) {
  const std::vector<std::string> lines = {
      "FOURIE",
      "   12   40f.out",
      "    1    2    3    4    5    6    7    8    9   10   11   12",
      "    1    1    1    1    1    1    1    1    1    1    3    3",
      "CONTROL",
      "   33",
  };
  SolverDeckData deck;
  SolverDeckError error;
  ASSERT_TRUE(Parse(lines, deck, error)) << error.message;
  ASSERT_EQ(deck.fourierFiles.size(), 1u);
  const DeckFourierFile& f = deck.fourierFiles[0];
  EXPECT_EQ(f.FourierFileName, "f.out");
  ASSERT_EQ(f.FourierEntryCount, 12);
  ASSERT_EQ(f.FourierLayer.size(), 12u);
  EXPECT_EQ(f.FourierLayer[11], 12);
  EXPECT_EQ(f.FourierKind[9], 1);
  EXPECT_EQ(f.FourierKind[11], 3);
  EXPECT_EQ(deck.NBAND, 40);
  EXPECT_TRUE(deck.hasControl);
  EXPECT_EQ(deck.control.NNUM, 33);
}

TEST(TransferRequests, FivePairsToALine) {
  SolverDeckData deck;
  SolverDeckError error;
  // The first file has seven pairs, five on one line and two on the next. The spectrum block after
  // it has two entries with room for three dampings each.
  ASSERT_TRUE(Parse({"AMPRESP",
                     "    7    0tf.out",
                     "    1   -7    2   -7    3   -7    4   -7    5   -7",
                     "    6   -7   -6    7",
                     "AMPRESP",
                     "    0    0empty.out",
                     "",
                     "SPECOUT",
                     "    2    3sp.out",
                     "    1    1   2.   5.  10.",
                     "   -4    3   5."},
                    deck,
                    error))
      << error.message;
  ASSERT_EQ(deck.transferFiles.size(), 2u);
  // The sixth and seventh values come from the second line. Negative numbers are kept as read, in
  // targets as in bases.
  EXPECT_EQ(deck.transferFiles[0].TransferTarget,
            (std::vector<std::int16_t>{1, 2, 3, 4, 5, 6, -6}));
  EXPECT_EQ(deck.transferFiles[0].TransferBase,
            (std::vector<std::int16_t>{-7, -7, -7, -7, -7, -7, 7}));
  // A count of 0 is no error: the file stays in the list with its name and no pairs.
  EXPECT_EQ(deck.transferFiles[1].TransferCount, 0);
  EXPECT_EQ(deck.transferFiles[1].TransferFileName, "empty.out");
  ASSERT_EQ(deck.spectrumFiles.size(), 1u);
  EXPECT_EQ(deck.spectrumFiles[0].SpectrumLayer, (std::vector<std::int16_t>{1, -4}));
  EXPECT_EQ(deck.spectrumFiles[0].SpectrumDamping[0], (std::vector<float>{2, 5, 10}));
  // The line gives one damping where the header announced three. The rest are filled with 0, so
  // each entry has a list of the same length.
  EXPECT_EQ(deck.spectrumFiles[0].SpectrumDamping[1], (std::vector<float>{5, 0, 0}));
}

// Shared by the two tests that follow. MSCT 1 puts a scattering card between the material's second
// card and its parameters. The 15 blanks in the other material's card fill columns 16-30, so that
// 150 falls into columns 31-40 and the name starts at column 41.
const std::vector<std::string> kScatterAndStandardMaterials = {
    "MATERIAL",
    "    2    2",
    "    1    1    1",  // MSCT 1: a scattering card; type 1
    "",
    "    2          0.5        1.        2.        3.        4.        5.        6.",
    "       0.1       20.        1.",
    "    2    0   17" + std::string(15, ' ') + "      150.粘土",
    ""};

TEST(MaterialBlock, ScatterCardTypeOneAndStandardCurves) {
  SolverDeckData deck;
  SolverDeckError error;
  ASSERT_TRUE(Parse(kScatterAndStandardMaterials, deck, error)) << error.message;
  ASSERT_EQ(deck.materials.size(), 2u);
  const DeckMaterial& hd = deck.materials[0];
  EXPECT_EQ(hd.MSCT, 1);
  // The scattering card starts with a five-column integer and goes on with seven reals of ten
  // columns. Checking its first two values and its last one shows that the widths hold across the
  // card.
  EXPECT_EQ(hd.MaterialScatter.MHTP, 2);
  EXPECT_FLOAT_EQ(hd.MaterialScatter.COEFA, 0.5f);
  EXPECT_FLOAT_EQ(hd.MaterialScatter.HUPER, 6.0f);
  // If the scattering card were not taken as a card of its own, its numbers would end up in these
  // three parameters.
  EXPECT_FLOAT_EQ(hd.GammaRef, 0.1f);
  EXPECT_FLOAT_EQ(hd.HMaxEq, 20.0f);
  EXPECT_FLOAT_EQ(hd.HMinEq, 1.0f);
  // Type 17 has no parameter or table lines after its second card, so the block ends there.
  EXPECT_EQ(deck.materials[1].MTYP, 17);
  EXPECT_FLOAT_EQ(deck.materials[1].VS, 150.0f);
  EXPECT_EQ(deck.materials[1].CNAM, "粘土");
}

TEST(MaterialBlock, ALaterBlockReplacesTheListAndANumberItemSkipsBlankLines) {
  std::vector<std::string> lines = kScatterAndStandardMaterials;
  // The second block has one elastic material. Its damping is a free item that may stand anywhere
  // on its line and after empty lines, unlike the cards, where an empty line is a card of blanks.
  lines.insert(lines.end(),
               {"MATERIAL", "    1    2", "    1    0    0", "       1.8", "", "", "  3.5 "});
  SolverDeckData deck;
  SolverDeckError error;
  ASSERT_TRUE(Parse(lines, deck, error)) << error.message;
  // The two materials of the first block are gone: the later block replaces them and does not add
  // to them.
  ASSERT_EQ(deck.materials.size(), 1u);
  EXPECT_FLOAT_EQ(deck.materials[0].ROW, 1.8f);
  EXPECT_FLOAT_EQ(deck.materials[0].DMP, 3.5f);
  EXPECT_EQ(deck.NMAT, 1);
}

TEST(MaterialBlock, FurtherTypesReadTheirCards) {
  SolverDeckData deck;
  SolverDeckError error;
  // Each material is a head card, an empty second card and the parameter card of its type. A type
  // read with the wrong number of cards would shift all the materials after it. Type 11 has tables
  // as well, so its parameters are followed by three groups of two points.
  ASSERT_TRUE(Parse({"MATERIAL",
                     "    7    2",
                     "    1    0    2",
                     "",
                     "        0.        1.        3.       30.",
                     "    2    0    3",
                     "",
                     "       10.        2.        3.        4.",
                     "    3    0   11    2",
                     "",
                     "        1.        2.        3.        4.        5.",
                     "1.0000E-041.0000E-02",
                     "        1.       0.5",
                     "        2.       10.",
                     "    4    0   12",
                     "",
                     "       20.       0.5       10.",
                     "    5    0   13",
                     "",
                     "       0.2       0.5       10.        1.       25.",
                     "    6    0   14",
                     "",
                     "       0.5       10.",
                     "    7    0   16",
                     "",
                     "       22.       0.5       10."},
                    deck,
                    error))
      << error.message;
  ASSERT_EQ(deck.materials.size(), 7u);
  const auto& m = deck.materials;
  // From here on most checks take a value near the end of its card, because it is right only if
  // the fields before it had the right number and width.
  EXPECT_FLOAT_EQ(m[0].Cohesion, 3.0f);
  EXPECT_FLOAT_EQ(m[0].FrictionAngle, 30.0f);
  EXPECT_FLOAT_EQ(m[1].TfRO, 10.0f);
  EXPECT_FLOAT_EQ(m[1].HMinEq, 4.0f);
  EXPECT_FLOAT_EQ(m[2].ExpAN, 5.0f);
  // The two strains stand on the card without a blank between them, as 1.0000E-041.0000E-02. They
  // can be told apart only by columns of ten.
  EXPECT_EQ(m[2].StrainTable, (std::vector<float>{1e-4f, 1e-2f}));
  EXPECT_EQ(m[2].DampingTable, (std::vector<float>{2.0f, 10.0f}));
  EXPECT_FLOAT_EQ(m[3].PlasticityIndex, 20.0f);
  EXPECT_FLOAT_EQ(m[4].HMaxEq13, 25.0f);
  EXPECT_FLOAT_EQ(m[5].PressureUnit, 10.0f);
  EXPECT_FLOAT_EQ(m[6].HMaxEq, 22.0f);
  EXPECT_FLOAT_EQ(m[6].PressureUnit, 10.0f);
}

TEST(MaterialBlock, TableOfNinePointsTakesTwoLinesPerGroup) {
  SolverDeckData deck;
  SolverDeckError error;
  // A line holds eight values, so nine points need two lines, and each of the three groups starts
  // on a new line. The second material is a table type with no points at all.
  ASSERT_TRUE(
      Parse({"MATERIAL",
             "    2    2",
             "    1    0   10    9",
             "",
             "        1.        2.        3.        4.        5.        6.        7.        8.",
             "        9.",
             "       0.1       0.2       0.3       0.4       0.5       0.6       0.7       0.8",
             "       0.9",
             "       11.       12.       13.       14.       15.       16.       17.       18.",
             "       19.",
             "    2    0   10    0",
             "",
             "",
             "",
             ""},
            deck,
            error))
      << error.message;
  // Index 8 is the ninth point, the one alone on its line. If the next group were read on from
  // there, 0.1 would follow the 9 and the later groups would be out of step.
  EXPECT_FLOAT_EQ(deck.materials[0].StrainTable[8], 9.0f);
  EXPECT_FLOAT_EQ(deck.materials[0].GRatioTable[8], 0.9f);
  EXPECT_FLOAT_EQ(deck.materials[0].DampingTable[8], 19.0f);
  // No points give an empty table and no error.
  EXPECT_TRUE(deck.materials[1].StrainTable.empty());
}

TEST(Blocks, SecondWaveAndScatterCardsAndPassedOverLines) {
  SolverDeckData deck;
  SolverDeckError error;
  // The lines before CONTROL, the keyword in small letters and END are passed over. The second
  // wave's card and the scattering card are there because IMULT and ISCAT on the cards before them
  // ask for them.
  ASSERT_TRUE(
      Parse({"a line before the first keyword",
             "control",
             "  CONTROL  ",
             "   20   20    2    2",
             "END",
             "EARTHQUAKE",
             " 1000 1024      0.01       25.",
             "    1         1    2      3.00      0.01地震波タイトル",
             "wave one.acc        (8F10.2)   ",
             "    3wave2.acc            (5X,F10.2)",
             "RESPONSE",
             "1   1    1    2   40    0          0.05        6.",
             "    3          0.1       0.2       0.3       0.4       0.5       0.6       0.7"},
            deck,
            error))
      << error.message;
  // The value 2 has to be known before the wave block is read, which works here because the
  // control block comes first.
  EXPECT_EQ(deck.control.IMULT, 2);
  const DeckEarthquake& e = deck.earthquake;
  EXPECT_EQ(e.NACC, 1000);
  EXPECT_EQ(e.LTYP, 2);
  EXPECT_FLOAT_EQ(e.EQMAX, 3.0f);
  EXPECT_EQ(e.EQNUM, "地震波タイトル");
  // The name holds a blank, so it is cut out by its 20 columns and not at the first gap; the
  // blanks at its end are removed.
  EXPECT_EQ(e.LDTTL, "wave one.acc");
  EXPECT_EQ(e.FORMT, "(8F10.2)");
  ASSERT_TRUE(e.hasCard4);
  EXPECT_EQ(e.NSKP2, 3);
  EXPECT_EQ(e.LDTTL2, "wave2.acc");
  // The comma and brackets belong to the text and are kept. The format begins at column 26 on this
  // card, five columns later than on the first wave's card, because of the skip count in front.
  EXPECT_EQ(e.FORMT2, "(5X,F10.2)");
  const DeckResponse& r = deck.response;
  EXPECT_EQ(r.IVELOT, 1);
  EXPECT_EQ(r.ISCAT, 1);
  EXPECT_EQ(r.NBND, 40);
  EXPECT_FLOAT_EQ(r.DMPF, 0.05f);
  // This card is read because ISCAT is 1. It has the same layout as a material's scattering card,
  // from MHTP to HUPER.
  EXPECT_EQ(r.GroundScatter.MHTP, 3);
  EXPECT_FLOAT_EQ(r.GroundScatter.HUPER, 0.7f);
  // A block that does not occur leaves its flag unset, even in a deck that is otherwise accepted.
  EXPECT_FALSE(deck.hasMaterials);
}

TEST(DeckFile, CodePage932TextCountsCharacters) {
  testing_support::TestFolder folder;
  const std::string path = folder.File("data.dat");
  // In this code page each of the Japanese characters takes two bytes, while the fields are
  // columns of characters. The deck therefore has to be decoded before it is cut into fields.
  std::vector<std::string> lines = {"TITLE",
                                    "液状化検討　ケース１",
                                    "MATERIAL",
                                    "    1    2",
                                    "    1    0   18" + std::string(15, ' ') + "      120.砂質土",
                                    "",
                                    "EARTHQUAKE",
                                    " 2688 4096      0.02       20.",
                                    "    2         3    3       0.0      0.01観測波",
                                    "inp.wav             (8F10.2)"};
  std::string error;
  // The file is written by the program's own text writer, so the test covers the way to the file
  // and back, and not just the decoding.
  ASSERT_TRUE(WriteTextLines(path, lines, error)) << error;
  SolverDeckData deck;
  SolverDeckError deckError;
  ASSERT_TRUE(ReadSolverDeckFile(path, deck, deckError)) << deckError.message;
  EXPECT_EQ(deck.AnalysisTitle, "液状化検討　ケース１");
  EXPECT_EQ(deck.materials[0].MTYP, 18);
  EXPECT_FLOAT_EQ(deck.materials[0].VS, 120.0f);
  EXPECT_EQ(deck.materials[0].CNAM, "砂質土");
  EXPECT_EQ(deck.earthquake.EQNUM, "観測波");
}

TEST(DeckFile, AMissingFileFails) {
  SolverDeckData deck;
  SolverDeckError error;
  EXPECT_FALSE(ReadSolverDeckFile("/nonexistent/data.dat", deck, error));
  // No line was read, so there is none to name; the message alone says what went wrong.
  EXPECT_EQ(error.line, 0);
  EXPECT_FALSE(error.message.empty());
}

// The worked example as a case: the deck writer's lines are the fixture's, and they read back.
using testing_support::WorkedExampleCase;

TEST(WrittenDeck, TheWriterGivesTheWorkedExample) {
  auto c = WorkedExampleCase();
  std::vector<std::string> lines;
  std::string error;
  ASSERT_TRUE(BuildSolverDeck(*c, lines, error)) << error;
  // Compares line by line with the deck the reader tests use, which ties the two together: a
  // change in the writer's layout shows here before the reader is blamed.
  EXPECT_EQ(lines, WorkedExampleLines());
}

TEST(WrittenDeck, HundredMaterialsAndTheBaseMaterialReadBack) {
  auto c = WorkedExampleCase();
  MaterialTable& m = c->materials;
  // Fills the case to its limit, so that the base material the writer adds becomes number 101.
  m.NMAT = kMaxMaterials;
  // Materials 1 and 2 stay those of the worked example. The new ones are of a standard type, which
  // needs no tables, and are named by their number so that a shifted list is noticed.
  for (int i = 3; i <= kMaxMaterials; ++i) {
    m.MTYP[i] = MatStdSand;
    m.CNAM[i] = "M" + std::to_string(i);
  }
  c->profile.LayerMaterial[3] = 0;  // the base layer without material: the writer adds one
  c->profile.LayerDamping[3] = 1.5f;
  std::vector<std::string> lines;
  std::string error;
  ASSERT_TRUE(BuildSolverDeck(*c, lines, error)) << error;
  SolverDeckData deck;
  SolverDeckError deckError;
  ASSERT_TRUE(Parse(lines, deck, deckError)) << deckError.message;
  // This is the deck that the reader's limit of 101 materials exists for; a limit of 100 would
  // refuse what the program itself writes.
  EXPECT_EQ(deck.NMAT, kMaxMaterials + 1);
  ASSERT_EQ(deck.materials.size(), static_cast<std::size_t>(kMaxMaterials + 1));
  // The list starts at 0, so index 99 is material 100 and index 100 the added one.
  EXPECT_EQ(deck.materials[99].CNAM, "M100");
  EXPECT_EQ(deck.materials[99].MTYP, MatStdSand);
  EXPECT_EQ(deck.materials[100].CNAM, "Basement");
  EXPECT_EQ(deck.materials[100].MTYP, MatElastic);
  // The damping set on the base layer above arrives through the added material, since the layer
  // card has no column for it.
  EXPECT_FLOAT_EQ(deck.materials[100].DMP, 1.5f);
  // The layer had material 0 in the case; in the deck it must point to the added material by its
  // number, 101.
  EXPECT_EQ(deck.layers[2].LayerMaterial, kMaxMaterials + 1);
  // The worked example's own history file and the three requests of the trailer.
  EXPECT_EQ(deck.timeFiles.size(), 4u);
}

}  // namespace
}  // namespace grova
