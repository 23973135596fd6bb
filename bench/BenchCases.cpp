/*
 * Builds the benchmark cases with their files, supplies plain file I/O to compare against, and
 * judges a run's surface peak. Profile makes the soil column, which TypicalCase and LargestCase
 * extend with motion data and output requests before putting inp.wav into the given folder, so
 * that folder must exist first. SolverFolder joins a new folder, one of these two builders and the
 * deck writer. The folders share one parent per process, which is removed at normal program exit.
 */
#include "bench/BenchCases.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>
#include <vector>

#include "case/NumberText.h"
#include "case/SolverDeck.h"
#include "case/TextFile.h"
#include "run/MaxResultsFile.h"

namespace grova::bench {
namespace {

namespace fs = std::filesystem;

// A soft-to-stiff profile of `layers` layers over a base, alternating the standard clay and
// sand curves; thin layers so that 100 layers stay a realistic 100 m.
std::unique_ptr<AnalysisCase> Profile(int layers, const std::string& waveFolder) {
  auto c = std::make_unique<AnalysisCase>();
  // The defaults go in first, so that the assignments below have the last word.
  SetStartupDefaults(*c);
  ResetCaseDefaults(*c);
  c->AnalysisTitle = "benchmark";
  c->control.ITER0 = 20;
  c->control.ERR0 = 1e-6f;  // never met: all 20 iterations run
  c->materials.NMAT = 3;
  c->materials.MTYP[1] = MatStdClay;
  c->materials.MTYP[2] = MatStdSand;
  c->materials.MTYP[3] = MatElastic;
  c->materials.DMP[3] = 2;
  c->profile.NLAY = static_cast<std::int16_t>(layers);
  // The last layer is the base and has no thickness, so the depth is shared by layers - 1: 20
  // layers give 19 of 40 / 19 = 2.11 m, 100 layers give 99 of about 1.01 m.
  const double depth = layers >= 50 ? 100.0 : 40.0;
  for (int i = 1; i <= layers; ++i) {
    c->profile.LayerThickness[i] = i < layers ? static_cast<float>(depth / (layers - 1)) : 0.0f;
    // With 20 layers the value climbs from 134 in layer 1 to 386 in layer 19, then jumps to 600 in
    // the base.
    c->profile.LayerVs[i] = i < layers ? static_cast<float>(120 + 280.0 * i / layers) : 600.0f;
    c->profile.LayerUnitWeight[i] = i < layers ? 1.8f : 2.1f;
    // Odd layers get material 2 (sand), even ones material 1 (clay), and the base material 3
    // (elastic).
    c->profile.LayerMaterial[i] = static_cast<std::int16_t>(i < layers ? 1 + i % 2 : 3);
  }
  c->motion.LIPT = static_cast<std::int16_t>(layers);
  c->motion.LTYP = 3;
  // Has to agree with the layout WriteWave produces: eight values a line, ten characters each.
  c->motion.FORMT = "(8F10.2)";
  c->motion.LDTTL = "inp.wav";
  c->motion.WaveFolder = waveFolder;
  c->CaseStatus = "11111";
  return c;
}

void WriteWave(const std::string& path, const std::vector<double>& gal) {
  std::string text = "benchmark wave\r\n(8F10.2)\r\n";
  for (std::size_t i = 0; i < gal.size(); ++i) {
    text += RightAlign(FormatMask(gal[i], "0.00"), 10);
    // One test covers both a full line and the end of the data, so a count divisible by eight gets
    // no extra blank line: 40000 values make 5000 lines.
    if (i % 8 == 7 || i + 1 == gal.size()) text += "\r\n";
  }
  std::string error;
  WriteFileAtomically(path, text, error);
}

// The deck of `c` and its wave, side by side in a new folder.
std::string SolverFolder(const std::string& name,
                         std::unique_ptr<AnalysisCase> (*make)(const std::string&)) {
  const std::string folder = MakeFolder(name);
  // The slash is needed because the builders append the file name directly to the folder.
  const auto c = make(folder + "/");
  std::string error;
  WriteSolverDeck(*c, folder + "/data.dat", error);
  return folder;
}

}  // namespace

std::string MakeFolder(const std::string& name) {
  // One folder per program run (several may run at once), removed when the program ends: the
  // largest case leaves about 330 MB of files.
  struct RunFolder {
    fs::path path = fs::temp_directory_path() / ("grova-bench-" + std::to_string(::getpid()));
    ~RunFolder() {
      // Taking an error code keeps a failed removal from throwing out of the destructor, which
      // would terminate the program.
      std::error_code ec;
      fs::remove_all(path, ec);
    }
  };
  static const RunFolder run;
  const fs::path path = run.path / name;
  // A repeated name starts empty again, so a path returned earlier for that name loses its files.
  fs::remove_all(path);
  fs::create_directories(path);
  return path.string();
}

std::unique_ptr<AnalysisCase> TypicalCase(const std::string& waveFolder) {
  auto c = Profile(20, waveFolder);
  c->motion.NACC = 2688;
  c->motion.NT1 = 4096;
  c->motion.DT = 0.02f;
  c->motion.CUTFQ = 20;
  c->motion.NSKP = 2;
  c->motion.EQMAX = 3.0f;
  c->timeRequests.TimeFileCount = 1;
  c->timeRequests.TimeFileName[1] = "time.out";
  c->timeRequests.TimeEntryCount[1] = 2;
  c->timeRequests.TimeLayer[1][1] = 1;
  c->timeRequests.TimeKind[1][1] = 1;
  c->timeRequests.TimeLayer[1][2] = 20;
  c->timeRequests.TimeKind[1][2] = 1;
  c->transferRequests.TransferFileCount = 1;
  c->transferRequests.TransferFileName[1] = "transf.out";
  c->transferRequests.TransferCount[1] = 1;
  c->transferRequests.TransferTarget[1][1] = 1;
  c->transferRequests.TransferBase[1][1] = -20;
  c->spectrumRequests.SpectrumFileCount = 1;
  c->spectrumRequests.SpectrumFileName[1] = "resp.out";
  c->spectrumRequests.SpectrumCount[1] = 1;
  c->spectrumRequests.NDMP = 1;
  c->spectrumRequests.SpectrumLayer[1][1] = 1;
  c->spectrumRequests.ITYP[1][1] = 1;
  c->spectrumRequests.SpectrumDamping[1][1][1] = 5;
  std::error_code ec;
  fs::copy_file(std::string(GROVA_SOURCE_DIR) + "/data/ELCenNS.acc",
                waveFolder + "inp.wav",
                fs::copy_options::overwrite_existing,
                ec);
  return c;
}

std::unique_ptr<AnalysisCase> LargestCase(const std::string& waveFolder) {
  auto c = Profile(100, waveFolder);
  const int n = 40000;
  c->motion.NACC = n;
  // 65536 is 2^16, the first power of two that holds the 40000 points.
  c->motion.NT1 = 65536;
  c->motion.DT = 0.01f;
  c->motion.CUTFQ = 50;  // the Nyquist frequency: every FFT bin is computed
  c->motion.NSKP = 2;
  c->motion.EQMAX = 4.0f;
  // A full request file (100 entries: every fourth layer in each of the four kinds) besides
  // the all-layer file "fort.tmp"; 50 transfer pairs; 20 spectra of 3 dampings.
  TimeHistoryRequests& t = c->timeRequests;
  t.TimeFileCount = 1;
  t.TimeFileName[1] = "time.out";
  t.TimeEntryCount[1] = 100;
  for (int e = 1; e <= 100; ++e) {
    // The layer runs through 1, 5, ..., 97 while the kind stays fixed, then starts over with the
    // next kind: entry 25 is layer 97 of kind 1, entry 26 layer 1 of kind 2, entry 100 layer 97 of
    // kind 4.
    t.TimeLayer[1][e] = static_cast<std::int16_t>(1 + 4 * ((e - 1) % 25));
    t.TimeKind[1][e] = static_cast<std::int16_t>(1 + (e - 1) / 25);
  }
  TransferRequests& a = c->transferRequests;
  a.TransferFileCount = 1;
  a.TransferFileName[1] = "transf.out";
  a.TransferCount[1] = 50;
  for (int p = 1; p <= 50; ++p) {
    // Takes the odd layers 1 to 99, so no pair has the base, layer 100, as its target.
    a.TransferTarget[1][p] = static_cast<std::int16_t>(2 * p - 1);
    a.TransferBase[1][p] = -100;
  }
  SpectrumRequests& r = c->spectrumRequests;
  r.SpectrumFileCount = 1;
  r.SpectrumFileName[1] = "resp.out";
  r.SpectrumCount[1] = 20;
  r.NDMP = 3;
  for (int k = 1; k <= 20; ++k) {
    // Odd entries are positive and even ones negative, from 5 and -10 up to 95 and -100, so the
    // size stays within the 100 layers.
    r.SpectrumLayer[1][k] = static_cast<std::int16_t>(k % 2 ? 5 * k : -5 * k);
    r.ITYP[1][k] = static_cast<std::int16_t>(1 + k % 3);
    r.SpectrumDamping[1][1][k] = 2;
    r.SpectrumDamping[2][1][k] = 5;
    r.SpectrumDamping[3][1][k] = 10;
  }
  // The fixed seed repeats the same wave in every run, which kLargestSurfacePeak depends on. The
  // C++ standard fixes the numbers of mt19937 but not the method of normal_distribution, so
  // another standard library may give another wave and another peak.
  std::mt19937 random(11);
  std::normal_distribution<double> noise;
  std::vector<double> gal(n);
  double smooth = 0;
  for (int i = 0; i < n; ++i) {
    const double time = i * 0.01;
    // The weights 0.8 and 0.2 form a low-pass filter that damps the fast changes of the raw noise.
    smooth = 0.8 * smooth + 0.2 * noise(random);
    // The bell-shaped envelope peaks at 60 s and falls to 1/e, about 0.37, at 20 s and 100 s; the
    // record itself runs to 399.99 s.
    gal[i] = 150 * smooth * std::exp(-std::pow((time - 60) / 40, 2));
  }
  WriteWave(waveFolder + "inp.wav", gal);
  return c;
}

std::uintmax_t PlainRead(const std::string& folder) {
  std::vector<char> block(65536);
  std::uintmax_t read = 0;
  std::error_code ec;
  // A folder that cannot be opened yields an empty range instead of an exception, and the result
  // is 0.
  for (const fs::directory_entry& e : fs::directory_iterator(folder, ec)) {
    std::FILE* in = std::fopen(e.path().c_str(), "rb");
    if (in == nullptr) continue;
    for (std::size_t n; (n = std::fread(block.data(), 1, block.size(), in)) > 0;) read += n;
    std::fclose(in);
  }
  return read;
}

bool PlainWrite(const std::string& path, std::uintmax_t bytes, bool sync) {
  const std::vector<char> block(65536, ' ');
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) return false;
  bool ok = true;
  for (std::uintmax_t left = bytes; left > 0 && ok;) {
    // The last block may be short: 70000 bytes go out as 65536 and then 4464.
    const std::size_t n = static_cast<std::size_t>(std::min<std::uintmax_t>(left, block.size()));
    ok = std::fwrite(block.data(), 1, n, out) == n;
    left -= n;
  }
  // The flush comes before fsync because fsync does not see data still held in the stdio buffer.
  // After a failed write the flush still runs, but the sync is skipped.
  ok = std::fflush(out) == 0 && ok && (!sync || ::fsync(::fileno(out)) == 0);
  // fclose stands first so that the file is closed even after a failure; its own result counts
  // too, as closing can report a late write error.
  return std::fclose(out) == 0 && ok;
}

bool IsStoredFigure(double value, double figure) {
  // For the figure 566.06 the margin is about 0.57, so 565.6 passes and 567 does not. The -1 that
  // SurfacePeakOfRun returns on failure does not pass for either stored peak.
  return std::isfinite(value) && std::fabs(value - figure) <= 1e-3 * std::fabs(figure);
}

double SurfacePeakOfRun(const std::string& folder, int layers, std::string& error) {
  auto max = std::make_unique<MaxResults>();
  // The reader asks for damping values; zeros are enough here, since just the acceleration maximum
  // is used.
  const Numbered<float, kMaxLayers> damping{};
  if (!ReadMaxResultFile(
          folder + "/result.max", static_cast<std::int16_t>(layers), damping, *max, error)) {
    return -1;
  }
  // Layer numbers start at 1, and layer 1 is the surface.
  return max->MaxResponseTable[MaxColumn::MaxAcc][1];
}

// A further call empties and rebuilds the same folder, outputs of an earlier run included, so a
// caller that wants to reuse it should keep the returned path.
std::string TypicalSolverFolder() {
  return SolverFolder("typical", TypicalCase);
}
std::string LargestSolverFolder() {
  return SolverFolder("largest", LargestCase);
}

}  // namespace grova::bench
