// "横軸設定": for the nine items of the depth viewer, whether each is shown, its column width,
// its horizontal axis range and grid interval, and for stress and strain the curve style. The
// dialog works on a copy taken when it opens and writes it into DepthViewSettings only when
// the user accepts ("閉じる").
#pragma once

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <array>

#include "platform/FormWindow.h"
#include "run/DisplaySettings.h"

namespace grova {

class frmSetMax : public FormWindow {
  Q_OBJECT

 public:
  explicit frmSetMax(DepthViewSettings& view, QWidget* parent = nullptr);

  // Selects optSel(item), which shows that item (the activation with SelectedItem).
  void SelectItem(int item);
  // comClose "閉じる": stores the copy and closes; a refused value keeps the dialog open.
  void CloseAndApply();
  // The hidden "適用": stores the copy; false (with a message) when a value is refused.
  bool ApplyItemSettings();
  // The hidden "キャンセル": closes without storing.
  void Cancel();

  const DepthViewSettings& WorkingCopy() const { return copy_; }

 Q_SIGNALS:
  // The dialog has closed (its values stored or not); the viewer redraws.
  void Closed();

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowItemSettings();
  // Both false when the width was refused (the message shown, the box holding the width it
  // had, focused and selected).
  bool TakeFocusedField();
  bool TakeWidth();
  void SetHidden(int hidden);
  int Selected() const;

  DepthViewSettings& view_;
  DepthViewSettings copy_;

  QLabel* lblTitl_ = nullptr;
  std::array<QRadioButton*, 2> optView_{};
  QGroupBox* fraSTNR_ = nullptr;
  std::array<QRadioButton*, 2> optSTNR_{};
  QGroupBox* fraSet_ = nullptr;
  QLineEdit* txtLength_ = nullptr;
  QLineEdit* txtMin_ = nullptr;
  QLineEdit* txtMax_ = nullptr;
  QLineEdit* txtInterval_ = nullptr;
  QCheckBox* chkNum_ = nullptr;
  std::array<QRadioButton*, 10> optSel_{};
  bool showing_ = false;
  // Set by a refused width until the box takes a width again or the refusal has stopped a
  // store: the click whose focus change refused the width must not store and close.
  bool widthRefused_ = false;
};

// Messages of the item dialog.
QString ColumnWidthRangeMessage();  // "表示幅は 0 ～ 1000 mm の範囲で入力してください"
QString AxisRangeMessage();  // "表示範囲の最大値は最小値より大きくしてください"

}  // namespace grova
