/*
 * Turns each requested transfer-function or spectrum output of the solver into a comma-separated
 * table. A converter opens the file, takes the frequency count, then the frequencies, then one
 * block of values per column; each read goes on where the last one stopped, so the calls must
 * follow the order of the file. The numbers are gathered in a FrequencyTable and written only
 * after the whole file was read, so a failed read writes no table for that file. Failures travel
 * up as false with the message in the caller's `error`, and the first one ends the loop over the
 * files.
 */
#include "run/FrequencyResultFiles.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "case/NumberText.h"
#include "run/ParallelFor.h"
#include "run/SolverOutputError.h"
#include "run/SolverText.h"

namespace grova {
namespace {

// The sign of a requested layer is a flag that the callers print as "[ E ]" (negative) or "[E+F]",
// so it is dropped here: -5 and 5 give the same text.
std::string LayerText(std::int16_t layer) {
  std::string text;
  FormatIntField(text, static_cast<std::int16_t>(std::abs(layer)), 2);
  return text;
}

// A table of one output file: column 1 the frequency, column 2 the period (rows 2..n),
// then the value columns; rows and columns numbered from 1.
class FrequencyTable {
 public:
  // The extra row and column let the numbers from 1 serve directly as indices; row 0 and column 0
  // stay unused. At() checks no bounds, so callers must keep within Rows() and Columns().
  FrequencyTable(int rows, int columns)
      : rows_(rows),
        columns_(columns),
        cells_(static_cast<std::size_t>(rows + 1) * static_cast<std::size_t>(columns + 1), 0.0f) {}
  float& At(int row, int column) {
    return cells_[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_ + 1) +
                  static_cast<std::size_t>(column)];
  }
  int Rows() const { return rows_; }
  int Columns() const { return columns_; }

 private:
  int rows_;
  int columns_;
  std::vector<float> cells_;
};

// Keeps references to the path and the error string, so both must outlive the reader.
class FrequencyFileReader {
 public:
  FrequencyFileReader(const std::string& path, std::string& error) : path_(path), error_(error) {}

  bool Open() {
    if (in_.Open(path_)) return true;
    error_ = MissingOutputMessage(path_);
    return false;
  }

  bool Line(std::string& line) {
    if (in_.ReadLine(line)) return true;
    error_ = TruncatedOutputMessage(path_);
    return false;
  }

  // Lines 1 and 2; the frequency count from columns first..last of line 2.
  bool Count(int first, int last, int& n) {
    std::string line;
    if (!Line(line) || !Line(line)) return false;
    // The limit is tested on the double before the cast, so a huge field cannot overflow the int.
    // A fraction is cut (12.7 counts as 12) and a negative count becomes 0, which ends in a table
    // with headings only.
    double count = std::floor(FieldNumber(line, first, last));
    if (count > kMaxFrequencies) {
      error_ = UnreadableOutputMessage(path_, 2, "振動数の数が30000を超えています");
      return false;
    }
    n = count < 0 ? 0 : static_cast<int>(count);
    return true;
  }

  bool SkipToMarker(std::string_view marker) {
    std::string line;
    for (;;) {
      if (!in_.ReadLine(line)) {
        error_ = "解析結果ファイル「" + FileNameOf(path_) + "」に" + std::string(marker) +
                 "の行がありません";
        return false;
      }
      // Only the last three characters are compared, so a marker must be exactly three characters
      // long; shorter lines are passed over.
      if (line.size() >= 3 && std::string_view(line).substr(line.size() - 3) == marker) {
        return true;
      }
    }
  }

  bool Values(FrequencyTable& table, int column, double factor) {
    for (int row = 1; row <= table.Rows(); ++row) {
      double v = 0;
      std::string bad;
      if (!in_.ReadNumber(v, &bad)) {
        // An empty `bad` is taken as the end of the file; otherwise it holds the text that could
        // not be read as a number.
        error_ = bad.empty() ? TruncatedOutputMessage(path_)
                             : UnreadableOutputMessage(
                                   path_, in_.LineNumber(), "「" + bad + "」は数値ではありません");
        return false;
      }
      // The factor is applied in double and the product narrowed afterwards; one beyond the float
      // range fails the file instead of entering the table.
      float value = static_cast<float>(v * factor);
      if (!std::isfinite(value)) {
        error_ = UnreadableOutputMessage(path_, in_.LineNumber(), "数値が大きすぎます");
        return false;
      }
      table.At(row, column) = value;
    }
    return true;
  }

