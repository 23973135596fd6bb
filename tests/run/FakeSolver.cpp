/*
 * Builds the solver's text outputs in fixed columns and plays the solver's part in a run.
 * WriteSolverOutputs composes each file as a string, with Block supplying the histories, and
 * copies two files from the fixtures. FakeSolver::Run records what it was asked for, hands the
 * working folder to the test's action and returns the outcome set beforehand, so a test controls
 * files and exit status separately.
 */
#include "tests/run/FakeSolver.h"

#include <filesystem>

#include "case/NumberText.h"
#include "case/TextFile.h"
#include "tests/run/TestFolders.h"

namespace grova::testing {
namespace {

std::string Field(std::string_view text, int width) {
  return RightAlign(text, width);
}

// The labels passed in are all 17 characters long, which puts the layer number in columns 28 to 35
// and the step count in columns 43 to 50.
std::string Label(const std::string& label, int layer, int steps) {
  return label + std::string(10, ' ') + Field(std::to_string(layer), 8) + std::string(7, ' ') +
         Field(std::to_string(steps), 8);
}

// A history block of a smooth wave whose amplitude falls with depth.
void Block(std::string& out, const std::string& label, int layer, int steps, double amplitude) {
  out += "  Sample run\n" + Label(label, layer, steps) + "\n";
  std::string line;
  for (int s = 1; s <= steps; ++s) {
    // The bracket runs from -3 to 3, so the peak is amplitude / layer, first reached at step 6:
    // 3.0 gives 1.5 for layer 2.
    double v = amplitude * ((s % 7) - 3) / 3.0 / layer;
    line += Field(FormatMask(v, "0.000E+00"), 10);
    // Eight values a line, with a shorter last one: 20 steps are written as 8, 8 and 4.
    if (s % 8 == 0 || s == steps) {
      out += line + "\n";
      line.clear();
    }
  }
}

}  // namespace

// The folder needs its trailing separator, as names are simply appended, and must not yet hold the
// two copied files, because copy_file throws on an existing target.
void WriteSolverOutputs(const std::string& folder,
                        int layers,
                        int steps,
                        const std::string& logSummary) {
  std::string max = Field(std::to_string(layers), 5) + "\n";
  for (int i = 1; i <= layers; ++i) {
    max += Field(std::to_string(i), 5) + "  1.0  1.8  0.0  " + std::to_string(100 + 10 * i) + "\n";
  }
  // One row fewer than there are layers: the lowest layer has none in this block.
  for (int i = 1; i < layers; ++i) {
    max += Field("4.5", 15) + Field("2000.0", 15) + Field("0.012", 15) + Field("-2.5", 15) +
           Field("0.0", 15) + Field("0.0", 15) + "\n";
  }
  for (int i = 1; i <= layers; ++i)
    max += Field("3.0", 15) + Field("0.05", 15) + Field("0.3", 15) + "\n";
  WriteBytes(folder + "result.max", max);

  std::string all;
  for (int i = 1; i <= layers; ++i) {
    Block(all, "Acceleration(E+F)", i, steps, 3.0);
    Block(all, "Displacement(E+F)", i, steps, 0.05);
    Block(all, "S.strain    (%)  ", i, steps, 0.012);
    Block(all, "S.Stress         ", i, steps, 2.5);
  }
  WriteBytes(folder + "fort.tmp", all);

  std::string requested;
  Block(requested, "Acceleration(E+F)", 1, steps, 3.0);
  Block(requested, "S.strain    (%)  ", 5, steps, 0.012);
  WriteBytes(folder + "time.out", requested);

  std::filesystem::copy_file(FixtureFolder() + "transf.out", folder + "transf.out");
  std::filesystem::copy_file(FixtureFolder() + "resp.out", folder + "resp.out");
  WriteBytes(folder + "result.lst", Utf8ToCp932("iteration log\r\n" + logSummary + "\r\n").value());
}

ProcessOutcome FakeSolver::Run(const std::string& programPath,
                               const std::vector<std::string>& args,
                               const std::string& folder) {
  ++calls;
  program = programPath;
  arguments = args;
  workingFolder = folder;
  // Looked up before the action runs, since the action may add or remove files in the folder.
  deckPresent = std::filesystem::exists(folder + "data.dat");
  wavePresent = std::filesystem::exists(folder + "inp.wav");
  // A program that did not start writes nothing, and calling an empty std::function would throw.
  if (action && outcome.started) action(folder);
  return outcome;
}

}  // namespace grova::testing
