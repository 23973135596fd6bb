#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>

#include "case/CaseFile.h"
#include "case/TextFile.h"
#include "tests/case/TestFolder.h"
#include "tests/case/WorkedExampleCase.h"

namespace grova {
namespace {

using testing_support::FileBytes;
using testing_support::TestFolder;

using testing_support::NewCase;

std::vector<std::string> Lines(const std::string& path) {
  TextLines lines;
  std::string error;
  EXPECT_TRUE(ReadTextLines(path, lines, error)) << error;
  return lines.lines;
}

// Turns a case into the bytes of its file, which serve as the equality test for whole cases.
// Fields that the file does not hold are therefore not compared and need their own checks. Each
// call overwrites compare.dat in the folder, which does no harm because the bytes are returned as
// a string.
std::string CaseBytes(const AnalysisCase& c, const TestFolder& folder) {
  std::string error;
  const std::string path = folder.File("compare.dat");
  EXPECT_TRUE(WriteCaseFile(c, path, error)) << error;
  return FileBytes(path);
}

// A case that uses every part of the file: all material types, every request table, Japanese
// texts and a folder written on Windows.
std::unique_ptr<AnalysisCase> RichCase() {
  auto c = NewCase();
  c->control.ITER0 = 8;
  c->control.ERR0 = 2.5f;
  c->control.ALPHA = 0.7f;
  c->AnalysisTitle = "東京  サイト No.1";
  MaterialTable& m = c->materials;
  // Slot i takes types[i - 1], so material 2 is of type 1 and material 11 of type 17. The read
  // test relies on these two positions. NMAT must stay equal to the number of entries here, or the
  // loop reads past the end of the array.
  const std::int16_t types[] = {0, 1, 2, 3, 10, 11, 12, 13, 14, 16, 17, 18};
  m.NMAT = 12;
  for (int i = 1; i <= m.NMAT; ++i) {
    m.MTYP[i] = types[i - 1];
    m.CNAM[i] = "  材料" + std::to_string(i);
    m.NTAB[i] = 3;
    // Every material gets the full set of parameters whatever its type, so the writer has to pick
    // the ones that belong to the type.
    m.MaterialScatter[i].MHTP = 2;
    m.MaterialScatter[i].COEFA = 0.03f;
    m.MaterialScatter[i].HUPER = 0.2f;
    m.DMP[i] = 2;
    m.GammaRef[i] = 0.001f;
    m.HMaxEq[i] = 20;
    m.HMinEq[i] = 1;
    m.Cohesion[i] = 3.5f;
    m.FrictionAngle[i] = 35;
    m.TfRO[i] = 5;
    m.AlphaRO[i] = 1.2f;
    m.BetaRO[i] = 2.3f;
    m.Type11Value1[i] = 1;
    m.CoefA[i] = 700;
    m.CoefB[i] = 0.5f;
    m.ExpAM[i] = 0.5f;
    m.ExpAN[i] = 1;
    m.PlasticityIndex[i] = 30;
    m.K0[i] = 0.5f;
    m.PressureUnit[i] = 10;
    m.D50[i] = 0.2f;
    m.HMinEq13[i] = 1;
    m.HMaxEq13[i] = 25;
    for (int p = 1; p <= 3; ++p) {
      // The three points are strains 1e-6, 1e-4 and 1e-2 with modulus ratios 1, 0.7 and 0.4 and
      // dampings 2, 4 and 6.
      m.StrainTable[i][p] = 1e-6f * std::pow(100.0f, static_cast<float>(p - 1));
      m.GRatioTable[i][p] = 1.0f - 0.3f * static_cast<float>(p - 1);
      m.DampingTable[i][p] = 2.0f * static_cast<float>(p);
    }
  }
  // 0x5C is also the ASCII backslash, so code that looked at single bytes could take half of such
  // a character for a path separator.
  m.CNAM[1] = "表層ソ";  // CP932 trail bytes 0x5C
  SoilProfile& s = c->profile;
  s.NLAY = 4;
  s.WLAY = 2;
  for (int i = 1; i <= 4; ++i) {
    s.LayerMaterial[i] = static_cast<std::int16_t>(i);
    // Layers 1 to 3 are 1.5, 3 and 4.5 thick and the last one has thickness 0. The depths on the
    // next line are 1.5, 4.5, 9 and 15; the integer division there is exact because i * (i + 1) is
    // even.
    s.LayerThickness[i] = i < 4 ? 1.5f * static_cast<float>(i) : 0;
    s.LayerDepth[i] = 1.5f * static_cast<float>(i * (i + 1) / 2);
    s.LayerVs[i] = 100.0f + 50.0f * static_cast<float>(i);
    s.LayerUnitWeight[i] = 1.7f;
    s.LayerField5[i] = 0.25f;
    s.LayerDamping[i] = 3;
    s.LayerField7[i] = -1.5e-5f;
  }
  InputMotion& w = c->motion;
  w.WaveFolder = "C:\\地震波\\";
  // 40000 and 65536 do not fit into 16 signed bits, so narrowing either of these counts on the way
  // would show up in the round trip. The counts of the first control line, in contrast, are
  // refused beyond that range.
  w.NACC = 40000;
  w.NT1 = 65536;
  w.DT = 0.005f;
  w.CUTFQ = 25;
  w.NSKP = 3;
  w.LIPT = 4;
  w.LTYP = 2;
  w.EQMAX = 3.5f;
  w.EQMULT = 0.01f;
  w.EQNUM = "八戸 NS";
  w.LDTTL = "hachi.acc";
  w.FORMT = "(10F8.2)";
  w.NSKP2 = 1;
  w.LDTTL2 = "hachi-ew.acc";
  w.FORMT2 = "(8F10.3)";
  ResponseOptions& r = c->response;
  r.ISHCON = 2;
  r.NBND = 5;
  r.DMPF = 1.5f;
  r.DYNFRQ = 12.5f;
  // Filled by position: the third value, -0.5, is the COEFB that the read test looks at.
  r.GroundScatter = {4, 0.05f, -0.5f, 0.5f, 1, 15, 0.01f, 0.3f};

  TimeHistoryRequests& t = c->timeRequests;
  t.TimeFileCount = 2;
  t.TimeHeaderExtra = 1;
  t.TimeEntryCount[1] = 2;
  t.TimeFileName[1] = "time.out";
  t.TimeLayer[1][1] = 1;
  t.TimeKind[1][1] = 1;
  t.TimeLayer[1][2] = 4;
  t.TimeKind[1][2] = 3;
  t.TimeEntryCount[2] = -1;
  t.TimeFileName[2] = "all.out";
  TransferRequests& a = c->transferRequests;
  a.TransferFileCount = 1;
  a.TransferHeaderExtra = 3;
  a.TransferCount[1] = 2;
  a.TransferFileName[1] = "tf.out";
  a.TransferTarget[1][1] = 1;
  // Negative layer numbers stand in the target and in the base once each, so the sign has to
  // survive in both columns.
  a.TransferBase[1][1] = -4;
  a.TransferTarget[1][2] = -2;
  a.TransferBase[1][2] = 4;
  SpectrumRequests& p = c->spectrumRequests;
  p.SpectrumFileCount = 1;
  p.NDMP = 3;
  p.SpectrumCount[1] = 2;
  p.SpectrumFileName[1] = "sp.out";
  for (int k = 1; k <= 2; ++k) {
    p.SpectrumLayer[1][k] = static_cast<std::int16_t>(k == 1 ? 1 : -4);
    p.ITYP[1][k] = static_cast<std::int16_t>(k);
    // The damping number is the first index, before the file and the entry. Both entries get 2.5,
    // 5 and 7.5.
    for (int d = 1; d <= 3; ++d) p.SpectrumDamping[d][1][k] = 2.5f * static_cast<float>(d);
  }
  FourierRequests& f = c->fourierRequests;
  f.FourierFileCount = 1;
  f.NBAND = 7;
  f.FourierEntryCount[1] = 1;
  f.FourierFileName[1] = "fs.out";
  f.FourierLayer[1][1] = 2;
  f.FourierKind[1][1] = 5;
  // Differs from the \"00000\" of a new case, so a read that skipped the last line would be
  // noticed.
  c->CaseStatus = "11110";
  return c;
}

TEST(CaseFile, NewCaseByteForByte) {
  TestFolder folder;
  auto c = NewCase();
  // The stored file pins the whole format at once: number layout, line ends, line order and the
  // new-case defaults. A change to any of these has to be matched in the golden file.
  EXPECT_EQ(CaseBytes(*c, folder), FileBytes(GROVA_SOURCE_DIR "/tests/case/golden/new_case.dat"));
}

TEST(CaseFile, PrintZonesOfTheNumberLines) {
  TestFolder folder;
  auto c = NewCase();
  c->profile.LayerThickness[1] = 2.5f;
  std::string error;
  ASSERT_TRUE(WriteCaseFile(*c, folder.File("c.dat"), error)) << error;
  std::vector<std::string> lines = Lines(folder.File("c.dat"));
  // Guards the fixed indexes up to 12 below; without it a short file would be read out of bounds
  // instead of failing the test.
  ASSERT_GE(lines.size(), 13u);
  // Numbers start at every 14th column. Each has a place for the sign, blank when positive, and a
  // blank behind it: \" 20 \" takes 4 columns and 10 more blanks lead to the next zone.
  EXPECT_EQ(lines[0], " 20            20            2             1 ");
  // A value below 1 is written without its leading zero, .65 and not 0.65.
  EXPECT_EQ(lines[1], " 9.80665       5             .65           1 ");
  EXPECT_EQ(lines[2], "result.max");
  EXPECT_EQ(lines[3], "");
  EXPECT_EQ(lines[4], " 1             2 ");
  // One elastic material: six lines, then the layer count and the thickness line, which ends
  // with the blanks up to the next zone start.
  EXPECT_EQ(lines[10], " 0 ");
  EXPECT_EQ(lines[11], " 2             1 ");
  EXPECT_EQ(lines[12], " 2.5           0            ");
  EXPECT_EQ(lines.back(), "00000");
}

TEST(CaseFile, LinesPerMaterialType) {
  TestFolder folder;
  auto c = NewCase();
  // Writes the case with material 1 set to the given type and point count, and returns how many
  // lines that material takes. The end is found by the exact text of the line with NLAY 2 and WLAY
  // 1, so the case must keep these two values. If that line is not found, -1 comes back and the
  // comparison fails.
  auto count = [&](std::int16_t type, std::int16_t points) {
    c->materials.MTYP[1] = type;
    c->materials.NTAB[1] = points;
    std::string error;
    EXPECT_TRUE(WriteCaseFile(*c, folder.File("c.dat"), error)) << error;
    std::vector<std::string> lines = Lines(folder.File("c.dat"));
    // The material lines lie between the header (line 5) and the line of NLAY and WLAY.
    for (std::size_t i = 5; i < lines.size(); ++i) {
      if (lines[i] == " 2             1 ") return static_cast<int>(i) - 5;
    }
    return -1;
  };
  EXPECT_EQ(count(MatElastic, 0), 6);
  EXPECT_EQ(count(MatStdClay, 0), 5);
  // The point count adds lines only for the table types: standard sand with 20 points still takes
  // 5 lines, while the table type takes 5 + 20 = 25 and the confined table with 2 points 6 + 2 =
  // 8.
  EXPECT_EQ(count(MatStdSand, 20), 5);
  EXPECT_EQ(count(MatTable, 20), 25);
  EXPECT_EQ(count(MatTableConfined, 2), 8);
}

TEST(CaseFile, WriteThenReadGivesTheNormalisedCase) {
  TestFolder folder;
  auto original = RichCase();
  std::string error;
  ASSERT_TRUE(WriteCaseFile(*original, folder.File("rich.dat"), error)) << error;

  auto read = NewCase();
  // Marks the target before the read. The two layer fields are not in the file and must keep their
  // marks, while the damping must not survive, since material 2 becomes elastic and would
  // otherwise show a value that came from another case.
  read->profile.LayerExtra[1] = 42;
  read->profile.LayerBelowWater[2] = 1;
  read->materials.DMP[2] = 9;  // type 1 material: the file holds no damping for it
  CaseFileError failure;
  ASSERT_TRUE(ReadCaseFile(folder.File("rich.dat"), *read, failure)) << failure.message;

  // The original cannot be compared directly, because opening a case also normalises it. The
  // expected case is a copy taken through these two calls, so RichCase may hold values that the
  // normalisation changes.
  auto expected = std::make_unique<AnalysisCase>(*original);
  NormalizeOpenedCase(*expected);
  ClearMaterialExtras(*expected);
  EXPECT_EQ(CaseBytes(*read, folder), CaseBytes(*expected, folder));

  EXPECT_EQ(read->AnalysisTitle, "東京  サイト No.1");
  EXPECT_EQ(read->materials.CNAM[1], "表層ソ");
  EXPECT_EQ(read->materials.CNAM[3], "  材料3");
  EXPECT_EQ(read->motion.WaveFolder, "C:\\地震波\\");
  EXPECT_EQ(read->motion.FORMT2, "(8F10.3)");
  EXPECT_EQ(read->control.ALPHA, 0.7f);
  EXPECT_EQ(read->profile.LayerField7[1], -1.5e-5f);
  // RichCase sets only WLAY; after the read WLAYView holds the same 2.
  EXPECT_EQ(read->profile.WLAYView, 2);
  EXPECT_EQ(read->timeRequests.TimeEntryCount[2], -1);
  EXPECT_EQ(read->timeRequests.TimeHeaderExtra, 1);
  // Damping 3 of entry 2 in file 1 is 2.5 * 3 = 7.5, which also checks the order of the three
  // indexes.
  EXPECT_EQ(read->spectrumRequests.SpectrumDamping[3][1][2], 7.5f);
  EXPECT_EQ(read->response.GroundScatter.COEFB, -0.5f);
  EXPECT_EQ(read->CaseStatus, "11110");
  // Normalised: further models become elastic without a stale damping; Fourier not counted.
  EXPECT_EQ(read->materials.MTYP[2], MatElastic);
  EXPECT_EQ(read->materials.DMP[2], 0.0f);
  EXPECT_EQ(read->materials.MTYP[11], MatStdClay);
  EXPECT_EQ(read->materials.GammaRef[2], 0.001f);  // parameters stay in the record
  EXPECT_EQ(read->fourierRequests.FourierFileCount, 0);
  // Only the file count is set to 0; the entry itself has been read and stays in the record.
  EXPECT_EQ(read->fourierRequests.FourierKind[1][1], 5);
  // Not in the file: kept as they were.
  EXPECT_EQ(read->profile.LayerExtra[1], 42.0f);
  EXPECT_EQ(read->profile.LayerBelowWater[2], 1);
}

TEST(CaseFile, RequestLinesOfTheRichCase) {
  TestFolder folder;
  std::string error;
  ASSERT_TRUE(WriteCaseFile(*RichCase(), folder.File("rich.dat"), error)) << error;
  std::vector<std::string> lines = Lines(folder.File("rich.dat"));
  // The line `k` lines after the name line `name`.
  auto after = [&](const std::string& name, std::size_t k) {
    for (std::size_t i = 0; i + k < lines.size(); ++i) {
      if (lines[i] == name) return lines[i + k];
    }
    ADD_FAILURE() << "no line " << name;
    return std::string();
  };
  // The second entry of time.out, layer 4 and kind 3: the first entry is one line after the name.
  EXPECT_EQ(after("time.out", 2), " 4             3 ");
  // An all-layers file (-1) has its header and its name and no entry line: the transfer file
  // count follows.
  EXPECT_EQ(after("time.out", 3), "-1             1 ");
  EXPECT_EQ(after("all.out", 1), " 1 ");
  EXPECT_EQ(after("tf.out", 1), " 1            -4 ");
  // The damping line of a spectrum ends with the blanks up to the next zone start.
  EXPECT_EQ(after("sp.out", 1), " 1             1 ");
  EXPECT_EQ(after("sp.out", 2), " 2.5           5             7.5          ");
  EXPECT_EQ(after("sp.out", 3), "-4             2 ");
}

// The layer thicknesses are held twice; the value of the layer line is the one that remains.
TEST(CaseFile, ThicknessOfTheLayerLineWins) {
  TestFolder folder;
  auto c = NewCase();
  c->profile.LayerThickness[1] = 2.5f;
  std::string error;
  ASSERT_TRUE(WriteCaseFile(*c, folder.File("c.dat"), error)) << error;
  std::vector<std::string> lines = Lines(folder.File("c.dat"));
  // Makes sure that index 12 really is the thickness line before it is replaced. If the format
  // gained a line above it, the test would otherwise change something else.
  ASSERT_EQ(lines[12], " 2.5           0            ");
  // 7 and 8 now contradict the layer lines, which still say 2.5 and 0. The read must accept the
  // file and end with 2.5 and 0, so the layer lines have to be applied after this one.
  lines[12] = " 7 8 ";
  ASSERT_TRUE(WriteTextLines(folder.File("twice.dat"), lines, error)) << error;
  CaseFileError failure;
  ASSERT_TRUE(ReadCaseFile(folder.File("twice.dat"), *c, failure)) << failure.message;
  EXPECT_EQ(c->profile.LayerThickness[1], 2.5f);
  EXPECT_EQ(c->profile.LayerThickness[2], 0.0f);
}

struct StatusLine {
  const char* line;     // the last line of the opened file
  const char* status;   // what opens
  const char* written;  // the last line that saving writes
};

void PrintTo(const StatusLine& c, std::ostream* os) {
  *os << "status line [" << c.line << "]";
}

class StatusItemTest : public testing::TestWithParam<StatusLine> {};

// The status item: blanks skipped, then a quoted text or the text up to a comma or line end.
// Save -> open -> save keeps it, whatever blanks and commas it held: a status that would not
// read back as it stands is written in quotes; the usual one stays plain.
TEST_P(StatusItemTest, ReadsTheStepStatusAndSavesItAsItReadsBack) {
  TestFolder folder;
  auto c = NewCase();
  std::string error;
  ASSERT_TRUE(WriteCaseFile(*c, folder.File("c.dat"), error)) << error;
  std::vector<std::string> lines = Lines(folder.File("c.dat"));
  lines.back() = GetParam().line;
  ASSERT_TRUE(WriteTextLines(folder.File("status.dat"), lines, error)) << error;
  CaseFileError failure;
  ASSERT_TRUE(ReadCaseFile(folder.File("status.dat"), *c, failure)) << failure.message;
  EXPECT_EQ(c->CaseStatus, GetParam().status);
  ASSERT_TRUE(WriteCaseFile(*c, folder.File("saved.dat"), error)) << error;
  EXPECT_EQ(Lines(folder.File("saved.dat")).back(), GetParam().written);
  auto again = NewCase();
  ASSERT_TRUE(ReadCaseFile(folder.File("saved.dat"), *again, failure)) << failure.message;
  EXPECT_EQ(again->CaseStatus, GetParam().status);
  ASSERT_TRUE(WriteCaseFile(*again, folder.File("again.dat"), error)) << error;
  EXPECT_EQ(FileBytes(folder.File("again.dat")), FileBytes(folder.File("saved.dat")));
}

INSTANTIATE_TEST_SUITE_P(Table,
                         StatusItemTest,
                         testing::Values(StatusLine{"11110", "11110", "11110"},
                                         StatusLine{"\"11010\"", "11010", "11010"},
                                         StatusLine{"  \"1,100\" x", "1,100", "\"1,100\""},
                                         StatusLine{"  11100,00000", "11100", "11100"},
                                         StatusLine{"", "", ""},
                                         StatusLine{"\" 00000 ", " 00000 ", "\" 00000 \""},
                                         StatusLine{"\"11010\t", "11010\t", "\"11010\t\""},
                                         StatusLine{"\"", "", ""},
                                         StatusLine{"\"\"11\"", "", ""},
                                         StatusLine{"1\"0\"1", "1\"0\"1", "1\"0\"1"}));

TEST(CaseFile, ReadsOtherDecimalFormsAndLfLines) {
  TestFolder folder;
  auto c = NewCase();
  std::string error;
  ASSERT_TRUE(WriteCaseFile(*c, folder.File("c.dat"), error)) << error;
  std::vector<std::string> lines = Lines(folder.File("c.dat"));
  // Commas with and without blanks, an exponent, a plus sign and a leading zero must all read as
  // the same numbers that the writer lays out in zones.
  lines[0] = "20,20, 2 ,1";
  lines[1] = "9.80665E+00 5.0 0.65 +1";
  std::string bytes;
  // The bytes are joined by hand so that each line ends with a bare LF.
  for (const std::string& line : lines) bytes += line + "\n";
  ASSERT_TRUE(WriteFileAtomically(folder.File("lf.dat"), bytes, error));
  auto read = NewCase();
  // A new case already has ALPHA 0.65, so it is set to 0 first; otherwise the check would pass
  // even if the read never stored the value.
  read->control.ALPHA = 0;
  CaseFileError failure;
  ASSERT_TRUE(ReadCaseFile(folder.File("lf.dat"), *read, failure)) << failure.message;
  EXPECT_EQ(read->control.ALPHA, 0.65f);
  EXPECT_EQ(read->control.ITER0, 20);
  EXPECT_EQ(CaseBytes(*read, folder), CaseBytes(*c, folder));
}

// A file that cannot be read as a whole leaves the case as it was and names the line.
struct BrokenFile {
  const char* name;
  int line;          // 1-based line to change, -1 for the last one; the read fails there
  const char* text;  // its new text; nullptr cuts the file before it
  const char* problem;
};

class BrokenCaseFileTest : public testing::TestWithParam<BrokenFile> {};

TEST_P(BrokenCaseFileTest, CaseUnchangedAndLineNamed) {
  const BrokenFile& b = GetParam();
  TestFolder folder;
  auto rich = RichCase();
  std::string error;
  ASSERT_TRUE(WriteCaseFile(*rich, folder.File("rich.dat"), error)) << error;
  std::vector<std::string> lines = Lines(folder.File("rich.dat"));
  // From here on the line is 1-based, as in the messages, so the vector index is line - 1.
  const int line = b.line > 0 ? b.line : static_cast<int>(lines.size());
  ASSERT_LE(line, static_cast<int>(lines.size()));
  if (b.text == nullptr) {
    lines.resize(static_cast<std::size_t>(line - 1));
  } else {
    lines[static_cast<std::size_t>(line - 1)] = b.text;
  }
  const std::string path = folder.File("broken.dat");
  ASSERT_TRUE(WriteTextLines(path, lines, error)) << error;

  auto c = NewCase();
  c->AnalysisTitle = "keep";
  c->profile.LayerVs[1] = 77;
  // Taken after the title and the Vs are set, so these marks are part of the comparison. A read
  // that filled the case step by step and then failed would have overwritten them.
  const std::string before = CaseBytes(*c, folder);
  CaseFileError failure;
  EXPECT_FALSE(ReadCaseFile(path, *c, failure));
  EXPECT_EQ(failure.line, line) << failure.message;
  EXPECT_EQ(failure.path, path);
  EXPECT_NE(failure.message.find(path), std::string::npos) << failure.message;
  EXPECT_NE(failure.message.find(std::to_string(line) + "行目"), std::string::npos)
      << failure.message;
  EXPECT_NE(failure.message.find(b.problem), std::string::npos) << failure.message;
  EXPECT_EQ(CaseBytes(*c, folder), before);
  EXPECT_EQ(c->AnalysisTitle, "keep");
}

// Lines of the rich case: 1-4 control and title, 5 the material header, 6-80 the materials,
// 81 the layer count, 82 the thicknesses, 83-86 the layers, 111 the spectrum file header.
INSTANTIATE_TEST_SUITE_P(
    Table,
    BrokenCaseFileTest,
    testing::Values(
        BrokenFile{"CutInsideTheLayers", 84, nullptr, "ファイルが途中で終わっています"},
        BrokenFile{"CutBeforeTheStatus", -1, nullptr, "ファイルが途中で終わっています"},
        BrokenFile{"WordInANumberLine", 2, " 9.80665       5             abc           1 ", "abc"},
        BrokenFile{"WordForALayerValue", 85, " 2 3 4.5 0 x 1.7 .25 3 0 ", "「x」"},
        BrokenFile{"TooManyMaterials", 5, " 101           2 ", "上限"},
        BrokenFile{"TooManyLayers", 81, " 101           2 ", "上限"},
        BrokenFile{"TablePointsBeyondTheArray", 6, " 0 0 101 0 0 ", "上限"},
        BrokenFile{"TooManyDampings", 111, " 2             11 ", "上限"},
        BrokenFile{"BeyondSixteenBits", 1, " 40000         20            2             1 ", "範囲"},
        BrokenFile{"SingleOverflow", 2, " 1E+39         5             .65           1 ", "範囲"}),
    [](const testing::TestParamInfo<BrokenFile>& info) { return info.param.name; });

// What opens can be saved: a value that would stop the save (a carriage return inside a text,
// a target peak that the input-wave window turns into an infinity) is refused on open, naming
// the field and the line, and the case stays as it was.
TEST(CaseFile, ValuesThatCouldNotBeSavedAgainAreRefusedOnOpen) {
  // A named edit of a good file. The edit reports the line it damaged through its second argument,
  // because the position is looked up in the file.
  struct Change {
    const char* what;
    std::function<void(std::vector<std::string>&, int&)> apply;  // sets the failing line
    const char* problem;
  };
  // Gives a 1-based line number: the index of the folder line plus 1 is that line itself, and
  // after counts on from there. It needs the folder text exactly as RichCase sets it.
  const auto lineAfterWaveFolder = [](std::vector<std::string>& lines, int after) {
    const auto folder = std::find(lines.begin(), lines.end(), "C:\\地震波\\");
    return static_cast<int>(folder - lines.begin()) + 1 + after;
  };
  const std::vector<Change> changes = {
      {"carriage return in the title",
       [](std::vector<std::string>& lines, int& line) {
         line = 4;
         lines[3] = "東京\rサイト";
       },
       "タイトルに改行文字（CR）があります"},
      {"carriage return in the wave file name",
       [&](std::vector<std::string>& lines, int& line) {
         line = lineAfterWaveFolder(lines, 4);
         lines[line - 1] = "wave\r.acc";
       },
       "波形ファイル名に改行文字（CR）があります"},
      {"target peak beyond what the window shows in gal",
       [&](std::vector<std::string>& lines, int& line) {
         // 3E+38 still fits a single, whose limit is about 3.4028E+38, so the number alone is
         // readable. In gal it is 100 times as large, 3E+40, and becomes an infinity.
         line = lineAfterWaveFolder(lines, 2);
         lines[line - 1] = " 3E+38         0 ";
       },
       "EQMAXの値が範囲を超えています"},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    // Each change starts from a newly written file and a new case, so one edit cannot influence
    // the next.
    TestFolder folder;
    std::string error;
    ASSERT_TRUE(WriteCaseFile(*RichCase(), folder.File("rich.dat"), error)) << error;
    std::vector<std::string> lines = Lines(folder.File("rich.dat"));
    int line = 0;
    change.apply(lines, line);
    ASSERT_TRUE(WriteTextLines(folder.File("broken.dat"), lines, error)) << error;
    auto c = NewCase();
    const std::string before = CaseBytes(*c, folder);
    CaseFileError failure;
    EXPECT_FALSE(ReadCaseFile(folder.File("broken.dat"), *c, failure));
    EXPECT_EQ(failure.line, line) << failure.message;
    EXPECT_NE(failure.message.find(change.problem), std::string::npos) << failure.message;
    EXPECT_EQ(CaseBytes(*c, folder), before);
  }
  // A target peak just within what the window can show still opens and saves.
  TestFolder folder;
  auto c = RichCase();
  // 100 times this value is 3.4E+38, just below the limit of a single, so it is the counterpart to
  // the refused 3E+38.
  c->motion.EQMAX = 3.4e36f;
  std::string error;
  ASSERT_TRUE(WriteCaseFile(*c, folder.File("edge.dat"), error)) << error;
  CaseFileError failure;
  auto read = NewCase();
  ASSERT_TRUE(ReadCaseFile(folder.File("edge.dat"), *read, failure)) << failure.message;
  EXPECT_TRUE(WriteCaseFile(*read, folder.File("again.dat"), error)) << error;
}

TEST(CaseFile, CutLinesAreFoundWhereverTheFileEnds) {
  // Every prefix of the file fails, names the line after the last one, and changes nothing.
  TestFolder folder;
  auto rich = RichCase();
  std::string error;
  ASSERT_TRUE(WriteCaseFile(*rich, folder.File("rich.dat"), error)) << error;
  std::vector<std::string> lines = Lines(folder.File("rich.dat"));
  // The same case is the target of all the reads and is compared once after the loop, so a change
  // made by any of them is caught.
  auto c = NewCase();
  const std::string before = CaseBytes(*c, folder);
  for (std::size_t keep = 0; keep < lines.size(); ++keep) {
    std::vector<std::string> prefix(lines.begin(), lines.begin() + static_cast<long>(keep));
    ASSERT_TRUE(WriteTextLines(folder.File("cut.dat"), prefix, error));
    CaseFileError failure;
    ASSERT_FALSE(ReadCaseFile(folder.File("cut.dat"), *c, failure)) << keep;
    EXPECT_EQ(failure.line, static_cast<int>(keep) + 1);
  }
  EXPECT_EQ(CaseBytes(*c, folder), before);
}

// A file whose first line does not hold the four control counts is no case file: the message
// says so and names the line once, not a field of the file format.
TEST(CaseFile, FileThatIsNoCaseFileIsNamedSo) {
  TestFolder folder;
  std::string error;
  auto c = NewCase();
  const std::string before = CaseBytes(*c, folder);
  // Words, an empty file, one number too few, and a letter in place of the fourth number. All four
  // must end in the same message, which is compared as a whole.
  for (const char* bytes : {"not a case file\r\n", "", "20 20 2\r\n", "1,2,3,x\r\n"}) {
    const std::string path = folder.File("other.dat");
    ASSERT_TRUE(WriteFileAtomically(path, bytes, error)) << error;
    CaseFileError failure;
    EXPECT_FALSE(ReadCaseFile(path, *c, failure)) << bytes;
    EXPECT_EQ(failure.line, 1) << bytes;
    EXPECT_EQ(failure.message, "「" + path + "」は解析データのファイルではありません（1行目）");
  }
  EXPECT_EQ(CaseBytes(*c, folder), before);
}

TEST(CaseFile, BytesOutsideCp932FailTheRead) {
  TestFolder folder;
  std::string error;
  // 0x81 opens a two-byte character in CP932, but 0x20 cannot be its second byte. The first line
  // holds four proper counts, so the failure has to come from the second.
  ASSERT_TRUE(WriteFileAtomically(folder.File("bad.dat"), " 20 20 2 1\r\n\x81\x20\r\n", error));
  auto c = NewCase();
  CaseFileError failure;
  EXPECT_FALSE(ReadCaseFile(folder.File("bad.dat"), *c, failure));
  EXPECT_EQ(failure.line, 2);
}

TEST(CaseFile, CharacterOutsideCp932FailsTheWriteAndKeepsTheOlderFile) {
  TestFolder folder;
  auto c = NewCase();
  const std::string path = folder.File("case.dat");
  std::string error;
  ASSERT_TRUE(WriteCaseFile(*c, path, error)) << error;
  const std::string before = FileBytes(path);
  c->AnalysisTitle = "서울";
  EXPECT_FALSE(WriteCaseFile(*c, path, error));
  EXPECT_NE(error.find("4行目"), std::string::npos) << error;
  EXPECT_EQ(FileBytes(path), before);
}

// Save refuses a file the user made read-only, as an editor does, though the folder would let
// the atomic write replace it; the file keeps its bytes and its mode.
TEST(CaseFile, ReadOnlyFileIsNotReplaced) {
  TestFolder folder;
  auto c = NewCase();
  const std::string path = folder.File("case.dat");
  std::string error;
  ASSERT_TRUE(WriteCaseFile(*c, path, error)) << error;
  const std::string before = FileBytes(path);
  ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
  // Changes the content, so a replaced file would differ in its bytes.
  c->AnalysisTitle = "changed";
  EXPECT_FALSE(WriteCaseFile(*c, path, error));
  EXPECT_EQ(error, "「" + path + "」は読み取り専用のため保存できません");
  EXPECT_EQ(FileBytes(path), before);
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  // Checks that the refused save did not alter the permission bits either.
  EXPECT_EQ(info.st_mode & 0777, 0444u);
  ::chmod(path.c_str(), 0644);
  // The same case saves once the file is writable again, so the mode was the only thing that
  // stopped it.
  EXPECT_TRUE(WriteCaseFile(*c, path, error)) << error;
}

TEST(CaseFile, TextWithALineEndIsRefused) {
  TestFolder folder;
  auto c = NewCase();
  // Each text takes one line of the file, so a line end inside it would move all later lines by
  // one. The write is refused before a file appears.
  c->motion.EQNUM = "two\nlines";
  std::string error;
  EXPECT_FALSE(WriteCaseFile(*c, folder.File("c.dat"), error));
  EXPECT_FALSE(std::filesystem::exists(folder.File("c.dat")));
}

TEST(CaseFile, ProfileWithoutLayersReadsBack) {
  TestFolder folder;
  auto c = NewCase();
  // A layer count of 0 is valid: the file then has no layer lines and the read must go straight on
  // to what follows them. The folder with forward slashes must also come back unchanged.
  c->profile.NLAY = 0;
  c->motion.WaveFolder = "/data/waves/";
  std::string error;
  ASSERT_TRUE(WriteCaseFile(*c, folder.File("c.dat"), error)) << error;
  auto read = NewCase();
  CaseFileError failure;
  ASSERT_TRUE(ReadCaseFile(folder.File("c.dat"), *read, failure)) << failure.message;
  EXPECT_EQ(read->profile.NLAY, 0);
  EXPECT_EQ(read->motion.WaveFolder, "/data/waves/");
}

TEST(NormalizeOpenedCase, FillsUnitWeightAndVsFromTheMaterial) {
  auto c = NewCase();
  c->materials.NMAT = 1;
  // The layer has no unit weight or Vs of its own, so both come from its material. The material
  // fields are cleared afterwards, which leaves the layer as the one place that holds them.
  c->materials.ROW[1] = 1.8f;
  c->materials.VS[1] = 150;
  c->profile.LayerMaterial[1] = 1;
  NormalizeOpenedCase(*c);
  EXPECT_EQ(c->profile.LayerUnitWeight[1], 1.8f);
  EXPECT_EQ(c->profile.LayerVs[1], 150.0f);
  EXPECT_EQ(c->materials.ROW[1], 0.0f);
  EXPECT_EQ(c->materials.VS[1], 0.0f);
}

TEST(NormalizeOpenedCase, VsFromG0) {
  auto c = NewCase();
  c->profile.LayerG0[1] = 7344;
  c->profile.LayerUnitWeight[1] = 1.8f;
  NormalizeOpenedCase(*c);
  // Vs is the root of G0 * g / unit weight: 7344 * 9.80665 / 1.8 is about 40011, and its root
  // 200.03. G0 is cleared once it has been used.
  EXPECT_NEAR(c->profile.LayerVs[1], 200.03, 0.01);
  EXPECT_EQ(c->profile.LayerG0[1], 0.0f);
}

TEST(NormalizeOpenedCase, VsFromTheMaterialModulus) {
  auto c = NewCase();
  // The same numbers as for G0, but the modulus comes from the material because the layer has
  // none. The unit weight is still the one of the layer.
  c->materials.GMAX[1] = 7344;
  c->profile.LayerMaterial[1] = 1;
  c->profile.LayerUnitWeight[1] = 1.8f;
  NormalizeOpenedCase(*c);
  EXPECT_NEAR(c->profile.LayerVs[1], 200.03, 0.01);
}

TEST(NormalizeOpenedCase, UndefinedRootsLeaveVsZeroAndNeverNaN) {
  auto c = NewCase();
  c->materials.NMAT = 2;
  c->materials.ROW[2] = -1.5f;
  c->materials.GMAX[2] = 5000;
  c->profile.NLAY = 3;
  c->profile.LayerG0[1] = 7344;  // unit weight 0, no material
  c->profile.LayerG0[2] = 7344;  // negative unit weight from material 2
  c->profile.LayerMaterial[2] = 2;
  c->profile.LayerMaterial[3] = 2;  // GMAX with a negative unit weight
  NormalizeOpenedCase(*c);
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(c->profile.LayerVs[i], 0.0f) << i;
    EXPECT_EQ(c->profile.LayerG0[i], 0.0f) << i;
  }
  // The material's negative unit weight fills as 0, so the case reopens as it was saved.
  EXPECT_EQ(c->profile.LayerUnitWeight[2], 0.0f);
  c->materials.VS[2] = -7;
  c->profile.LayerVs[3] = -3;
  NormalizeOpenedCase(*c);
  EXPECT_EQ(c->profile.LayerVs[3], 0.0f);
}

TEST(NormalizeOpenedCase, MaterialNumberOutsideTheTableIsNoMaterial) {
  auto c = NewCase();
  c->materials.NMAT = 1;
  c->materials.ROW[1] = 1.8f;
  // Every slot gets a Vs, slot 0 and those beyond NMAT included, so a lookup that used or clamped
  // a wrong number would bring 150 into a layer. Number 2 lies inside the array but beyond NMAT 1,
  // while -5 and 30000 lie outside the array.
  for (int i = 0; i <= kMaxMaterials; ++i) c->materials.VS[i] = 150;
  c->profile.NLAY = 3;
  c->profile.LayerMaterial[1] = 2;  // beyond NMAT
  c->profile.LayerMaterial[2] = -5;
  c->profile.LayerMaterial[3] = 30000;
  NormalizeOpenedCase(*c);
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(c->profile.LayerUnitWeight[i], 0.0f) << i;
    EXPECT_EQ(c->profile.LayerVs[i], 0.0f) << i;
  }
  EXPECT_EQ(c->profile.LayerMaterial[3], 30000);  // the number is kept for the checks
}

