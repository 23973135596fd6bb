#include "run/TimeHistoryFiles.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "case/NumberText.h"
#include "run/ParallelFor.h"
#include "run/SolverOutputError.h"
#include "run/SolverText.h"

namespace grova {
namespace {

constexpr float kStressFactor = 9.80665f;  // tf/m2 to kN/m2, held in single precision
constexpr std::size_t kTitleCharacters = 77;

const WaveKindTable<HistoryKindInfo> kKinds(std::array<HistoryKindInfo, kWaveKindCount + 1>{{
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
}});

struct BlockHeader {
  std::string_view title;  // as read (CP932)
  std::string_view label;  // as read
  std::optional<WaveKind> kind;
  int layer = 0;
  std::int32_t steps = 0;
  int firstValueLine = 0;  // 0-based line index of the first value line
};

// A time-history file read whole, its lines indexed. The blocks are found one after the other
// by their headers (cheap); their value lines, most of the work, are then read in parallel.
class HistoryFile {
 public:
  HistoryFile(const std::string& path, std::string& error) : path_(path), error_(error) {}

  ~HistoryFile() {
    if (mapped_ != nullptr) ::munmap(mapped_, size_);
  }
  HistoryFile(const HistoryFile&) = delete;
  HistoryFile& operator=(const HistoryFile&) = delete;

  // Maps the file (the page cache's own pages: nothing is copied) and indexes its lines.
  bool Open() {
    const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info {};
    if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
      if (fd >= 0) ::close(fd);
      error_ = MissingOutputMessage(path_);
      return false;
    }
    size_ = static_cast<std::size_t>(info.st_size);
    if (size_ > 0) {
      void* map = ::mmap(nullptr, size_, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
      if (map == MAP_FAILED) {
        ::close(fd);
        error_ = MissingOutputMessage(path_);
        return false;
      }
      mapped_ = map;
    }
    ::close(fd);
    bytes_ = std::string_view(static_cast<const char*>(mapped_), mapped_ != nullptr ? size_ : 0);
    lineStarts_.reserve(bytes_.size() / 80 + 2);
    std::size_t pos = 0;
    while (pos < bytes_.size()) {
      lineStarts_.push_back(pos);
      const void* lf = std::memchr(bytes_.data() + pos, '\n', bytes_.size() - pos);
      pos = lf == nullptr ? bytes_.size() : static_cast<const char*>(lf) - bytes_.data() + 1;
    }
    lineStarts_.push_back(bytes_.size());
    return true;
  }

  int LineCount() const { return static_cast<int>(lineStarts_.size()) - 1; }

  // Line `index` (0-based) without its line end (LF or CR LF).
  std::string_view Line(int index) const {
    const std::size_t begin = lineStarts_[static_cast<std::size_t>(index)];
    std::size_t end = lineStarts_[static_cast<std::size_t>(index) + 1];
    if (end > begin && bytes_[end - 1] == '\n') --end;
    if (end > begin && bytes_[end - 1] == '\r') --end;
    return bytes_.substr(begin, end - begin);
  }

  // Reads the two header lines at `line` and sets WaveTitleLine and WaveStepCount. Returns
  // false at the end of the file (`done`) or on a failure (`error` set); `line` then points
  // past the block's value lines (which may lie beyond the end of the file).
  bool Header(int& line, BlockHeader& h, WaveData& waves, bool& done) {
    done = false;
    if (line >= LineCount()) {
      done = true;
      return false;
    }
    h.title = Line(line);
    if (line + 1 >= LineCount()) {
      if (TrimBlanks(h.title).empty()) {  // blank lines after the last block
        done = true;
        return false;
      }
      error_ = TruncatedOutputMessage(path_);
      return false;
    }
    h.label = Line(line + 1);
    const int labelLineNumber = line + 2;
    waves.WaveTitleLine =
        std::string(TrimBlanks(FirstCharacters(SolverTextToUtf8(h.title), kTitleCharacters)));
    std::optional<std::int32_t> steps = ToInt32(RoundHalfEven(FieldNumber(h.label, 43, 50)));
    if (!steps || *steps < 0 || *steps > kMaxWavePoints) {
      error_ = UnreadableOutputMessage(
          path_,
          labelLineNumber,
          "ステップ数が0～" + std::to_string(kMaxWavePoints) + "ではありません");
      return false;
    }
    h.steps = *steps;
    waves.WaveStepCount = h.steps;
    h.kind = KindOfLabel(h.label);
    h.layer = 0;
    if (h.kind) {
      std::optional<std::int16_t> layer = ToInt16(RoundHalfEven(FieldNumber(h.label, 28, 35)));
      if (!layer || *layer < 1 || *layer > kMaxLayers) {
        error_ = UnreadableOutputMessage(path_, labelLineNumber, "層番号が1～100ではありません");
        return false;
      }
      h.layer = *layer;
    }
    h.firstValueLine = line + 2;
    line = h.firstValueLine + ValueLines(h);
    return true;
  }

