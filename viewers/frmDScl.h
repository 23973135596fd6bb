// "深度スケール設定": the depth axis of the depth figures: the range shown, in metres or as
// layer numbers, whether the axis is scaled by depth or gives every layer the same height, and
// the axis length in millimetres. On "閉じる" it writes DepthScaleSettings and rebuilds the
// layers' plot coordinates for the chosen format.
#pragma once

#include <QLineEdit>
#include <QRadioButton>
#include <array>

#include "platform/FormWindow.h"
#include "run/DisplaySettings.h"
#include "run/Results.h"

namespace grova {

class frmDScl : public FormWindow {
  Q_OBJECT

 public:
  frmDScl(DepthScaleSettings& scale, RunResultsPtr results, QWidget* parent = nullptr);

  // comClose "閉じる": stores and closes; a refused range or length keeps the dialog open.
  void Accept();
  void Cancel();  // comCansel "キャンセル"

  // The dialog state.
  float RangeStart() const { return start_; }
  float RangeEnd() const { return end_; }
  float AxisLength() const { return length_; }
  int RangeMode() const { return mode_; }
  int AxisFormat() const { return format_; }

 Q_SIGNALS:
  // The dialog has closed (its values stored or not); the viewer redraws.
  void Closed();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  int LastLayer() const;  // NLAY - 1, the deepest layer of the figure
  float Bottom(int layer) const;
  void ChooseMode(int mode);
  void ChooseFormat(int format);
  void ClampStart();
  void ClampEnd();
  void TakeFocusedField();

  DepthScaleSettings& scale_;
  RunResultsPtr results_;
  float start_ = 0, end_ = 0, length_ = 0;
  int mode_ = 0, format_ = 0;
  bool converting_ = false;

  std::array<QRadioButton*, 2> optDsc_{};
  std::array<QRadioButton*, 2> optDfmt_{};
  QLineEdit* txtDmin_ = nullptr;
  QLineEdit* txtDmax_ = nullptr;
  QLineEdit* txtDScl_ = nullptr;
};

// Messages of the depth-scale dialog.
QString DepthRangeMessage();  // "表示範囲の終わりは始めより深くしてください"
QString DepthAxisLengthMessage();  // "表示長さは 0 ～ 1000 mm の範囲で入力してください"

}  // namespace grova
