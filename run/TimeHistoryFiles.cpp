#include "run/TimeHistoryFiles.h"

#include <array>
#include <cmath>
#include <filesystem>

#include "case/NumberText.h"
#include "run/SolverOutputError.h"
#include "run/SolverText.h"

namespace grova {
namespace {

constexpr float kStressFactor = 9.80665f;  // tf/m2 to kN/m2, held in single precision
constexpr std::size_t kTitleCharacters = 77;

const std::array<HistoryKindInfo, kWaveKindCount + 1> kKinds = {{
    {"", 0, false, ""},
    {"Acceleration(E+F)", 100, true, "  Acc.(E+F) (gal)  "},
    {"Velocity    (E+F)", 100, false, "  Vel.(E+F) (cm/s)  "},
    {"Displacement(E+F)", 100, false, "  Dis.(E+F) (cm)  "},
    {"Acceleration(E  )", 100, true, "  Acc.( E ) (gal)  "},
    {"Velocity    (E  )", 100, false, "  Vel.( E ) (cm/s)  "},
    {"Displacement(E  )", 100, false, "  Dis.( E ) (cm)  "},
    {"S.strain    (%)  ", 1, true, "  STRAIN (%)  "},
    {"S.Stress         ", kStressFactor, true, "  STRESS(kN/m2)  "},
    {"S.S.(w/d)   (w/D)", kStressFactor, false, "  STRESS2(kN/m2)  "},
}};

struct BlockHeader {
  std::string title;  // as read (CP932)
  std::string label;  // as read
  std::optional<int> kind;
  int layer = 0;
  std::int32_t steps = 0;
};

// One time-history file opened for reading, block by block.
class HistoryReader {
 public:
  HistoryReader(const std::string& path, std::string& error) : path_(path), error_(error) {}

  bool Open() {
    if (in_.Open(path_)) return true;
    error_ = MissingOutputMessage(path_);
    return false;
  }

  // Reads the two header lines of the next block and sets WaveTitleLine and WaveStepCount.
  // Returns false at the end of the file (`done`) or on a failure (`error` set).
  bool Header(BlockHeader& h, WaveData& waves, bool& done) {
    done = false;
    if (!in_.ReadLine(h.title)) {
      done = true;
      return false;
    }
    if (!in_.ReadLine(h.label)) {
      if (TrimBlanks(h.title).empty()) {  // blank lines after the last block
        done = true;
        return false;
      }
      error_ = TruncatedOutputMessage(path_);
      return false;
    }
    waves.WaveTitleLine =
        std::string(TrimBlanks(FirstCharacters(SolverTextToUtf8(h.title), kTitleCharacters)));
    std::optional<std::int32_t> steps = ToInt32(RoundHalfEven(FieldNumber(h.label, 43, 50)));
    if (!steps || *steps < 0 || *steps > kMaxWavePoints) {
      error_ =
          UnreadableOutputMessage(path_, in_.LineNumber(), "ステップ数が0～40000ではありません");
      return false;
    }
    h.steps = *steps;
    waves.WaveStepCount = h.steps;
    h.kind = KindOfLabel(h.label);
    if (h.kind) {
      std::optional<std::int16_t> layer = ToInt16(RoundHalfEven(FieldNumber(h.label, 28, 35)));
      if (!layer || *layer < 1 || *layer > kMaxLayers) {
        error_ = UnreadableOutputMessage(path_, in_.LineNumber(), "層番号が1～100ではありません");
        return false;
      }
      h.layer = *layer;
    }
    return true;
  }

  // The value lines of a block of a known kind into `waves` (its history replaced).
  bool Values(const BlockHeader& h, WaveData& waves) {
    const int k = *h.kind;
    const double factor = HistoryKind(k).factor;
    std::vector<float>& values = waves.AllocateHistory(k, h.layer, h.steps);
    float& largest = waves.WaveMax[k][h.layer];
    std::int32_t& largestStep = waves.WaveMaxStep[k][h.layer];
    largest = 0;
    largestStep = 1;
    std::int32_t s = 0;
    std::string line;
    while (s < h.steps) {
      if (!in_.ReadLine(line)) {
        error_ = TruncatedOutputMessage(path_);
        return false;
      }
      for (int field = 1; field <= 8 && s < h.steps; ++field) {
        ++s;
        const std::optional<double> number = ValueField(line, 10 * field - 9, 10 * field);
        if (!number) {
          error_ = UnreadableOutputMessage(
              path_,
              in_.LineNumber(),
              "「" + std::string(TrimBlanks(Columns(line, 10 * field - 9, 10 * field))) +
                  "」は数値ではありません");
          return false;
        }
        float v = static_cast<float>(*number * factor);
        if (!std::isfinite(v)) {
          error_ = UnreadableOutputMessage(path_, in_.LineNumber(), "数値が大きすぎます");
          return false;
        }
        values[static_cast<std::size_t>(s)] = v;
        if (std::fabs(v) > largest) {
          largest = std::fabs(v);
          largestStep = s;
        }
      }
    }
    return true;
  }

  // Passes over the value lines of a block of an unknown kind; keeps them in `lines` if given.
  bool Skip(const BlockHeader& h, std::vector<std::string>* lines) {
    std::string line;
    for (std::int32_t n = 0; n < (h.steps + 7) / 8; ++n) {
      if (!in_.ReadLine(line)) {
        error_ = TruncatedOutputMessage(path_);
        return false;
      }
      if (lines != nullptr) lines->push_back(line);
    }
    return true;
  }