  // Frequencies into column 1 and their periods into column 2 (rows 2..n; 0 for a frequency 0).
  bool Frequencies(FrequencyTable& table) {
    if (!Values(table, 1, 1.0)) return false;
    // Row 1 keeps the period 0 it was created with, and AppendRows leaves that row out. In the
    // others 0.5 Hz gives 2 s, while a frequency of 0 divides to infinity and is stored as 0.
    for (int row = 2; row <= table.Rows(); ++row) {
      float f = table.At(row, 1);
      float period = static_cast<float>(1.0 / static_cast<double>(f));
      table.At(row, 2) = std::isfinite(period) ? period : 0.0f;
    }
    return true;
  }

 private:
  const std::string& path_;
  std::string& error_;
  ItemReader in_;
};

void AppendRows(ResultFileBuilder& out, FrequencyTable& table, std::string_view separator) {
  static const NumberMask kMask("0.000E+0");
  // Rows 2..Rows in chunks written in parallel, joined in order (a table may hold 30000 rows
  // of 100 columns).
  constexpr int kRowsPerChunk = 512;
  const int rows = std::max(0, table.Rows() - 1);
  // The division rounds up: a table of 1001 rows has 1000 to print and gets 2 chunks, rows 2..513
  // and 514..1001. Each call fills only its own chunk and just reads the table, so no lock is
  // needed.
  std::vector<ResultFileBuilder> chunks(
      static_cast<std::size_t>((rows + kRowsPerChunk - 1) / kRowsPerChunk));
  ParallelFor(static_cast<int>(chunks.size()), [&](int c) {
    ResultFileBuilder& text = chunks[static_cast<std::size_t>(c)];
    std::string line;
    const int first = 2 + c * kRowsPerChunk;
    const int last = std::min(table.Rows(), first + kRowsPerChunk - 1);
    for (int row = first; row <= last; ++row) {
      line = " ";
      kMask.AppendSingle(line, table.At(row, 1));
      line += ", ";
      kMask.AppendSingle(line, table.At(row, 2));
      for (int column = 3; column <= table.Columns(); ++column) {
        line += separator;
        kMask.AppendSingle(line, table.At(row, column));
      }
      text.RawLine(line);
    }
  });
  for (ResultFileBuilder& text : chunks) out.Append(std::move(text));
}

bool ConvertTransferFile(const AnalysisCase& run,
                         int file,
                         const std::string& path,
                         const std::string& tablePath,
                         std::string& error) {
  const TransferRequests& req = run.transferRequests;
  const int pairs = std::max<int>(0, req.TransferCount[file]);
  // Checked before the table is sized and before `p` indexes the request arrays.
  if (pairs > kMaxRequestEntries) {
    error = "伝達関数の出力数が多すぎます";
    return false;
  }
  FrequencyFileReader in(path, error);
  int n = 0;
  if (!in.Open() || !in.Count(56, 80, n)) return false;
  FrequencyTable table(n, 2 + pairs);
  if (!in.Frequencies(table)) return false;
  std::string line;
  for (int p = 1; p <= pairs; ++p) {
    // The line after the "AMP" line is read and dropped, then the values follow. Pair p goes to
    // column p + 2 because frequency and period hold the first two.
    if (!in.SkipToMarker("AMP") || !in.Line(line) || !in.Values(table, p + 2, 1.0)) return false;
  }
  ResultFileBuilder out;
  out.Line("Transfar Function");
  out.Line(run.AnalysisTitle);
  std::string header = "Freq.(Hz),Period(s)";
  for (int p = 1; p <= pairs; ++p) {
    // A negative number selects "[ E ]" for that side alone: target 3 over base -5 is headed as
    // layer 3 "[E+F]" over layer 5 "[ E ]".
    std::int16_t target = req.TransferTarget[file][p];
    std::int16_t base = req.TransferBase[file][p];
    header += "," + LayerText(target) + (target < 0 ? "[ E ]/" : "[E+F]/") + LayerText(base) +
              (base < 0 ? "[ E ]" : "[E+F]");
  }
  out.Line(header);
  AppendRows(out, table, ",       ");
  return out.Write(tablePath, error);
}

std::string_view SpectrumKindText(std::int16_t ityp) {
  switch (ityp) {
    case 1:
      return "Abs.Acc.h";
    case 2:
      return "Rel.Vel.h";
    case 3:
      return "Rel.Dis.h";
    // An unknown kind gives no text, so its heading shows the damping alone.
    default:
      return "";
  }
}

bool ConvertSpectrumFile(const AnalysisCase& run,
                         int file,
                         const std::string& path,
                         const std::string& tablePath,
                         std::string& error) {
  const SpectrumRequests& req = run.spectrumRequests;
  const int spectra = std::max<int>(0, req.SpectrumCount[file]);
  const int dampings = std::max<int>(0, req.NDMP);
  if (spectra > kMaxRequestEntries || dampings > kMaxSpectrumDampings) {
    error = "応答スペクトルの出力数が多すぎます";
    return false;
  }
  FrequencyFileReader in(path, error);
  int n = 0;
  if (!in.Open() || !in.Count(67, 81, n)) return false;
  FrequencyTable table(n, 2 + spectra * dampings);
  if (!in.Frequencies(table)) return false;
  std::string line;
  // Columns run through all dampings of one spectrum before the next spectrum: with 3 dampings,
  // spectrum 2 starts at column 6. The header loops below must keep the same nesting.
  int column = 2;
  for (int k = 1; k <= spectra; ++k) {
    if (!in.SkipToMarker("RSP")) return false;
    for (int l = 1; l <= dampings; ++l) {
      ++column;
      // The factor 100 brings the values to the centimetre units named in the title line.
      if (!in.Line(line) || !in.Values(table, column, 100.0)) return false;
    }
    // Between two spectra two "RSP" lines are passed, the first here and the second at the head of
    // the loop. None is demanded after the last spectrum, where the file may end.
    if (k < spectra && !in.SkipToMarker("RSP")) return false;
  }
  ResultFileBuilder out;
  out.Line("Response Spectra (Acc.=cm/s2 Vel.=cm/s Dis=cm)");
  out.Line(run.AnalysisTitle);
  std::string header = "Freq.(Hz),Period(s)";
  std::string kinds = "         ,         ";
  for (int k = 1; k <= spectra; ++k) {
    std::int16_t layer = req.SpectrumLayer[file][k];
    for (int l = 1; l <= dampings; ++l) {
      header += ", Layer=" + LayerText(layer) + (layer < 0 ? "[ E ]" : "[E+F]");
      std::string damping = FormatMaskSingle(req.SpectrumDamping[l][file][k], "0.0");
      kinds += "," + std::string(SpectrumKindText(req.ITYP[file][k])) + damping + "%";
      // Padding the number to four characters keeps the headings equally wide: "5.0%" gets one
      // blank to match "10.0%".
      if (damping.size() < 4) kinds.append(4 - damping.size(), ' ');
    }
  }
  out.Line(header);
  out.Line(kinds);
  AppendRows(out, table, ",      ");
  return out.Write(tablePath, error);
}

}  // namespace

bool ConvertTransferFunctions(const AnalysisCase& run,
                              const std::string& workFolder,
                              const std::string& resultFolder,
                              std::string& error) {
  const TransferRequests& req = run.transferRequests;
  // A file count above kMaxRequestFiles is cut to it, and a count of 0 or less succeeds without
  // writing. Tables written before a failure stay in the result folder.
  for (int f = 1; f <= std::min<int>(req.TransferFileCount, kMaxRequestFiles); ++f) {
    const std::string& name = req.TransferFileName[f];
    if (!ConvertTransferFile(run, f, workFolder + name, resultFolder + name, error)) return false;
  }
  return true;
}

bool ConvertResponseSpectra(const AnalysisCase& run,
                            const std::string& workFolder,
                            const std::string& resultFolder,
                            std::string& error) {
  const SpectrumRequests& req = run.spectrumRequests;
  for (int f = 1; f <= std::min<int>(req.SpectrumFileCount, kMaxRequestFiles); ++f) {
    const std::string& name = req.SpectrumFileName[f];
    if (!ConvertSpectrumFile(run, f, workFolder + name, resultFolder + name, error)) return false;
  }
  return true;
}

}  // namespace grova