TEST(NormalizeOpenedCase, ForcedControlAndResponseValues) {
  auto c = NewCase();
  // Each field starts with a value other than the forced one, so an assignment that was left out
  // is noticed. ISHCON is the exception: its 3 must come through unchanged.
  c->control.IDMP = 3;
  c->control.IMULT = 2;
  c->control.ACCG = 9.8f;
  c->control.WATROW = 1.03f;
  c->materials.MaterialHeaderExtra = 5;
  c->response.IVELOT = 1;
  c->response.ISCAT = 2;
  c->response.IANATP = 3;
  c->response.LSTRS = 0;
  c->response.ISHCON = 3;
  c->fourierRequests.FourierFileCount = 2;
  NormalizeOpenedCase(*c);
  EXPECT_EQ(c->control.IDMP, 2);
  EXPECT_EQ(c->control.IMULT, 1);
  EXPECT_EQ(c->control.ACCG, 9.80665f);
  EXPECT_EQ(c->control.WATROW, 1.0f);
  EXPECT_EQ(c->materials.MaterialHeaderExtra, 2);
  EXPECT_EQ(c->response.IVELOT, 0);
  EXPECT_EQ(c->response.ISCAT, 0);
  EXPECT_EQ(c->response.IANATP, 1);
  EXPECT_EQ(c->response.LSTRS, 1);
  EXPECT_EQ(c->response.ISHCON, 3);
  EXPECT_EQ(c->fourierRequests.FourierFileCount, 0);
}

}  // namespace
}  // namespace grova
