// A small stand-alone window that edits the analysis title alone. No window opens it; it is
// kept as an available window. It takes no part in the step protocol.
#pragma once

#include "case/AnalysisCase.h"
#include "editors/analysis/SettingWindow.h"

namespace grova {

class frmTITLE : public SettingWindow {
  Q_OBJECT

 public:
  explicit frmTITLE(AnalysisCase& analysisCase, QWidget* parent = nullptr);

  void Accept();  // comClose: the title := the text, and close
  void Cancel();  // comCancel: close

 private:
  AnalysisCase& case_;
  QLineEdit* txtTITLE = nullptr;
};

}  // namespace grova
