// The checks before a run.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "case/MaterialModels.h"
#include "case/SolverDeck.h"
#include "case/SolverFiles.h"
#include "run/RunAnalysis.h"
#include "solver/SolverInput.h"
#include "solver/core/SolverOptions.h"

namespace grova {
namespace {

// Folds only the ASCII letters and leaves every other byte alone, so multi-byte characters stay
// intact; names that differ only in the case of non-ASCII letters count as different.
std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& ch : out) {
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  }
  return out;
}

// A trailing backslash counts as a separator too, so a folder text such as "C:\data\" gets nothing
// added. An empty text becomes "/".
std::string WithSlash(std::string folder) {
  if (folder.empty() || (folder.back() != '/' && folder.back() != '\\')) folder += '/';
  return folder;
}

// Two folder texts name the same folder: equal as text, or equal once made canonical.
bool SameFolder(const std::string& a, const std::string& b) {
  // The text comparison settles the plain case without touching the disk.
  if (WithSlash(a) == WithSlash(b)) return true;
  std::error_code ec1, ec2;
  // Resolves links and ".." in the part of the path that exists and tidies the rest as text, so a
  // folder that is not there yet can still be compared.
  auto ca = std::filesystem::weakly_canonical(std::filesystem::path(a), ec1);
  auto cb = std::filesystem::weakly_canonical(std::filesystem::path(b), ec2);
  // A path that cannot be resolved counts as a different folder, so the caller lets the run go on.
  if (ec1 || ec2) return false;
  return WithSlash(ca.string()) == WithSlash(cb.string());
}

// `name` is a view into the case's own string: a list of these must not outlive the case or a
// change to its names.
struct RequestName {
  std::string_view name;
  const char* kind;  // "時刻歴波形" and the like
  StepWindow window;
};

// The order of the four kinds decides which bad name is reported first. The Fourier names carry no
// window, so a failure there shows its message only.
std::vector<RequestName> RequestNames(const AnalysisCase& c) {
  std::vector<RequestName> names;
  auto add = [&](int count, const auto& fileNames, const char* kind, StepWindow window) {
    // The cap keeps a count above kMaxRequestFiles from reading past the table; a count of 0 or
    // less adds nothing.
    for (int f = 1; f <= std::min(count, kMaxRequestFiles); ++f) {
      names.push_back({fileNames[f], kind, window});
    }
  };
  add(c.timeRequests.TimeFileCount,
      c.timeRequests.TimeFileName,
      "時刻歴波形",
      StepWindow::TimeResponse);
  add(c.transferRequests.TransferFileCount,
      c.transferRequests.TransferFileName,
      "伝達関数",
      StepWindow::AmpResponse);
  add(c.spectrumRequests.SpectrumFileCount,
      c.spectrumRequests.SpectrumFileName,
      "応答スペクトル",
      StepWindow::SpecOut);
  add(c.fourierRequests.FourierFileCount,
      c.fourierRequests.FourierFileName,
      "フーリエスペクトル",
      StepWindow::None);
  return names;
}

// The request names are plain names of no file of the run's own, and no two are the same
// (letter case ignored): the solver writes them all into one folder, and the result folder
// receives them under the same names.
std::optional<RunCheckFailure> CheckRequestNames(const AnalysisCase& c) {
  std::vector<RequestName> names = RequestNames(c);
  for (std::size_t i = 0; i < names.size(); ++i) {
    const RequestName& r = names[i];
    // Tested before the duplicates, so two empty names are reported as missing and not as equal.
    if (r.name.empty()) {
      return RunCheckFailure{std::string(r.kind) + "の出力ファイル名を設定して下さい", r.window};
    }
    if (std::string problem = RequestFileNameProblem(r.name); !problem.empty()) {
      return RunCheckFailure{std::string(r.kind) + "の出力ファイル名「" + ShownName(r.name) +
                                 "」は使用できません（" + problem + "）",
                             r.window};
    }
    // Looking only at earlier names compares each pair once and blames the later one: "A.csv" as a
    // time history and "a.csv" as a spectrum opens the spectrum window.
    for (std::size_t j = 0; j < i; ++j) {
      if (Lower(names[j].name) == Lower(r.name)) {
        return RunCheckFailure{"出力ファイル名「" + ShownName(r.name) + "」が重複しています",
                               r.window};
      }
    }
  }
  return std::nullopt;
}

