// The scattering-pattern window: one frequency-dependent damping pattern, chosen from four
// types, each shown as a fixed sketch with the fields of the constants it uses beside the
// sketch's corners. It edits the pattern of the hand-over record (SanranExchange) that the
// opening window filled; "Close" leaves it there for that window to take back.
#pragma once

#include <array>

#include "editors/analysis/SettingWindow.h"
#include "state/ProgramState.h"
#include "state/SanranExchange.h"

namespace grova {

class PlotCanvas;
class PlotPicture;

// The fixed sketch of pattern type 1..4 in the picture's twips (5010 x 3435): the damping
// curve in thick lines, dotted guides from the corners down to the axis, the label of the
// falling part on a white ground.
void DrawScatteringSketch(PlotCanvas& canvas, int type);

class frmSanran : public SettingWindow {
  Q_OBJECT

 public:
  explicit frmSanran(SanranExchange& exchange, QWidget* parent = nullptr);

  // comClose "Close": the pattern is accepted for the window that opened the dialog.
  void Accept();
  // comCancel "Cancel".
  void Cancel();
  // Shows the record's pattern: its type option (with the sketch and the corner fields) and
  // the seven values.
  void ShowPattern();

 private:
  void BuildControls();
  void SelectType(int type);  // optMHTP Click

  SanranExchange& exchange_;
  std::array<QRadioButton*, 5> optMHTP{};  // [1..4]
  std::array<PlotPicture*, 5> PicScFig{};  // [1..4]
  QLineEdit* txtCOEFA = nullptr;
  QLineEdit* txtCOEFB = nullptr;
  QLineEdit* txtFLOW = nullptr;
  QLineEdit* txtFUNDR = nullptr;
  QLineEdit* txtFUPER = nullptr;
  QLineEdit* txtHLOW = nullptr;
  QLineEdit* txtHUPER = nullptr;
};

// A window's pattern button: a type of 0 becomes 1 in `pattern` (the caller's working copy);
// the pattern is handed over for `caller` and the one pattern dialog of the program is shown.
// While that dialog is open it stays with the window that opened it, as long as that window is
// open: a further call only brings it to the front. A dialog left open by a window that has
// closed is handed the new caller's pattern and shows it.
void OpenScatteringPattern(ProgramState& state, SanranCaller caller, ScatteringPattern& pattern);

}  // namespace grova
