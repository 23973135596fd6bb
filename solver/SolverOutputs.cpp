/*
 * Turns a finished site response into the solver's result files: time histories, transfer
 * functions, response spectra, Fourier spectra and "result.max". The writers share one pattern:
 * get numbers from the response, mostly on the worker pool, lay them out as fixed-column text, and
 * pass that text to an atomic file whose commit alone makes the output visible. Peaks found while
 * histories are written go into a shared map of maxima, which the "result.max" writer tops up with
 * what is still lacking. The time-history files should therefore come first, or their histories
 * are computed twice. Failures are returned as false with a message for the user.
 */
#include "solver/SolverOutputs.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>

#include "case/TextFile.h"
#include "solver/core/FastNumberText.h"
#include "solver/core/RealFft.h"
#include "solver/core/ResponseSpectrum.h"
#include "solver/core/WorkerPool.h"

namespace grova::solver {
namespace {

constexpr std::string_view kEol = "\r\n";
// With the leading 0 Hz entry a spectrum file lists 201 frequencies.
constexpr int kSpectrumPoints = 200;        // log-spaced frequencies after 0 Hz
constexpr double kSpectrumLowestHz = 0.05;  // a period of 20 s
constexpr int kItemsPerLine = 5;
constexpr int kItemWidth = 15;
constexpr int kItemDecimals = 6;

// Messages name the file without its folder: "run/time.out" becomes "time.out", and a path without
// a slash is returned whole.
std::string BaseName(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The largest magnitude; a value that is not a number stays the peak, so that it cannot pass
// unseen into "result.max".
double PeakOf(const std::vector<double>& values) {
  return PeakMagnitude(values.data(), values.size());
}

// Free-format items of the transfer and spectrum files: five to a line, 15 columns each, no
// blank after the last item of a line (the application's reader takes the line end after an
// item as part of it).
void AppendItems(std::string& out, const std::vector<double>& values, double factor = 1.0) {
  // The second condition closes a short last line: 201 values give 40 full lines and one line with
  // a single item. An empty list writes nothing, not even a line end.
  for (std::size_t i = 0; i < values.size(); ++i) {
    AppendScientific(out, values[i] * factor, kItemDecimals, kItemWidth);
    if ((i + 1) % kItemsPerLine == 0 || i + 1 == values.size()) out += kEol;
  }
}

// Text already longer than the width is returned uncut, so a label that outgrows its field pushes
// the following columns to the right.
std::string Padded(std::string text, std::size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

// Both marks are five characters wide, so the columns after them do not depend on the sign. Zero
// counts as E+F.
const char* WaveMark(int signedLayer) {
  return signedLayer < 0 ? "( E )" : "(E+F)";
}

int ThreadCount() {
  return WorkerPool::Shared().size();
}

}  // namespace

// The handle is still set here only if Open succeeded and Commit was not reached, for example
// after an early return or an exception. The temporary file is then dropped and whatever stands
// under the final name is left as it was.
AtomicOutputFile::~AtomicOutputFile() {
  if (file_ != nullptr) {
    std::fclose(static_cast<std::FILE*>(file_));
    std::remove(temporary_.c_str());
  }
}

bool AtomicOutputFile::Open(const std::string& path, std::string& error) {
  path_ = path;
  // A name of its own, created exclusively: a file or a link that another run or anyone
  // placed beside the output is never written through.
  const int fd = CreateTemporaryBeside(path, temporary_);
  // Two failures meet in the test that follows: no descriptor at all, or a descriptor that could
  // not be wrapped in a stream. Only the second has a file to close and remove.
  if (fd >= 0) file_ = ::fdopen(fd, "wb");
  if (file_ == nullptr) {
    // Saved at once, because the close, the removal and the building of the message may each
    // change errno.
    const int why = errno;
    if (fd >= 0) {
      ::close(fd);
      std::remove(temporary_.c_str());
    }
    error = "出力ファイル「" + BaseName(path) + "」を作れません" + WriteFailureReason(why);
    return false;
  }
  failed_ = false;
  return true;
}

// Gives no result of its own: the first failure is remembered and later writes become no-ops, so
// callers may write any number of pieces and check only Commit.
void AtomicOutputFile::Write(std::string_view bytes) {
  if (file_ == nullptr || failed_ || bytes.empty()) return;
  if (std::fwrite(bytes.data(), 1, bytes.size(), static_cast<std::FILE*>(file_)) != bytes.size()) {
    failed_ = true;
    errno_ = errno;
  }
}

bool AtomicOutputFile::Commit(std::string& error) {
  auto* f = static_cast<std::FILE*>(file_);
  // Cleared before anything else, so that the destructor does not close the stream a second time
  // or remove the temporary name again.
  file_ = nullptr;
  // Keeps only the first failure. A later step often fails as a consequence of an earlier one, and
  // its errno would hide the real reason.
  auto note = [this](bool ok) {
    if (!ok && !failed_) {
      failed_ = true;
      errno_ = errno;
    }
  };
  if (f == nullptr) note(false);
  // Buffered bytes may reach the system only here, so a full disk can show first in the flush or
  // the close. The close runs even after a failed flush, since the stream must be released in any
  // case.
  if (f != nullptr) note(std::fflush(f) == 0);
  if (f != nullptr) note(std::fclose(f) == 0);
  // Renamed only when every byte was accepted. On POSIX the rename replaces an existing file in
  // one step, so a reader sees either the old content or the complete new one.
  if (!failed_) note(std::rename(temporary_.c_str(), path_.c_str()) == 0);
  if (failed_) {
    std::remove(temporary_.c_str());
    error = "出力ファイル「" + BaseName(path_) + "」を書き込めません" + WriteFailureReason(errno_);
    return false;
  }
  return true;
}

// Packs quantity, wave and layer into one integer: quantity 3, wave 1, layer 12 gives (3 * 2 + 1)
// * 1000 + 12 = 7012. Keys stay distinct while the wave is 0 or 1 and the layer lies in 0 to 999;
// a third wave value or a four-digit layer would make two requests share a peak.
int HistoryMaxima::Key(const HistoryRequest& r) {
  return (static_cast<int>(r.quantity) * 2 + static_cast<int>(r.wave)) * 1000 + r.layer;
}

// A second value for the same request replaces the first. The map has no lock, so calls belong on
// one thread, outside the parallel loops.
void HistoryMaxima::Put(const HistoryRequest& request, double value) {
  values_[Key(request)] = value;
}

// Leaves `value` untouched when the request is not stored; callers set their own default
// beforehand.
bool HistoryMaxima::Get(const HistoryRequest& request, double& value) const {
  const auto it = values_.find(Key(request));
  if (it == values_.end()) return false;
  value = it->second;
  return true;
}

// A title that cannot be converted becomes an empty line rather than an error, so the block keeps
// its line count.
std::string HistoryTitleBytes(const std::string& titleUtf8) {
  std::optional<std::string> bytes = Utf8ToCp932(titleUtf8);
  return bytes ? *bytes : std::string();
}

// Upper bound in bytes of one block: the title and its line end, 96 for the label line, ten per
// value and two per line of values. 20 steps give 200 + (20 / 8 + 1) * 2 = 206 for the values.
// With a multiple of eight the bound counts one line end too many, which is harmless. Any change
// to the block's layout must keep this bound at or above the real size, because the block is
// written without checks.
std::size_t HistoryBlockBound(std::size_t titleBytes, std::size_t steps) {
  return titleBytes + 2 + 96 + steps * 10 + (steps / 8 + 1) * 2;
}

// Writes into a raw buffer that must hold at least HistoryBlockBound bytes, and returns the number
// used; no terminating zero is added. With no values only the title and label lines are written.
std::size_t WriteHistoryBlock(char* out,
                              std::string_view titleBytes,
                              HistoryKind kind,
                              int layer,
                              const std::vector<double>& values,
                              double factor,
                              double dt) {
  // The fixed texts set the columns: the 17-character label and " Layer No." fill 27, so the layer
  // takes 28 to 35, and after the seven characters of " Steps=" the count takes 43 to 50.
  std::string head(titleBytes);
  head += kEol;
  head += HistoryLabel(kind);
  head += " Layer No.";
  AppendInteger(head, layer, 8);
  head += " Steps=";
  AppendInteger(head, static_cast<std::int64_t>(values.size()), 8);
  head += "  DT=";
  AppendScientific(head, dt, 4);
  head += kEol;
  std::memcpy(out, head.data(), head.size());
  char* p = out + head.size();
  // Eight values of ten columns a line: a sign place, then as many digits as fit.
  const std::size_t n = values.size();
  // A line ends after each eighth value and after the last one: 20 values give lines of 8, 8 and
  // 4. The second condition does not add an empty line when the count is a multiple of eight.
  for (std::size_t i = 0; i < n; ++i) {
    WriteHistoryField(values[i] * factor, p);
    p += 10;
    if (i % 8 == 7 || i + 1 == n) {
      *p++ = '\r';
      *p++ = '\n';
    }
  }
  return static_cast<std::size_t>(p - out);
}

void AppendHistoryBlock(std::string& out,
                        std::string_view titleBytes,
                        HistoryKind kind,
                        int layer,
                        const std::vector<double>& values,
                        double factor,
                        double dt) {
  // The string is grown to the bound, filled in place and cut back to the bytes really written, so
  // text already in `out` is kept.
  const std::size_t start = out.size();
  out.resize(start + HistoryBlockBound(titleBytes.size(), values.size()));
  const std::size_t written =
      WriteHistoryBlock(out.data() + start, titleBytes, kind, layer, values, factor, dt);
  out.resize(start + written);
}

// Works through the blocks in batches: the workers compute and format one batch while the writer
// thread stores the one before. Blocks reach the file in the order of `file.blocks`, and the
// unscaled peaks are left in `maxima`. A file with no blocks is still created, empty.
bool WriteTimeHistoryFile(const SiteResponse& response,
                          const SolverInput& input,
                          const TimeOutputFile& file,
                          const std::string& folder,
                          HistoryMaxima& maxima,
                          std::string& error) {
  AtomicOutputFile out;
  if (!out.Open(JoinPath(folder, file.name), error)) return false;
  const std::string title = HistoryTitleBytes(input.title);
  // Four histories per worker in each batch keeps the pool busy while limiting memory to two
  // batches of text. With 8 workers a batch is 32, so 70 blocks run as 32, 32 and 6.
  const std::size_t batch = static_cast<std::size_t>(4 * ThreadCount());
  // One size serves every block of the file, which relies on no history being longer than the
  // response's sample count.
  const std::size_t bound =
      HistoryBlockBound(title.size(), static_cast<std::size_t>(response.sampleCount()));
  // Two sets of block texts: one batch is written to the file by a writer thread while the
  // workers compute and format the next.
  struct Texts {
    std::vector<std::unique_ptr<char[]>> text;
    std::vector<std::size_t> length;
    std::size_t count = 0;
  };
  Texts sets[2];
  for (Texts& t : sets) {
    t.text.resize(batch);
    t.length.resize(batch);
  }
  std::vector<std::vector<double>> histories;
  std::vector<double> peaks(batch);
  std::vector<HistoryRequest> requests;
  // Declared after `out` and `sets` and before the joining guard. Destruction runs in reverse, so
  // the guard joins first while the file and the texts still exist; destroying a thread that is
  // still joinable would end the program.
  std::thread writer;
  // A failure while the writer runs (low memory in a worker) waits for it before the texts go.
  struct JoinAtExit {
    std::thread& thread;
    ~JoinAtExit() {
      if (thread.joinable()) thread.join();
    }
  } joinAtExit{writer};
  int current = 0;
  for (std::size_t first = 0; first < file.blocks.size(); first += batch) {
    const std::size_t count = std::min(batch, file.blocks.size() - first);
    requests.clear();
    for (std::size_t j = 0; j < count; ++j) {
      const HistoryBlock& b = file.blocks[first + j];
      requests.push_back(HistoryRequestOf(b.kind, b.layer));
    }
    // This set is free: its last writer was joined before the writer of the other set was started.
    Texts& texts = sets[current];
    texts.count = count;
    // Each history is formatted by the worker that computed it, while it is still in cache.
    response.Histories(requests, histories, [&](int j) {
      const HistoryBlock& b = file.blocks[first + static_cast<std::size_t>(j)];
      // Allocated on the first use of the slot and reused by later batches. Each task touches only
      // the entries of its own index, so the workers need no lock.
      if (!texts.text[j]) texts.text[j].reset(new char[bound]);
      texts.length[j] = WriteHistoryBlock(texts.text[j].get(),
                                          title,
                                          b.kind,
                                          b.layer,
                                          histories[j],
                                          HistoryFactor(b.kind),
                                          input.options.dt);
      // The peak is taken from the raw history, without HistoryFactor, because "result.max"
      // applies its own units.
      peaks[j] = PeakOf(histories[j]);
    });
    // Stored only after the parallel call has returned, since the map may not be changed by
    // several workers at once.
    for (std::size_t j = 0; j < count; ++j) maxima.Put(requests[j], peaks[j]);
    // Waiting for the previous writer keeps the batches in order in the file and releases the set
    // that the next round will fill.
    if (writer.joinable()) writer.join();
    // `texts` refers to an element of `sets`, not to a loop-local object, so the reference stays
    // valid after this round ends.
    writer = std::thread([&out, &texts] {
      for (std::size_t j = 0; j < texts.count; ++j) {
        out.Write(std::string_view(texts.text[j].get(), texts.length[j]));
      }
    });
    current = 1 - current;
  }
  // The last batch must be written before Commit, which uses the stream and the failure flag
  // without a lock.
  if (writer.joinable()) writer.join();
  return out.Commit(error);
}

// Collects what "result.max" needs, drops what is already stored and computes the rest. A repeated
// call with the same maxima finds everything present and computes no history again.
std::vector<LayerPeaks> CompleteMaxima(const SiteResponse& response,
                                       const SolverInput& input,
                                       HistoryMaxima& maxima) {
  const SolverOptions& o = input.options;
  const int nlay = static_cast<int>(o.layers.size());
  const Wave composite = Wave::kComposite;
  const Quantity velocity =
      input.relativeVelocity ? Quantity::kRelativeVelocity : Quantity::kVelocity;
  // Damped stress is wanted only when stress is not derived from strain, and not for the last
  // layer, which has no row in the strain and stress block.
  std::vector<HistoryRequest> wanted;
  for (int i = 1; i <= nlay; ++i) {
    wanted.push_back({Quantity::kAcceleration, composite, i});
    wanted.push_back({Quantity::kRelativeDisplacement, composite, i});
    wanted.push_back({velocity, composite, i});
    if (!input.stressFromStrain && i < nlay)
      wanted.push_back({Quantity::kDampedStress, composite, i});
  }
  std::vector<HistoryRequest> missing;
  for (const HistoryRequest& r : wanted) {
    double v = 0;
    if (!maxima.Get(r, v)) missing.push_back(r);
  }
  const std::size_t batch = static_cast<std::size_t>(4 * ThreadCount());
  // Batches bound the number of full histories held in memory at once; only their peaks outlive a
  // round.
  for (std::size_t first = 0; first < missing.size(); first += batch) {
    const std::vector<HistoryRequest> part(
        missing.begin() + static_cast<std::ptrdiff_t>(first),
        missing.begin() + static_cast<std::ptrdiff_t>(std::min(missing.size(), first + batch)));
    const auto histories = response.Histories(part);
    for (std::size_t j = 0; j < part.size(); ++j) maxima.Put(part[j], PeakOf(histories[j]));
  }
  std::vector<LayerPeaks> peaks(static_cast<std::size_t>(nlay));
  for (int i = 1; i <= nlay; ++i) {
    LayerPeaks& p = peaks[static_cast<std::size_t>(i - 1)];
    // The results of these lookups can be ignored: each request was either found above or has just
    // been computed.
    maxima.Get({Quantity::kAcceleration, composite, i}, p.acceleration);
    maxima.Get({velocity, composite, i}, p.velocity);
    maxima.Get({Quantity::kRelativeDisplacement, composite, i}, p.displacement);
  }
  return peaks;
}

bool WriteMaxResultFile(const SiteResponse& response,
                        const SolverInput& input,
                        const std::string& folder,
                        HistoryMaxima& maxima,
                        std::string& error) {
  const SolverOptions& o = input.options;
  const int nlay = static_cast<int>(o.layers.size());
  const std::vector<LayerResult>& results = response.layerResults();
  const Wave composite = Wave::kComposite;
  const Quantity velocity =
      input.relativeVelocity ? Quantity::kRelativeVelocity : Quantity::kVelocity;
  // Called for its effect on `maxima`; the returned peaks are not needed here. Without it the
  // lookups below would give 0 for motions that no history file asked for.
  CompleteMaxima(response, input, maxima);
  auto peak = [&](Quantity q, int layer) {
    double v = 0;
    maxima.Get({q, composite, layer}, v);
    return v;
  };

  std::string text;
  AppendInteger(text, nlay, 5);
  text += kEol;
  // Block 1: layer, thickness (m), unit weight (tf/m3), G0 (tf/m2), initial Vs (m/s).
  for (int i = 1; i <= nlay; ++i) {
    const SoilLayer& layer = o.layers[i - 1];
    AppendInteger(text, i, 5);
    // The last layer's thickness is written as 0, whatever the options hold, so that each row
    // keeps its five fields.
    AppendScientific(text, i < nlay ? layer.thickness : 0.0, kItemDecimals, kItemWidth);
    AppendScientific(text, layer.unitWeight, kItemDecimals, kItemWidth);
    AppendScientific(text, layer.g0, kItemDecimals, kItemWidth);
    AppendScientific(text, input.initialVs[i - 1], kItemDecimals, kItemWidth);
    text += kEol;
  }
  // Block 2: damping (%), G (tf/m2), max strain (%), max stress (tf/m2), G/G0, effective strain
  // (%), six fields of 15 columns.
  for (int i = 1; i < nlay; ++i) {
    const LayerResult& r = results[i - 1];
    // Strain is a plain ratio here, so a maximum of 0.001 with G = 5000 tf/m2 gives 5 tf/m2, while
    // the strain column shows 0.1 %. The other choice takes the peak of the damped stress history.
    const double stress =
        input.stressFromStrain ? r.maxStrain * r.g : peak(Quantity::kDampedStress, i);
    AppendScientific(text, r.damping * 100, kItemDecimals, kItemWidth);
    AppendScientific(text, r.g, kItemDecimals, kItemWidth);
    AppendScientific(text, r.maxStrain * 100, kItemDecimals, kItemWidth);
    AppendScientific(text, stress, kItemDecimals, kItemWidth);
    AppendScientific(text, r.gRatio, kItemDecimals, kItemWidth);
    AppendScientific(text, r.effectiveStrain * 100, kItemDecimals, kItemWidth);
    text += kEol;
  }
  // Block 3: max acceleration (m/s2), max relative displacement (m), max velocity (m/s).
  for (int i = 1; i <= nlay; ++i) {
    AppendScientific(text, peak(Quantity::kAcceleration, i), kItemDecimals, kItemWidth);
    AppendScientific(text, peak(Quantity::kRelativeDisplacement, i), kItemDecimals, kItemWidth);
    AppendScientific(text, peak(velocity, i), kItemDecimals, kItemWidth);
    text += kEol;
  }
  AtomicOutputFile out;
  if (!out.Open(JoinPath(folder, "result.max"), error)) return false;
  out.Write(text);
  return out.Commit(error);
}

std::vector<double> TransferFrequencies(const SiteResponse& response) {
  const int active = response.activeFrequencyCount();
  const double df = response.frequencyStep();
  const int count = std::min(active, kMaxListedFrequencies);
  // The coarser step spans the same range: 60001 grid points 0.001 Hz apart reach 60 Hz, and 30000
  // listed points are then 60 / 29999 Hz apart. The division is reached only when count equals the
  // limit, so count - 1 is not zero.
  const double step = active <= kMaxListedFrequencies ? df : (active - 1) * df / (count - 1);
  std::vector<double> f(static_cast<std::size_t>(count));
  for (int k = 0; k < count; ++k) f[static_cast<std::size_t>(k)] = k * step;
  return f;
}

std::vector<double> SpectrumFrequencies(double cutoffHz) {
  std::vector<double> f{0.0};
  // Keeps at least two decades below the cut-off: 20 Hz starts at 0.05 Hz, but 2 Hz starts at 0.02
  // Hz. The cut-off must be positive for the logarithm.
  const double low = std::min(kSpectrumLowestHz, cutoffHz / 100);
  const double ratio = std::log(cutoffHz / low);
  for (int i = 0; i < kSpectrumPoints; ++i) {
    // Equal ratios between neighbours, with both ends included: i = 0 gives `low` and i = 199
    // gives the cut-off. From 0.05 to 20 Hz each step multiplies by about 1.03.
    f.push_back(low * std::exp(ratio * i / (kSpectrumPoints - 1)));
  }
  return f;
}

bool WriteTransferFile(const SiteResponse& response,
                       const SolverInput& input,
                       const TransferOutputFile& file,
                       const std::string& folder,
                       std::string& error) {
  const std::vector<double> f = TransferFrequencies(response);
  std::string text = "TRANSFER FUNCTIONS |TARGET / REFERENCE|";
  text += kEol;
  // The label is filled to 55 columns and the count takes 25, so the line is 80 columns wide.
  text += Padded("NUMBER OF FREQUENCIES (HZ, FROM 0 TO THE CUT-OFF)", 55);
  AppendInteger(text, static_cast<std::int64_t>(f.size()), 25);
  text += kEol;
  AppendItems(text, f);
  std::vector<std::pair<int, int>> pairs;
  for (const TransferPair& pair : file.pairs) pairs.emplace_back(pair.target, pair.reference);
  // The grid is even and starts at 0, so its second entry is the step. Passing it on keeps the
  // amplitudes on the listed frequencies; a single frequency needs no step.
  const double step = f.size() > 1 ? f[1] : 0.0;
  const std::vector<std::vector<double>> amplitudes =
      response.TransferAmplitudes(pairs, step, static_cast<int>(f.size()));
  // The pairs' blocks are formatted side by side (up to 30 000 numbers each), then joined.
  std::vector<std::string> blocks(file.pairs.size());
  WorkerPool::Shared().For(static_cast<int>(file.pairs.size()), [&](int index, int) {
    const std::size_t p = static_cast<std::size_t>(index);
    const TransferPair& pair = file.pairs[p];
    std::string& block = blocks[p];
    // Room for 15 columns per number, plus one for its share of the line ends (two characters per
    // five items), plus the two head lines.
    block.reserve(amplitudes[p].size() * (kItemWidth + 1) + 128);
    block += "PAIR";
    AppendInteger(block, static_cast<std::int64_t>(p + 1), 4);
    block += "  TARGET";
    AppendInteger(block, std::abs(pair.target), 4);
    block += WaveMark(pair.target);
    block += "  REFERENCE";
    AppendInteger(block, std::abs(pair.reference), 4);
    block += WaveMark(pair.reference);
    block += "  AMP";
    block += kEol;
    block += "  AMPLITUDE AT EACH FREQUENCY";
    block += kEol;
    AppendItems(block, amplitudes[p]);
  });
  (void)input;
  // The blocks go to the file one after another, not joined into one text first.
  AtomicOutputFile out;
  if (!out.Open(JoinPath(folder, file.name), error)) return false;
  out.Write(text);
  for (const std::string& block : blocks) out.Write(block);
  return out.Commit(error);
}

bool WriteSpectrumFile(const SiteResponse& response,
                       const SolverInput& input,
                       const SpectrumOutputFile& file,
                       const std::string& folder,
                       std::string& error) {
  const std::vector<double> f = SpectrumFrequencies(input.options.cutoffHz);
  std::string text = "RESPONSE SPECTRA (ACC. M/S2, VEL. M/S, DIS. M)";
  text += kEol;
  text += Padded("NUMBER OF FREQUENCIES (HZ, 0 THEN LOG-SPACED TO THE CUT-OFF)", 66);
  AppendInteger(text, static_cast<std::int64_t>(f.size()), 15);
  text += kEol;
  AppendItems(text, f);
  // Indexed directly by the entry's type, so that must be 1 to 3; the empty first text only fills
  // index 0.
  static const char* const kKinds[] = {"", "ABS.ACC.", "REL.VEL.", "REL.DIS."};
  // Every excitation at once, then every (spectrum, damping) pair as one task: a spectrum of
  // one damping alone has too few frequencies to keep every processor busy.
  std::vector<HistoryRequest> requests;
  std::vector<std::pair<std::size_t, std::size_t>> tasks;
  for (std::size_t k = 0; k < file.spectra.size(); ++k) {
    const SpectrumEntry& s = file.spectra[k];
    // The sign of the layer selects the wave and its magnitude the layer: -3 asks for the incident
    // wave of layer 3, and 3 for the composite one.
    requests.push_back({Quantity::kAcceleration,
                        s.layer < 0 ? Wave::kIncident : Wave::kComposite,
                        std::abs(s.layer)});
    // Three spectra with four dampings each give 12 tasks. An entry without dampings adds none,
    // but its heading and end line are still written.
    for (std::size_t d = 0; d < s.dampingPercent.size(); ++d) tasks.emplace_back(k, d);
  }
  // The excitations, band-limited as they are computed, resampled to the finer steps of the
  // recurrence (theory.md, section 8).
  const int active = response.activeFrequencyCount();
  ResamplingPlans plans(response.fftLength());
  std::vector<std::unique_ptr<ResampledExcitation>> excitations(requests.size());
  WorkerPool::Shared().For(static_cast<int>(requests.size()), [&](int k, int) {
    // Each task has its own bins, sized to the active frequencies only.
    std::vector<std::complex<double>> bins(static_cast<std::size_t>(active));
    response.Spectrum(requests[static_cast<std::size_t>(k)], bins.data());
    excitations[static_cast<std::size_t>(k)] = std::make_unique<ResampledExcitation>(
        plans, bins.data(), active, response.sampleCount(), input.options.dt, f);
  });
  std::vector<std::vector<std::vector<double>>> values(file.spectra.size());
  for (std::size_t k = 0; k < file.spectra.size(); ++k) {
    // All slots exist before the parallel loop, so each task assigns just its own element and no
    // vector is resized while others use it.
    values[k].resize(file.spectra[k].dampingPercent.size());
  }
  WorkerPool::Shared().For(static_cast<int>(tasks.size()), [&](int t, int) {
    const auto [k, d] = tasks[static_cast<std::size_t>(t)];
    const SpectrumEntry& s = file.spectra[k];
    values[k][d] =
        excitations[k]->Spectrum(f, s.dampingPercent[d] / 100, static_cast<SpectrumKind>(s.type));
  });
  // The text is put together on one thread after all tasks are done, so its order follows the
  // request and not the order in which the workers finished.
  for (std::size_t k = 0; k < file.spectra.size(); ++k) {
    const SpectrumEntry& s = file.spectra[k];
    text += "SPECTRUM";
    AppendInteger(text, static_cast<std::int64_t>(k + 1), 4);
    text += "  LAYER";
    AppendInteger(text, std::abs(s.layer), 4);
    text += WaveMark(s.layer);
    text += "  TYPE";
    AppendInteger(text, s.type, 2);
    text += " ";
    text += kKinds[s.type];
    text += "  RSP";
    text += kEol;
    for (std::size_t d = 0; d < s.dampingPercent.size(); ++d) {
      text += "  DAMPING";
      AppendFixed(text, s.dampingPercent[d], 2, 7);
      text += " %";
      text += kEol;
      AppendItems(text, values[k][d]);
    }
    text += "END OF SPECTRUM";
    AppendInteger(text, static_cast<std::int64_t>(k + 1), 4);
    text += "  RSP";
    text += kEol;
  }
  AtomicOutputFile out;
  if (!out.Open(JoinPath(folder, file.name), error)) return false;
  out.Write(text);
  return out.Commit(error);
}

bool WriteFourierFile(const SiteResponse& response,
                      const SolverInput& input,
                      const FourierOutputFile& file,
                      const std::string& folder,
                      std::string& error) {
  constexpr int kColumn = 20;
  const int count = response.activeFrequencyCount();
  std::string text = HistoryTitleBytes(input.title);
  text += kEol;
  text += "FOURIER AMPLITUDE SPECTRA  NBAND=";
  AppendInteger(text, file.band, 5);
  text += "  NUMBER OF FREQUENCIES=";
  AppendInteger(text, count, 8);
  text += "  COLUMNS=";
  AppendInteger(text, static_cast<std::int64_t>(file.blocks.size()), 5);
  text += kEol;
  // Column heads: the history label of the block and its layer, 20 columns each.
  text += Padded("      FREQUENCY(HZ)", kColumn);
  for (const HistoryBlock& b : file.blocks) {
    text += HistoryLabel(b.kind);
    AppendInteger(text, b.layer, kColumn - 17);
  }
  text += kEol;
  std::vector<std::vector<double>> columns(file.blocks.size());
  WorkerPool::Shared().For(static_cast<int>(file.blocks.size()), [&](int j, int) {
    const HistoryBlock& b = file.blocks[static_cast<std::size_t>(j)];
    std::vector<double> amplitude = response.FourierAmplitudes(HistoryRequestOf(b.kind, b.layer));
    // Scaled before smoothing, so the column holds the units of the matching time history, such as
    // percent for strain.
    for (double& v : amplitude) v *= HistoryFactor(b.kind);
    // Integer division turns the band into the number handed to the smoothing: 5 gives 2, and so
    // does 4, while 0 and 1 give 0.
    columns[static_cast<std::size_t>(j)] = SmoothAmplitudes(amplitude, file.band / 2);
  });
  // One row per frequency across all blocks, so every column must hold at least `count`
  // amplitudes.
  for (int k = 0; k < count; ++k) {
    AppendScientific(text, k * response.frequencyStep(), kItemDecimals, kColumn);
    for (const std::vector<double>& c : columns) {
      AppendScientific(text, c[static_cast<std::size_t>(k)], kItemDecimals, kColumn);
    }
    text += kEol;
  }
  AtomicOutputFile out;
  if (!out.Open(JoinPath(folder, file.name), error)) return false;
  out.Write(text);
  return out.Commit(error);
}

std::string JoinPath(const std::string& folder, std::string_view name) {
  // The program works in its current folder: messages then name the plain file.
  if (folder.empty() || folder == ".") return std::string(name);
  std::string path = folder;
  // Adds a slash only where it is lacking, so "run" and "run/" both give "run/time.out". The early
  // return above ensures that the path is not empty here.
  if (path.back() != '/') path += '/';
  path += name;
  return path;
}

}  // namespace grova::solver