// Values the windows take as typed and the solver refuses, checked by the solver's own
// routines so that the message is the one the solver would give, before the solver starts:
// the layers of the Fourier-spectrum entries, the frequency dependence of the response
// options, and the scattering pattern of every layer above the base that uses one.
std::optional<RunCheckFailure> CheckSolverSettings(const AnalysisCase& c) {
  const int nlay = c.profile.NLAY;
  std::string error;
  const FourierRequests& f = c.fourierRequests;
  for (int file = 1; file <= std::min<int>(f.FourierFileCount, kMaxRequestFiles); ++file) {
    for (int j = 1; j <= std::min<int>(f.FourierEntryCount[file], kMaxRequestEntries); ++j) {
      if (!solver::CheckEntryLayer(
              f.FourierLayer[file][j], nlay, solver::kFourierRequestsName, error)) {
        return RunCheckFailure{error, StepWindow::None};
      }
    }
  }
  const ResponseOptions& r = c.response;
  // A blank IANATP is the frequency-independent option.
  const int mode = r.IANATP == 0 ? 1 : r.IANATP;
  if (!solver::CheckFrequencyDependence(
          static_cast<solver::FrequencyDependence>(mode), r.DMPF, r.NBND, r.DYNFRQ, &error)) {
    return RunCheckFailure{error, StepWindow::None};
  }
  // ISCAT 2: every layer above the base takes the whole-ground pattern. ISCAT 1 (only an
  // equivalent-linear analysis has materials): a layer takes its material's own pattern
  // (MSCT 1) or the whole-ground one (MSCT 2).
  const MaterialTable& m = c.materials;
  for (int i = 1; i <= nlay - 1 && r.ISCAT != 0; ++i) {
    int owner = 0;
    const ScatteringPattern* pattern = nullptr;
    if (r.ISCAT == 2) {
      pattern = &r.GroundScatter;
    } else if (r.ISCAT == 1 && c.control.ITER0 != 0) {
      const int material = c.profile.LayerMaterial[i];
      if (material < 1 || material > std::min<int>(m.NMAT, kMaxMaterials)) continue;
      if (m.MSCT[material] == 1) {
        pattern = &m.MaterialScatter[material];
        owner = material;
      } else if (m.MSCT[material] == 2) {
        pattern = &r.GroundScatter;
      }
    }
    if (pattern == nullptr) continue;
    if (!solver::CheckScatteringPattern(*pattern, solver::ScatteringPatternOwner(owner), error)) {
      return RunCheckFailure{error, StepWindow::None};
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<RunCheckFailure> CheckBeforeRun(const AnalysisCase& c,
                                              const CasePaths& paths,
                                              const std::string& programFolder) {
  const int nlay = c.profile.NLAY;
  // Every later check and the deck index the layers by this count.
  if (nlay < 2) return RunCheckFailure{"層の数が少ないです", StepWindow::Layer};
  if (nlay > kMaxLayers) {
    return RunCheckFailure{"層の数が多すぎます（" + std::to_string(kMaxLayers) + "以内）",
                           StepWindow::Layer};
  }

  if (c.control.ITER0 != 0) {
    for (int i = 1; i <= nlay - 1; ++i) {
      if (c.profile.LayerMaterial[i] == 0) {
        return RunCheckFailure{std::to_string(i) + "層目の材料No.が選択されていません",
                               StepWindow::Layer};
      }
    }
  }
  // Table curves follow the material editor's rule, which a case file or an import may not
  // have met; the solver refuses them too.
  const MaterialTable& materials = c.materials;
  for (int m = 1; m <= std::min<int>(materials.NMAT, kMaxMaterials); ++m) {
    if (materials.MTYP[m] != MatTable && materials.MTYP[m] != MatTableConfined) continue;
    if (const auto problem = TablePointsProblem(ModelInputOf(materials, m))) {
      return RunCheckFailure{TablePointsProblemText(m, *problem), StepWindow::None};
    }
  }
  // A thinner layer would be written as 0 and could not be analysed as a layer of its own.
  for (int i = 1; i <= nlay - 1; ++i) {
    if (!(c.profile.LayerThickness[i] >= kSmallestDeckThickness)) {
      return RunCheckFailure{
          std::to_string(i) + "層目の層厚が小さすぎます（0.00001m以上にして下さい）",
          StepWindow::Layer};
    }
  }
  if (std::abs(c.motion.LIPT) > nlay) {
    return RunCheckFailure{"波を入力する層番号が地盤の層数より大きいです", StepWindow::Earthquake};
  }
  const TimeHistoryRequests& t = c.timeRequests;
  for (int f = 1; f <= std::min<int>(t.TimeFileCount, kMaxRequestFiles); ++f) {
    for (int j = 1; j <= std::min<int>(t.TimeEntryCount[f], kMaxRequestEntries); ++j) {
      if (std::abs(t.TimeLayer[f][j]) > nlay) {
        return RunCheckFailure{"時刻歴波形を出力する層番号が地盤の層数より大きいです",
                               StepWindow::TimeResponse};
      }
    }
  }
  const TransferRequests& a = c.transferRequests;
  for (int f = 1; f <= std::min<int>(a.TransferFileCount, kMaxRequestFiles); ++f) {
    for (int j = 1; j <= std::min<int>(a.TransferCount[f], kMaxRequestEntries); ++j) {
      if (std::abs(a.TransferTarget[f][j]) > nlay || std::abs(a.TransferBase[f][j]) > nlay) {
        return RunCheckFailure{"伝達関数出力の層番号が地盤の層数より大きいです",
                               StepWindow::AmpResponse};
      }
    }
  }
  const SpectrumRequests& s = c.spectrumRequests;
  for (int f = 1; f <= std::min<int>(s.SpectrumFileCount, kMaxRequestFiles); ++f) {
    for (int j = 1; j <= std::min<int>(s.SpectrumCount[f], kMaxRequestEntries); ++j) {
      if (std::abs(s.SpectrumLayer[f][j]) > nlay) {
        return RunCheckFailure{"応答スペクトル出力で指定した層番号が地盤の層数より大きいです",
                               StepWindow::SpecOut};
      }
    }
  }
  if (std::optional<RunCheckFailure> settings = CheckSolverSettings(c)) return settings;
  if (std::optional<RunCheckFailure> names = CheckRequestNames(c)) return names;
  if (paths.CaseFolder.empty() || paths.CaseName.empty())
    return RunCheckFailure{"解析データを保存して下さい", StepWindow::None};
  if (SameFolder(paths.CaseFolder, programFolder)) {
    return RunCheckFailure{"解析データはアプリケーションのあるフォルダ以外の場所に保存して下さい",
                           StepWindow::None};
  }
  return std::nullopt;
}

// The message is shown before the window is opened, so the user reads the reason first.
// RunAnalysis returns on false before it announces the start of a run.
bool ValidateBeforeRun(const AnalysisCase& c,
                       const CasePaths& paths,
                       const std::string& programFolder,
                       RunUi& ui) {
  std::optional<RunCheckFailure> failure = CheckBeforeRun(c, paths, programFolder);
  if (!failure) return true;
  ui.ShowMessage(failure->message);
  if (failure->window != StepWindow::None) ui.OpenStepWindow(failure->window);
  return false;
}

}  // namespace grova
