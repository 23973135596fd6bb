// The response-spectrum request window of step 5: the output file's name, the number of
// damping ratios shared by all spectra, and a list of spectra, each with a layer and wave
// component (a SignedLayer), a spectrum type and its damping ratios (typed as fractions).
#pragma once

#include <array>

#include "case/AnalysisCase.h"
#include "editors/analysis/RequestRules.h"
#include "editors/analysis/SettingWindow.h"
#include "state/StepProtocol.h"

namespace grova {

class frmSPECOUT : public SettingWindow {
  Q_OBJECT

 public:
  frmSPECOUT(AnalysisCase& analysisCase, StepProtocol& steps, QWidget* parent = nullptr);

  // comClose "設定して閉じる": checks, stores, marks step 5 done and closes.
  void Accept();
  // comCancel "設定しないで閉じる".
  void Cancel();
  void NextSpectrum();      // comNextR
  void PreviousSpectrum();  // comBeforeR

  const SpectrumWorking& working() const { return work_; }
  int currentSpectrum() const { return spectrum_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  void ShowSpectrumFile();
  void ShowResp();
  void ShowDampingBoxes();
  void LayerListClicked();  // cmbLAYER Click

  AnalysisCase& case_;
  StepProtocol& steps_;
  SpectrumWorking work_;
  int spectrum_ = 1;
  int rememberedLayerIndex_ = -1;

  QGroupBox* fraFile = nullptr;
  QGroupBox* fraResp = nullptr;
  QLineEdit* txtOUTFIL = nullptr;
  QLineEdit* txtRESP = nullptr;
  QLineEdit* txtNDMP = nullptr;
  QComboBox* cmbLAYER = nullptr;
  std::array<QRadioButton*, 2> optComp{};
  std::array<QRadioButton*, 4> optITYP{};  // [1..3]
  std::array<QLineEdit*, kMaxSpectrumDampings> txtDMP{};
};

}  // namespace grova
