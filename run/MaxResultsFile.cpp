/*
 * Turns the solver's file of maxima into a MaxResults record and writes the CSV table of the
 * maxima from it. ReadMaxResults runs both steps, and the table is begun only when the whole file
 * has been read. Parsing goes through MaxFileReader, whose calls set the error text themselves
 * before returning false, so the parser can simply return. The reader moves forward through the
 * file, so the three blocks must be read in their order. The table also needs the wave histories,
 * which must be filled beforehand.
 */
#include "run/MaxResultsFile.h"

#include <cmath>

#include "case/NumberText.h"
#include "case/SolverFiles.h"
#include "run/SolverOutputError.h"
#include "run/SolverText.h"

namespace grova {
namespace {

constexpr double kGravity = 9.80665;  // tf/m2 to kN/m2; t/m3 to mass

// Keeps references to the path and the error text, so both must outlive the reader.
class MaxFileReader {
 public:
  MaxFileReader(const std::string& path, std::string& error) : path_(path), error_(error) {}

  bool Open() {
    if (reader_.Open(path_)) return true;
    error_ = MissingOutputMessage(path_);
    return false;
  }

  bool Number(double& value) {
    std::string bad;
    if (reader_.ReadNumber(value, &bad)) {
      // The results are stored as float, so a number such as 1e39, valid as a double, is refused
      // here.
      if (std::isfinite(static_cast<float>(value))) return true;
      error_ = UnreadableOutputMessage(path_, reader_.LineNumber(), "数値が大きすぎます");
      return false;
    }
    // An empty text means that the file ended; otherwise it holds the item that could not be read
    // as a number.
    if (bad.empty()) {
      error_ = TruncatedOutputMessage(path_);
    } else {
      error_ = UnreadableOutputMessage(
          path_, reader_.LineNumber(), "「" + bad + "」は数値ではありません");
    }
    return false;
  }

  bool Line(std::string& line) {
    if (reader_.ReadLine(line)) return true;
    error_ = TruncatedOutputMessage(path_);
    return false;
  }

  // The value fields of a line, 15 columns each from column 1; a field that holds text which is
  // no number fails the file.
  bool Fields(const std::string& line, double* values, int count) {
    for (int f = 0; f < count; ++f) {
      // Field 0 covers columns 1 to 15, and field 2 covers columns 31 to 45.
      const std::optional<double> v = ValueField(line, 15 * f + 1, 15 * f + 15);
      if (!v) {
        error_ = UnreadableOutputMessage(
            path_,
            reader_.LineNumber(),
            "「" + std::string(TrimBlanks(Columns(line, 15 * f + 1, 15 * f + 15))) +
                "」は数値ではありません");
        return false;
      }
      values[f] = *v;
    }
    return true;
  }

