// The analysis-control window of step 1: the title, linear or equivalent-linear analysis, the
// iteration count, the tolerance and the effective-strain ratio. The other control values have
// hidden controls that show the case's values and write them back unchanged.
#pragma once

#include <array>

#include "case/AnalysisCase.h"
#include "editors/analysis/SettingWindow.h"
#include "state/StepProtocol.h"

namespace grova {

class frmCONTROL : public SettingWindow {
  Q_OBJECT

 public:
  frmCONTROL(AnalysisCase& analysisCase, StepProtocol& steps, QWidget* parent = nullptr);

  // comClose "Close": stores the working copy, marks step 1 done and closes. Checks nothing.
  void Accept();
  // comCancel "Cancel": closes without storing.
  void Cancel();

  const ControlData& working() const { return work_; }

 private:
  void BuildControls();
  void SetUpEntryFields();
  void ShowWorkingCopy();
  void SelectAnalysisKind(int index);  // optITL Click

  AnalysisCase& case_;
  StepProtocol& steps_;
  ControlData work_;
  std::string title_;

  QLineEdit* txtTITLE = nullptr;
  std::array<QRadioButton*, 2> optITL{};
  QLabel* lblITER = nullptr;
  QLineEdit* txtITER0 = nullptr;
  QLabel* lblERR = nullptr;
  QLineEdit* txtERR0 = nullptr;
  std::array<QLabel*, 3> lblALPHA{};  // [1], [2]
  QLineEdit* txtALPHA = nullptr;
  QLineEdit* txtNNUM = nullptr;
  QLineEdit* txtACCG = nullptr;
  QLineEdit* txtWATROW = nullptr;
  QLineEdit* txtMXFIL = nullptr;
  std::array<QRadioButton*, 4> optIDMP{};   // [1..3]
  std::array<QRadioButton*, 3> optIMULT{};  // [1..2]
};

}  // namespace grova
