// The frequency-property window: several lists of layers whose frequency properties are to be
// shown. They live beside the case while the program runs and go to the list file "temp.dat"
// in the program's own data folder. No numbered step.
#pragma once

#include "editors/analysis/RequestRules.h"
#include "editors/analysis/SettingWindow.h"
#include "state/ProgramState.h"

namespace grova {

class frmFREQPROP : public SettingWindow {
  Q_OBJECT

 public:
  explicit frmFREQPROP(ProgramState& state, QWidget* parent = nullptr);

  // comClose "Close": stores the lists and writes "temp.dat"; a list naming more than 100
  // layers, or a file that cannot be written, is reported and nothing is stored.
  void Accept();
  // comCancel "Cancel": closes without storing and without a message.
  void Cancel();

  const FreqPropWorking& working() const { return work_; }
  int currentFile() const { return current_; }

 private:
  void BuildControls();
  void ShowFreqPropFile();
  void StepFile(int step);

  ProgramState& state_;
  FreqPropWorking work_;
  int current_ = 1;

  QLineEdit* txtNPFile = nullptr;
  QLineEdit* txtOUTFIL = nullptr;
  QLineEdit* txtPROP = nullptr;
  QLabel* lbliProp = nullptr;
};

// Where "temp.dat" is written: the program's own data folder.
QString FreqPropListPath();

}  // namespace grova