  static int ValueLines(const BlockHeader& h) { return static_cast<int>((h.steps + 7) / 8); }

  // Whether every value line of the block stands in the file.
  bool Complete(const BlockHeader& h) const {
    return h.firstValueLine + ValueLines(h) <= LineCount();
  }

  const std::string& path() const { return path_; }

 private:
  const std::string& path_;
  std::string& error_;
  void* mapped_ = nullptr;
  std::size_t size_ = 0;
  std::string_view bytes_;
  std::vector<std::size_t> lineStarts_;
};

// The values of one block of a known kind, read apart from WaveData so that blocks can be read
// at the same time.
struct BlockValues {
  std::vector<float> values;  // index 0 unused
  float largest = 0;
  std::int32_t largestStep = 1;
  std::string error;  // a value that cannot be held, or the block ends with the file
};

BlockValues ReadBlockValues(const HistoryFile& file, const BlockHeader& h) {
  BlockValues out;
  const double factor = HistoryKind(*h.kind).factor;
  out.values.assign(static_cast<std::size_t>(h.steps) + 1, 0.0f);
  std::int32_t s = 0;
  for (int line = h.firstValueLine; s < h.steps; ++line) {
    if (line >= file.LineCount()) {
      out.error = TruncatedOutputMessage(file.path());
      return out;
    }
    const std::string_view text = file.Line(line);
    for (int field = 1; field <= 8 && s < h.steps; ++field) {
      ++s;
      const std::optional<double> number = ValueField(text, 10 * field - 9, 10 * field);
      if (!number) {
        out.error = UnreadableOutputMessage(
            file.path(),
            line + 1,
            "「" + std::string(TrimBlanks(Columns(text, 10 * field - 9, 10 * field))) +
                "」は数値ではありません");
        return out;
      }
      float v = static_cast<float>(*number * factor);
      if (!std::isfinite(v)) {
        out.error = UnreadableOutputMessage(file.path(), line + 1, "数値が大きすぎます");
        return out;
      }
      out.values[static_cast<std::size_t>(s)] = v;
      if (std::fabs(v) > out.largest) {
        out.largest = std::fabs(v);
        out.largestStep = s;
      }
    }
  }
  return out;
}

// Puts a block's values into `waves` (its history replaced).
void StoreBlock(const BlockHeader& h, BlockValues& block, WaveData& waves) {
  std::vector<float>& values = waves.AllocateHistory(*h.kind, h.layer, h.steps);
  values.swap(block.values);
  waves.WaveMax[*h.kind][h.layer] = block.largest;
  waves.WaveMaxStep[*h.kind][h.layer] = block.largestStep;
}

// Every block header of the file, in order. False on a failure of a header (`error` set); the
// headers before it are in `blocks`.
bool ReadHeaders(HistoryFile& file, WaveData& waves, std::vector<BlockHeader>& blocks) {
  int line = 0;
  BlockHeader h;
  bool done = false;
  while (file.Header(line, h, waves, done)) blocks.push_back(h);
  return done;
}

// Reads the values of the known blocks in parallel; `error` is the first failure in the
// file's order.
bool ReadValues(const HistoryFile& file,
                const std::vector<BlockHeader>& blocks,
                std::vector<BlockValues>& values,
                std::string& error) {
  values.resize(blocks.size());
  ParallelFor(static_cast<int>(blocks.size()), [&](int b) {
    const BlockHeader& h = blocks[static_cast<std::size_t>(b)];
    if (h.kind) {
      values[static_cast<std::size_t>(b)] = ReadBlockValues(file, h);
    } else if (!file.Complete(h)) {
      values[static_cast<std::size_t>(b)].error = TruncatedOutputMessage(file.path());
    }
  });
  for (const BlockValues& block : values) {
    if (!block.error.empty()) {
      error = block.error;
      return false;
    }
  }
  return true;
}

// Opens the file and reads every block: the headers in order, then the values of the known
// kinds in parallel. The failure told is the first in the file's order.
bool ReadBlocks(HistoryFile& in,
                WaveData& waves,
                std::vector<BlockHeader>& blocks,
                std::vector<BlockValues>& values,
                std::string& error) {
  if (!in.Open()) return false;
  const bool allHeaders = ReadHeaders(in, waves, blocks);
  // A failure in the values of an earlier block comes first in the file.
  const std::string headerError = allHeaders ? std::string() : error;
  if (!ReadValues(in, blocks, values, error)) return false;
  if (!allHeaders) error = headerError;
  return allHeaders;
}

// A value line of the rewritten file: one blank, then each value with a sign place and a
// blank after it; the last value has its sign place only when it is above 0 and no blank.
void AppendRewrittenValueLine(std::string& line, const float* values, int count) {
  static const NumberMask kMask("0.000E+0");
  line += ' ';
  for (int j = 0; j < count; ++j) {
    float v = values[j];
    bool last = j == count - 1;
    if (last ? v > 0 : v >= 0) line += ' ';
    kMask.AppendSingle(line, v);
    if (!last) line += ' ';
  }
}

// Rewrites one requested file in place, reading its histories into `waves`.
bool ConvertOneFile(const std::string& path, WaveData& waves, std::string& error) {
  HistoryFile in(path, error);
  std::vector<BlockHeader> blocks;
  std::vector<BlockValues> values;
  if (!ReadBlocks(in, waves, blocks, values, error)) return false;
  // Each block's rewritten text, made in parallel and joined in the file's order.
  std::vector<ResultFileBuilder> texts(blocks.size());
  ParallelFor(static_cast<int>(blocks.size()), [&](int b) {
    const BlockHeader& h = blocks[static_cast<std::size_t>(b)];
    ResultFileBuilder& out = texts[static_cast<std::size_t>(b)];
    out.RawLine(h.title);
    out.RawLine(h.label);
    if (!h.kind) {
      for (int n = 0; n < HistoryFile::ValueLines(h); ++n)
        out.RawLine(in.Line(h.firstValueLine + n));
      return;
    }
    const std::vector<float>& v = values[static_cast<std::size_t>(b)].values;
    std::string line;
    for (std::int32_t s = 1; s <= h.steps; s += 8) {
      int count = static_cast<int>(std::min<std::int32_t>(8, h.steps - s + 1));
      line.clear();
      AppendRewrittenValueLine(line, v.data() + s, count);
      out.RawLine(line);
    }
  });
  for (std::size_t b = 0; b < blocks.size(); ++b) {
    const BlockHeader& h = blocks[b];
    if (!h.kind) continue;
    if (HistoryKind(*h.kind).requestable) waves.WaveAvailable[*h.kind][h.layer] = 1;
    StoreBlock(h, values[b], waves);
  }
  ResultFileBuilder out;
  for (ResultFileBuilder& text : texts) out.Append(std::move(text));
  return out.Write(path, error);
}

}  // namespace

const HistoryKindInfo& HistoryKind(WaveKind kind) {
  return kKinds[kind];
}

std::optional<WaveKind> KindOfLabel(std::string_view labelLine) {
  std::string_view label = labelLine.substr(0, 17);
  for (const WaveKind k : kAllWaveKinds) {
    if (label == kKinds[k].label) return k;
  }
  return std::nullopt;
}

bool WriteMergedHistoryFile(const std::string& path,
                            const AnalysisCase& run,
                            const WaveData& waves,
                            std::string& error) {
  const int nlay = std::min<int>(run.profile.NLAY, kMaxLayers);
  const std::int32_t steps = waves.WaveStepCount;
  const std::string dt = FormatMaskSingle(run.motion.DT, "0.000E+0");
  struct Block {
    WaveKind kind;
    int layer;
  };
  std::vector<Block> blocks;
  for (const WaveKind k : kAllWaveKinds) {
    for (int layer = 1; layer <= nlay; ++layer) {
      if (waves.WaveAvailable[k][layer] == 1) blocks.push_back({k, layer});
    }
  }
  // Each history's text, made in parallel and joined in order.
  std::vector<ResultFileBuilder> texts(blocks.size());
  ParallelFor(static_cast<int>(blocks.size()), [&](int b) {
    const WaveKind k = blocks[static_cast<std::size_t>(b)].kind;
    const int layer = blocks[static_cast<std::size_t>(b)].layer;
    ResultFileBuilder& out = texts[static_cast<std::size_t>(b)];
    out.Line(run.AnalysisTitle);
    out.Line("Wave Data in Time History " + std::string(HistoryKind(k).caption) +
             "Layer No.=" + std::to_string(layer));
    out.Line(" STORE=" + std::to_string(steps) + "  DT=" + dt);
    static const NumberMask kStrain("0.0000E+00");
    static const NumberMask kOther("0.00");
    const bool strain = k == WaveKind::STN;
    const NumberMask& mask = strain ? kStrain : kOther;
    const int width = strain ? 12 : 10;
    std::string line;
    for (std::int32_t s = 1; s <= steps; ++s) {
      mask.AppendSingle(line, waves.Value(k, layer, s), width);
      if (s % 8 == 0 || s == steps) {
        out.RawLine(line);
        line.clear();
      }
    }
  });
  ResultFileBuilder out;
  for (ResultFileBuilder& text : texts) out.Append(std::move(text));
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
  HistoryFile in(path, error);
  std::vector<BlockHeader> blocks;
  std::vector<BlockValues> values;
  if (!ReadBlocks(in, waves, blocks, values, error)) return false;
  for (std::size_t b = 0; b < blocks.size(); ++b) {
    if (blocks[b].kind) StoreBlock(blocks[b], values[b], waves);
  }
  struct Needed {
    WaveKind kind;
    bool baseLayerToo;
    const char* name;
  };
  static constexpr Needed kNeeded[] = {{WaveKind::EFA, true, "加速度(E+F)"},
                                       {WaveKind::EFD, true, "相対変位(E+F)"},
                                       {WaveKind::STN, false, "せん断ひずみ"},
                                       {WaveKind::STR1, false, "せん断応力"}};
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
