/*
 * Turns the layer table into comma-separated lines and reads two kinds of such files back. Both
 * parsers take items in file order from one PrintItemReader, check the count before the first row
 * is read, and settle any failure at the end through Finish. They fill a private copy that
 * replaces the caller's table as the last step. The file functions put ReadTextLines or
 * WriteTextLines around this, so the parsing itself works on lines in memory.
 */
#include "editors/soil/LayerCsv.h"

#include <algorithm>
#include <memory>

#include "case/NumberText.h"
#include "case/PrintItemReader.h"
#include "case/TextFile.h"

namespace grova {
namespace {

constexpr const char* kHeadings = "地層番号,深度,層厚,単位体積重量,Vs,ひずみ依存曲線,初期h";
constexpr const char* kUnits = ",(m),(m),(t/m3),(m/s),,";

// Line 1 holds the counts; cells a spreadsheet pads it with (18,3,,,,,) are passed over with
// the rest of that line, then the two heading lines.
void SkipHeadings(PrintItemReader& r) {
  if (r.InsideLine()) r.TextLine("1行目");
  r.TextLine("見出しの行");
  r.TextLine("見出しの行");
}

// The reader holds on to a failure, so the parsers need not test each item: they stop their row
// loop on failed() and get the line and the message here.
bool Finish(const PrintItemReader& r, const std::string& path, LayerFileError& error) {
  if (!r.failed()) return true;
  error.line = r.failedLine();
  error.message = CannotReadMessage(path, error.line, r.problem());
  return false;
}

// A count outside 1..100 fails before any row is read, so no array is indexed past its end.
void CheckCount(PrintItemReader& r, int count, const char* what, int low, int high) {
  // An earlier failure is left to stand: a count that could not be read must not be reported as
  // out of range.
  if (r.failed() || (count >= low && count <= high)) return;
  r.Fail(r.itemLine(),
         std::string(what) + " " + std::to_string(count) + " が" + std::to_string(low) + "～" +
             std::to_string(high) + "の範囲外です");
}

bool ReadLines(const std::string& path, std::vector<std::string>& lines, LayerFileError& error) {
  TextLines text;
  std::string message;
  if (!ReadTextLines(path, text, message)) {
    error.line = 0;
    error.message = message;
    return false;
  }
  lines = std::move(text.lines);
  return true;
}

}  // namespace

std::vector<std::string> LayerCsvLines(const LayerWorkingCopy& table) {
  std::vector<std::string> lines;
  lines.push_back(std::to_string(table.count) + "," + std::to_string(table.waterLayer));
  lines.emplace_back(kHeadings);
  lines.emplace_back(kUnits);
  const int count = LayerLoopEnd(table.count);
  // Stops one short of the count, because the base layer gets its own line below. A count of 1
  // writes the base line alone, and 0 writes only the three opening lines.
  for (int i = 1; i < count; ++i) {
    lines.push_back(FreePrintInteger(i) + "," + FormatMaskSingle(table.depth[i], "0.000") + "," +
                    FormatMaskSingle(table.thickness[i], "0.000") + "," +
                    FormatMaskSingle(table.unitWeight[i], "0.00") + "," +
                    FormatMaskSingle(table.vs[i], "0.0") + "," +
                    FreePrintInteger(table.material[i]) + "," +
                    FormatMaskSingle(table.damping[i], "0.0000"));
  }
  if (count >= 1) {
    // The base layer has no depth or thickness; its unit weight and Vs share one cell.
    lines.push_back(FreePrintInteger(count) + ",-,-," + FreePrintNumber(table.unitWeight[count]) +
                    FreePrintNumber(table.vs[count]) + "," +
                    FreePrintInteger(table.material[count]) + "," +
                    FreePrintNumber(table.damping[count]));
  }
  return lines;
}

bool WriteLayerCsvFile(const std::string& path, const LayerWorkingCopy& table, std::string& error) {
  return WriteTextLines(path, LayerCsvLines(table), error);
}

bool ParseLayerCsv(const std::vector<std::string>& lines,
                   const std::string& path,
                   LayerWorkingCopy& table,
                   LayerFileError& error) {
  // Begins as the caller's table, so arrays without a column here come through the final
  // assignment unchanged.
  auto read = std::make_unique<LayerWorkingCopy>(table);
  PrintItemReader r(lines, PrintItemReader::NonNumber::ReadsZero);
  read->count = r.Int16("層数");
  CheckCount(r, read->count, "層数", 1, kMaxLayers);
  read->waterLayer = r.Int16("水位の層番号");
  SkipHeadings(r);
  float largestDamping = 0;
  // A refused count is still in read->count, so the failed() test is what keeps this loop from
  // indexing with it.
  for (int i = 1; i <= read->count && !r.failed(); ++i) {
    r.TextItem("地層番号");
    read->depth[i] = r.Single("深度");
    read->thickness[i] = r.Single("層厚");
    read->unitWeight[i] = r.Single("単位体積重量");
    read->vs[i] = r.Single("Vs");
    read->material[i] = r.Int16("ひずみ依存曲線の番号");
    read->damping[i] = r.Single("初期減衰定数");
    largestDamping = std::max(largestDamping, read->damping[i]);
  }
  if (!Finish(r, path, error)) return false;
  // Judged only once the whole column is in, since one value above 1 marks every value as percent:
  // 2 and 0.5 become 0.02 and 0.005, while 0.5 and 1 stay as they are.
  if (largestDamping > 1) {
    // A damping column in percent.
    for (int i = 1; i <= read->count; ++i) read->damping[i] /= 100;
  }
  table = *read;
  return true;
}

bool ParseLayerProfile24(const std::vector<std::string>& lines,
                         const std::string& path,
                         LayerWorkingCopy& table,
                         LayerFileError& error) {
  auto read = std::make_unique<LayerWorkingCopy>(table);
  PrintItemReader r(lines, PrintItemReader::NonNumber::ReadsZero);
  const std::int16_t above = r.Int16("基盤より上の層数");
  CheckCount(r, above, "基盤より上の層数", 0, kMaxLayers - 1);
  read->waterLayer = r.Int16("水位の層番号");
  SkipHeadings(r);
  // The file counts the layers above the base, so 17 here means 18 rows; after a failure 0 keeps
  // the loop from running.
  const int count = r.failed() ? 0 : above + 1;
  for (int i = 1; i <= count && !r.failed(); ++i) {
    r.TextItem("1列目");
    read->depth[i] = r.Single("深度（2列目）");
    read->thickness[i] = r.Single("層厚（3列目）");
    // Cells this table does not use are still read, because the reader knows a column only by its
    // place in the sequence.
    r.Single("4列目");
    read->unitWeight[i] = r.Single("単位体積重量（5列目）");
    read->extra[i] = r.Single("6列目");
    r.Single("7列目");
    read->vs[i] = r.Single("Vs（8列目）");
    read->g0[i] = r.Single("G0（9列目）");
    for (int cell = 10; cell <= 24; ++cell) r.Single("10～24列目");
  }
  if (!Finish(r, path, error)) return false;
  read->count = static_cast<std::int16_t>(count);
  table = *read;
  return true;
}

bool ReadLayerCsvFile(const std::string& path, LayerWorkingCopy& table, LayerFileError& error) {
  std::vector<std::string> lines;
  return ReadLines(path, lines, error) && ParseLayerCsv(lines, path, table, error);
}

bool ReadLayerProfile24File(const std::string& path,
                            LayerWorkingCopy& table,
                            LayerFileError& error) {
  std::vector<std::string> lines;
  return ReadLines(path, lines, error) && ParseLayerProfile24(lines, path, table, error);
}

}  // namespace grova