 private:
  const std::string& path_;
  std::string& error_;
  ItemReader reader_;
};

// Square root of G / (unit weight / g), m/s; 0 when it has no real value.
float ConvergedVs(float shearModulus, float unitWeight) {
  // The negated comparisons also catch NaN, which a plain test for <= 0 or < 0 would let through.
  if (!(unitWeight > 0) || !(shearModulus >= 0)) return 0;
  // A modulus of 7342 tf/m2 with a unit weight of 1.8 gives a mass of about 0.1835 and so a
  // velocity of about 200 m/s.
  double vs =
      std::sqrt(static_cast<double>(shearModulus) / (static_cast<double>(unitWeight) / kGravity));
  return std::isfinite(vs) ? static_cast<float>(vs) : 0.0f;
}

float Abs(double v) {
  return static_cast<float>(std::fabs(v));
}

std::string Masked(float value, std::string_view mask, int width) {
  return RightAlign(FormatMaskSingle(value, mask), width);
}

// Appends one table of all layers at a single step. The title must end with the opened "(Time=",
// since the time and the closing bracket are added here.
void AppendSameTimeTable(ResultFileBuilder& out,
                         std::string_view title,
                         std::int32_t step,
                         const MaxResults& max,
                         const WaveData& waves,
                         float dt) {
  const int nlay = max.NLAY;
  // Steps count from 1, so step 1 is time 0.
  float time = dt * static_cast<float>(step) - dt;
  out.Line("");
  out.Line("");
  out.Line(std::string(title) + FormatMaskSingle(time, "0.000") + "sec)");
  out.Line("層番号,  深度(m),相対変位(cm),せん断ひずみ(%),せん断剛性,ヤング率");
  for (int i = 1; i <= nlay; ++i) {
    float disp = waves.Value(WaveKind::EFD, i, step);
    float strain = waves.Value(WaveKind::STN, i, step);
    float stress = waves.Value(WaveKind::STR1, i, step);
    double g = 0;
    // A layer without strain has no secant modulus and is printed with 0.
    if (strain != 0) {
      // The strain is in percent, so the factor 100 makes it a plain ratio. Dividing by 10 here
      // and multiplying after the floor rounds G to tens: 12.347 / 0.05 * 100 = 24694 becomes
      // 24690.
      double ratio = static_cast<double>(stress) / static_cast<double>(strain) * 100 / 10;
      g = 10 * std::floor(ratio + 0.5);
      if (!std::isfinite(g)) g = 0;
    }
    // With ν = 0.5 the factor 2(1 + ν) is 3, so a G of 24690 gives an E of 74070.
    double e = g * 2 * 1.5;
    std::string row = RightAlign(FormatMask(i, "0"), 6) + ",";
    row += Masked(max.ResBottomDepth[i - 1], "0.000", 9) + ",";
    row += Masked(disp, "0.0000", 12) + ",";
    row += Masked(strain, "0.0000E+0", 15) + ",";
    row += RightAlign(FormatMask(g, "0"), 10) + ",";
    row += RightAlign(FormatMask(e, "0"), 8);
    out.Line(row);
  }
  out.Line("E=G*2(1+ν)，ν=0.5");
}

}  // namespace

bool ReadMaxResultFile(const std::string& path,
                       std::int16_t runLayers,
                       const Numbered<float, kMaxLayers>& layerDamping,
                       MaxResults& out,
                       std::string& error) {
  // Removes the values of an earlier run. When reading fails later, the record stays partly
  // filled, so it may be used only after a true result.
  out = MaxResults{};
  MaxFileReader in(path, error);
  if (!in.Open()) return false;
  double value = 0;
  if (!in.Number(value)) return false;
  // The count is read as a floating number and must fit 16 bits after rounding. It must equal the
  // layer count of the run, which needs at least one soil layer above the base layer.
  std::optional<std::int16_t> count = ToInt16(RoundHalfEven(value));
  if (!count || *count != runLayers || runLayers < 2 || runLayers > kMaxLayers) {
    error = "解析結果ファイル「" + FileNameOf(path) + "」の層数（" + FormatMask(value, "0") +
            "）が地盤の層数（" + std::to_string(runLayers) + "）と一致しません";
    return false;
  }
  const int nlay = runLayers;
  out.NLAY = runLayers;
  auto& table = out.MaxResponseTable;

  // Block 1: layer number, thickness, unit weight, fourth value, initial Vs.
  for (int i = 1; i <= nlay; ++i) {
    // The layer number in item[0] is read only to move past it; the position in the file decides
    // the index.
    double item[5];
    for (double& v : item) {
      if (!in.Number(v)) return false;
    }
    out.ResThickness[i] = static_cast<float>(item[1]);
    out.ResUnitWeight[i] = static_cast<float>(item[2]);
    out.ResFourthValue[i] = static_cast<float>(item[3]);
    out.ResInitialVs[i] = static_cast<float>(item[4]);
    table[MaxColumn::InitVs][i] = out.ResInitialVs[i];
    // The last layer is the base and gets no bottom or centre. Thicknesses of 2 and 3 m give
    // bottoms at 2 and 5 m and centres at 1 and 3.5 m.
    if (i < nlay) {
      out.ResBottomDepth[i] = out.ResBottomDepth[i - 1] + out.ResThickness[i];
      out.ResMidDepth[i] = out.ResThickness[i] / 2 + out.ResBottomDepth[i - 1];
    }
  }
  // Block 2: per soil layer, six fields of 15 columns.
  std::string line;
  // The base layer has no line in this block, so the loop stops before nlay.
  for (int i = 1; i < nlay; ++i) {
    double field[6];
    if (!in.Line(line) || !in.Fields(line, field, 6)) return false;
    out.ResDamping[i] = static_cast<float>(field[0]);
    out.ResShearModulus[i] = static_cast<float>(field[1]);
    // The table keeps magnitudes, so the direction of a maximum is lost here.
    table[MaxColumn::MaxStrain][i] = Abs(field[2]);
    table[MaxColumn::MaxStress][i] = Abs(field[3]);
    table[MaxColumn::MaxFifthValue][i] = Abs(field[4]);
    table[MaxColumn::MaxSixthValue][i] = Abs(field[5]);
    // The file gives stress in tf/m2: 10 becomes about 98.07 kN/m2.
    table[MaxColumn::MaxStress][i] = static_cast<float>(table[MaxColumn::MaxStress][i] * kGravity);
    table[MaxColumn::ConvVs][i] = ConvergedVs(out.ResShearModulus[i], out.ResUnitWeight[i]);
    // The initial damping comes from the case and not from the file.
    table[MaxColumn::InitDamping][i] = layerDamping[i];
    table[MaxColumn::ConvDamping][i] = out.ResDamping[i];
  }
  // Block 3: per layer top, acceleration, relative displacement and velocity.
  for (int i = 1; i <= nlay; ++i) {
    double field[3];
    if (!in.Line(line) || !in.Fields(line, field, 3)) return false;
    // The factor 100 turns metres into centimetres: -1.5 m/s2 is stored as 150 cm/s2.
    table[MaxColumn::MaxAcc][i] = static_cast<float>(std::fabs(field[0]) * 100);
    table[MaxColumn::MaxDisp][i] = static_cast<float>(std::fabs(field[1]) * 100);
    table[MaxColumn::MaxVel][i] = static_cast<float>(std::fabs(field[2]) * 100);
  }
  out.ResMidDepth[nlay] = 0;
  table[MaxColumn::ConvDamping][nlay] = 0;
  // The conversions can overflow a value that was in range when read: 1e37 times 100 exceeds the
  // largest float, about 3.4e38. The whole table is therefore checked after the last block.
  for (const auto& column : table) {
    for (float v : column) {
      if (!std::isfinite(v)) {
        error = "解析結果ファイル「" + FileNameOf(path) + "」に大きすぎる数値があります";
        return false;
      }
    }
  }
  return true;
}

// Compares the layers at their own peak steps, which is enough to find the peak of the column
// without scanning every step. On equal values the shallower layer wins, and a column of zeros
// gives step 1.
std::int32_t SameTimeStep(const WaveData& waves, WaveKind kind, int layers) {
  float best = 0;
  std::int32_t step = 1;
  for (int i = 1; i <= layers && i <= kMaxLayers; ++i) {
    std::int32_t s = waves.WaveMaxStep[kind][i];
    float v = std::fabs(waves.Value(kind, i, s));
    if (v > best) {
      best = v;
      step = s;
    }
  }
  return step;
}

bool WriteMaxResponseCsv(const std::string& path,
                         const MaxResults& max,
                         const WaveData& waves,
                         const AnalysisCase& run,
                         std::string& error) {
  const int nlay = max.NLAY;
  const auto& t = max.MaxResponseTable;
  ResultFileBuilder out;
  out.Line(run.AnalysisTitle);
  // IVELOT changes only the heading, relative or absolute velocity; the numbers are written as
  // they were read.
  out.Line(std::string("No.,上端深さ,絶対加速度,") + (run.response.IVELOT != 0 ? "相対" : "絶対") +
           "速度,相対変位, 中心深さ,せん断ひずみ,せん断応力,収束Vs,減衰定数");
  out.Line(
      "   ,     (m),   (cm/s2),  (cm/s),    (cm),      (m),         (%),   (kN/m2), (m/s),     "
      "(%)");
  // A row joins two depths: the motions belong to the top of the layer, the strain and the columns
  // after it to its centre. For the base row the centre depth and the damping are 0.
  for (int i = 1; i <= nlay; ++i) {
    std::string row;
    FormatIntField(row, static_cast<std::int16_t>(i), 3);
    row += "," + Masked(max.ResBottomDepth[i - 1], "0.000", 8);
    row += "," + Masked(t[MaxColumn::MaxAcc][i], "0.00", 10);
    row += "," + Masked(t[MaxColumn::MaxVel][i], "0.00", 8);
    row += "," + Masked(t[MaxColumn::MaxDisp][i], "0.000", 8);
    row += "," + Masked(max.ResMidDepth[i], "0.000", 9);
    // The blanks in the mask set this column's spacing, so it is not padded through Masked.
    row += "," + FormatMaskSingle(t[MaxColumn::MaxStrain][i], "   0.000E+00");
    row += "," + Masked(t[MaxColumn::MaxStress][i], "0.00", 10);
    row += "," + Masked(t[MaxColumn::ConvVs][i], "0.0", 6);
    row += "," + Masked(t[MaxColumn::ConvDamping][i], "0.000", 8);
    out.Line(row);
  }
  const float dt = run.motion.DT;
  // Displacement and strain can peak at different times, so each of the two tables finds its own
  // step.
  AppendSameTimeTable(out,
                      "相対変位が最大時の同時刻の深度分布 (Time=",
                      SameTimeStep(waves, WaveKind::EFD, nlay),
                      max,
                      waves,
                      dt);
  AppendSameTimeTable(out,
                      "ひずみが最大時の同時刻の深度分布 (Time=",
                      SameTimeStep(waves, WaveKind::STN, nlay),
                      max,
                      waves,
                      dt);
  return out.Write(path, error);
}

bool ReadMaxResults(const std::string& maxFilePath,
                    const AnalysisCase& run,
                    const WaveData& waves,
                    const std::string& resultFolder,
                    MaxResults& out,
                    std::string& error) {
  // On failure the function returns before the CSV is touched, so a table from an earlier run is
  // not overwritten by partial data.
  if (!ReadMaxResultFile(maxFilePath, run.profile.NLAY, run.profile.LayerDamping, out, error)) {
    return false;
  }
  // The name is joined directly to the folder, so resultFolder must end with its separator.
  return WriteMaxResponseCsv(
      resultFolder + std::string(solver_files::kMaxResponseCsv), out, waves, run, error);
}

}  // namespace grova
