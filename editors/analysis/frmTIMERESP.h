// The time-history request window of step 5: the output file's name and one layer list per
// kind of history (composite and incident acceleration, shear strain, shear stress).
#pragma once

#include <array>

#include "case/AnalysisCase.h"
#include "editors/analysis/RequestRules.h"
#include "editors/analysis/SettingWindow.h"
#include "state/StepProtocol.h"

namespace grova {

class frmTIMERESP : public SettingWindow {
  Q_OBJECT

 public:
  frmTIMERESP(AnalysisCase& analysisCase, StepProtocol& steps, QWidget* parent = nullptr);

  // comClose "設定して閉じる": stores the rows (refusing more than 100 entries or an unusable
  // name), marks step 5 done and closes.
  void Accept();
  // comCancel "設定しないで閉じる".
  void Cancel();

  const TimeHistoryWorking& working() const { return work_; }

 private:
  void BuildControls();
  void ShowTimeHistoryFile();

  AnalysisCase& case_;
  StepProtocol& steps_;
  TimeHistoryWorking work_;

  QLineEdit* txtOUTFIL = nullptr;
  std::array<QLineEdit*, kLayerListRows + 1> txtTime{};  // [1..5]
  QLabel* lbliWave = nullptr;
};

}  // namespace grova
