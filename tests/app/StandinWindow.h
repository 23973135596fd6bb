// Stand-ins of the step windows and the report: each a minimal setting window with its accept
// and cancel buttons that stores nothing and performs MarkStepDone for its step, so tests can
// walk the step protocol end to end without the real windows' data. The control-data stand-in also
// offers "線形解析" and "等価線形解析" and stores ITER0 alone, so both paths of step 1 can be
// walked.
#pragma once

#include <QString>

#include "app/StepWindows.h"
#include "platform/FormWindow.h"

class QRadioButton;

namespace grova {

struct StandinSpec {
  QString objectName;         // "frmCONTROL"
  QString caption;            // the window's caption
  int step = 0;               // 1..5; 0: no step (the report)
  QString acceptCaption;      // "Close", "設定して閉じる", "この値で設定する"
  QString cancelCaption;      // "Cancel", "設定しないで閉じる"; empty: no cancel button
  bool centred = false;       // centred on the screen (else the top-left corner)
  bool chooseLinear = false;  // the control stand-in's two analysis options
};

class StandinWindow : public FormWindow {
  Q_OBJECT

 public:
  StandinWindow(WindowContext context, StandinSpec design);

  void Accept();
  void Cancel();

 private:
  WindowContext context_;
  StandinSpec spec_;
  QRadioButton* optLinear_ = nullptr;
  QRadioButton* optEquivalent_ = nullptr;
};

// The stand-in of each window kind (nullptr for the kinds whose buttons stay hidden).
QWidget* CreateStandin(AppWindow kind, WindowContext& context);

}  // namespace grova