 private:
  const std::string& path_;
  std::string& error_;
  LineReader in_;
};

// A value line of the rewritten file: one blank, then each value with a sign place and a
// blank after it; the last value has its sign place only when it is above 0 and no blank.
std::string RewrittenValueLine(const float* values, int count) {
  std::string line = " ";
  for (int j = 0; j < count; ++j) {
    float v = values[j];
    bool last = j == count - 1;
    if (last ? v > 0 : v >= 0) line += ' ';
    line += FormatMaskSingle(v, "0.000E+0");
    if (!last) line += ' ';
  }
  return line;
}

// Rewrites one requested file in place, reading its histories into `waves`.
bool ConvertOneFile(const std::string& path, WaveData& waves, std::string& error) {
  HistoryReader in(path, error);
  if (!in.Open()) return false;
  ResultFileBuilder out;
  BlockHeader h;
  bool done = false;
  std::vector<std::string> copied;
  while (in.Header(h, waves, done)) {
    out.RawLine(h.title);
    out.RawLine(h.label);
    if (!h.kind) {
      copied.clear();
      if (!in.Skip(h, &copied)) return false;
      for (const std::string& line : copied) out.RawLine(line);
      continue;
    }
    if (HistoryKind(*h.kind).requestable) waves.WaveAvailable[*h.kind][h.layer] = 1;
    if (!in.Values(h, waves)) return false;
    const std::vector<float>& values = waves.History(*h.kind, h.layer);
    for (std::int32_t s = 1; s <= h.steps; s += 8) {
      int count = static_cast<int>(std::min<std::int32_t>(8, h.steps - s + 1));
      out.RawLine(RewrittenValueLine(values.data() + s, count));
    }
  }
  if (!done) return false;
  return out.Write(path, error);
}

}  // namespace

const HistoryKindInfo& HistoryKind(int kind) {
  if (kind < 1 || kind > kWaveKindCount) return kKinds[0];
  return kKinds[static_cast<std::size_t>(kind)];
}

std::optional<int> KindOfLabel(std::string_view labelLine) {
  std::string_view label = labelLine.substr(0, 17);
  for (int k = 1; k <= kWaveKindCount; ++k) {
    if (label == kKinds[static_cast<std::size_t>(k)].label) return k;
  }
  return std::nullopt;
}

bool WriteMergedHistoryFile(const std::string& path,
                            const AnalysisCase& run,
                            const WaveData& waves,
                            std::string& error) {
  ResultFileBuilder out;
  const int nlay = std::min<int>(run.profile.NLAY, kMaxLayers);
  const std::int32_t steps = waves.WaveStepCount;
  const std::string dt = FormatMaskSingle(run.motion.DT, "0.000E+0");
  for (int k = 1; k <= kWaveKindCount; ++k) {
    const bool strain = k == STN;
    for (int layer = 1; layer <= nlay; ++layer) {
      if (waves.WaveAvailable[k][layer] != 1) continue;
      out.Line(run.AnalysisTitle);
      out.Line("Wave Data in Time History " + std::string(HistoryKind(k).caption) +
               "Layer No.=" + std::to_string(layer));
      out.Line(" STORE=" + std::to_string(steps) + "  DT=" + dt);
      std::string line;
      for (std::int32_t s = 1; s <= steps; ++s) {
        float v = waves.Value(k, layer, s);
        line += strain ? RightAlign(FormatMaskSingle(v, "0.0000E+00"), 12)
                       : RightAlign(FormatMaskSingle(v, "0.00"), 10);
        if (s % 8 == 0 || s == steps) {
          out.Line(line);
          line.clear();
        }
      }
    }
  }
  return out.Write(path, error);
}

bool ConvertTimeHistories(const AnalysisCase& run,
                          const std::string& workFolder,
                          const std::string& resultFolder,
                          WaveData& waves,
                          std::string& error) {
  const TimeHistoryRequests& req = run.timeRequests;
  if (req.TimeFileCount < 1) return true;
  for (auto& kind : waves.WaveAvailable) kind.fill(0);
  const int files = std::min<int>(req.TimeFileCount, kMaxRequestFiles);
  for (int f = 1; f <= files; ++f) {
    const std::string path = workFolder + req.TimeFileName[f];
    if (req.TimeEntryCount[f] == 0 && !std::filesystem::exists(path)) continue;
    if (!ConvertOneFile(path, waves, error)) return false;
  }
  return WriteMergedHistoryFile(resultFolder + req.TimeFileName[1], run, waves, error);
}

bool ReadAllLayerHistories(const std::string& path,
                           int layers,
                           WaveData& waves,
                           std::string& error) {
  HistoryReader in(path, error);
  if (!in.Open()) return false;
  BlockHeader h;
  bool done = false;
  while (in.Header(h, waves, done)) {
    if (!(h.kind ? in.Values(h, waves) : in.Skip(h, nullptr))) return false;
  }
  if (!done) return false;
  struct Needed {
    int kind;
    bool baseLayerToo;
    const char* name;
  };
  static constexpr Needed kNeeded[] = {{EFA, true, "加速度(E+F)"},
                                       {EFD, true, "相対変位(E+F)"},
                                       {STN, false, "せん断ひずみ"},
                                       {STR1, false, "せん断応力"}};
  for (const Needed& need : kNeeded) {
    const int last = need.baseLayerToo ? layers : layers - 1;
    for (int i = 1; i <= last && i <= kMaxLayers; ++i) {
      if (!waves.HasHistory(need.kind, i)) {
        error = "解析結果ファイル「" + FileNameOf(path) + "」に" + std::to_string(i) + "層目の" +
                need.name + "の時刻歴がありません";
        return false;
      }
    }
  }
  return true;
}

}  // namespace grova
