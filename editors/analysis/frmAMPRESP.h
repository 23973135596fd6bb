// The transfer-function request window of step 5: the output file's name and a list of layer
// pairs, each a target and a reference layer with the wave component (a SignedLayer: + the
// composite wave E+F, - the incident wave E).
#pragma once

#include <array>

#include "case/AnalysisCase.h"
#include "editors/analysis/RequestRules.h"
#include "editors/analysis/SettingWindow.h"
#include "state/StepProtocol.h"

namespace grova {

class frmAMPRESP : public SettingWindow {
  Q_OBJECT

 public:
  frmAMPRESP(AnalysisCase& analysisCase, StepProtocol& steps, QWidget* parent = nullptr);

  // comClose "Close": checks every pair, stores, marks step 5 done and closes.
  void Accept();
  // comCancel "Cancel".
  void Cancel();
  void NextPair();      // comNextS
  void PreviousPair();  // comBeforeS

  const TransferWorking& working() const { return work_; }
  int currentPair() const { return pair_; }

 private:
  // One of the two layer choices of a pair: its frame, list and options.
  struct LayerChoice {
    QGroupBox* frame = nullptr;
    QComboBox* list = nullptr;
    std::array<QRadioButton*, 2> options{};
  };

  void BuildControls();
  LayerChoice BuildChoice(const QString& suffix,
                          const QString& caption,
                          int top,
                          int optionLeft,
                          int optionTop0,
                          int optionTop1);
  void ShowTransferFile();
  void ShowTransferPair();
  std::int16_t& Layer(int which);  // 0 target, 1 reference of the current pair

  AnalysisCase& case_;
  StepProtocol& steps_;
  TransferWorking work_;
  int pair_ = 1;

  QLineEdit* txtOUTFIL = nullptr;
  QLineEdit* txtNAMP = nullptr;
  QLabel* lbliAMP = nullptr;
  std::array<LayerChoice, 2> choices_{};
};

}  // namespace grova
