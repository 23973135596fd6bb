// The Fourier-spectrum request window: several output files, each with a name and one layer
// list per kind (composite and incident motion, shear strain, shear stress, stress with the
// hysteretic damping), and one smoothing band width for all of them. No numbered step.
#pragma once

#include <array>

#include "case/AnalysisCase.h"
#include "editors/analysis/RequestRules.h"
#include "editors/analysis/SettingWindow.h"

namespace grova {

class frmFOURIE : public SettingWindow {
  Q_OBJECT

 public:
  explicit frmFOURIE(AnalysisCase& analysisCase, QWidget* parent = nullptr);

  // comClose "Close": stores every file (refusing a file whose rows name more than 100
  // entries, or whose name cannot be used or is another output's) and closes.
  void Accept();
  // comCancel "Cancel".
  void Cancel();

  const FourierWorking& working() const { return work_; }
  int currentFile() const { return current_; }

 private:
  void BuildControls();
  void SetUpEntryFields();
  void ShowFourierFile();
  void StepFile(int step);  // comNext (+1), comBefore (-1)

  AnalysisCase& case_;
  FourierWorking work_;
  int current_ = 1;

  QLineEdit* txtNFFile = nullptr;
  QLineEdit* txtNBAND = nullptr;
  QLineEdit* txtOUTFIL = nullptr;
  std::array<QLineEdit*, kLayerListRows + 1> txtTime{};  // [1..5]
  QLabel* lbliWave = nullptr;
};

}  // namespace grova
