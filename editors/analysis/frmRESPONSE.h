// The response-options window: how the maximum velocity and the maximum shear stress are
// output, the scattering damping with the whole-ground pattern (edited in the pattern window),
// the maximum strain under two-direction input, and the frequency dependence of the effective
// strain with its exponent, smoothing band and cut-off frequency. No numbered step.
#pragma once

#include <array>

#include "case/AnalysisCase.h"
#include "editors/analysis/SettingWindow.h"
#include "state/ProgramState.h"

namespace grova {

class frmRESPONSE : public SettingWindow {
  Q_OBJECT

 public:
  explicit frmRESPONSE(ProgramState& state, QWidget* parent = nullptr);
  // Lets go of a pattern handed over to the pattern window.
  ~frmRESPONSE() override;

  // comClose "Close": stores the working copy and closes. Checks nothing.
  void Accept();
  // comCancel "Cancel": closes without storing and without a message.
  void Cancel();
  // Activate: back to the top-left corner; takes a pattern accepted in the pattern window that
  // this window opened.
  void Activated();

  const ResponseOptions& working() const { return work_; }

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void BuildControls();
  void SetUpEntryFields();
  void SelectFrequencyDependence(int i);  // optIANATP Click
  void SelectScattering(int i);           // optISCAT Click
  void OpenPattern();                     // comSanran Click

  ProgramState& state_;
  AnalysisCase& case_;
  ResponseOptions work_;
  std::uint64_t callerId_ = 0;

  std::array<QRadioButton*, 2> optIVELOT{};
  std::array<QRadioButton*, 2> optLSTRS{};
  std::array<QRadioButton*, 3> optISCAT{};
  std::array<QRadioButton*, 4> optISHCON{};  // [1..3]
  std::array<QRadioButton*, 6> optIANATP{};  // [1..5]
  QPushButton* comSanran = nullptr;
  QGroupBox* fraISHCON = nullptr;
  QLabel* lblDMPF1 = nullptr;
  QLabel* lblDMPF2 = nullptr;
  QLabel* lblDMPF3 = nullptr;
  QLineEdit* txtDMPF = nullptr;
  QLabel* lblNBND1 = nullptr;
  QLabel* lblNBND2 = nullptr;
  QLineEdit* txtNBND = nullptr;
  QLabel* lblDYNFRQ = nullptr;
  QLineEdit* txtDYNFRQ = nullptr;
};

}  // namespace grova
