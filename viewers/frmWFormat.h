// "どれをどのくらい表示するのかを決める": the layout of the waveform viewer's sheets: how many
// sheets, and for each sheet how many panels, which history each panel shows (chosen from a
// grid of layers by kind), the seconds shown, the amplitude scales, the title and the paper
// orientation. It edits WaveSheetLayout in place; "作図" closes it.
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
#include "run/Results.h"

namespace grova {

class EntryFieldRule;

inline constexpr int kLayerGridRows = 12;

class frmWFormat : public FormWindow {
  Q_OBJECT

 public:
  frmWFormat(WaveSheetLayout& layout, RunResultsPtr results, QWidget* parent = nullptr);

  void ShowSheetLayout();
  void SelectWaveRow(int row);
  void PressKindButton(int gridRow, WaveKind kind);  // grid row 0..11
  void ClearSelectedSlot();                          // comDEL
  void ScrollGrid(int by);                           // comUP -1, comUP2 -12, comDOWN 1, comDOWN2 12
  void ShowPreviousSheet();                          // comBefore
  void ShowNextSheet();                              // comNext
  void Draw();                                       // comDraw "作図"

  int ShownSheet() const { return shownSheet_; }
  int SelectedSlot() const { return selectedSlot_; }
  int GridOffset() const { return gridOffset_; }
  QString RowText(int row) const;  // the text of picNumber(row)

 Q_SIGNALS:
  void Closed();

 protected:
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::size_t Sheet() const { return static_cast<std::size_t>(shownSheet_); }
  int WaveCount() const;
  int NLAY() const { return results_->NLAY; }
  void ShowLayerGrid();
  void DrawWaveRow(int row);
  void SelectNextWave();
  void TakeSheetCount();
  void TakeWaveCount();
  void TakeSheetLength();
  void TakeScale();
  void Refuse(QLineEdit* field, const QString& message);

  WaveSheetLayout& layout_;
  RunResultsPtr results_;
  int shownSheet_ = 1;
  int selectedSlot_ = 1;
  int highlighted_ = 1;
  int gridOffset_ = 0;

  EntryFieldRule* entry_ = nullptr;
  QLineEdit* txtNP_ = nullptr;
  QLineEdit* txtNWP_ = nullptr;
  QLineEdit* txtXscl_ = nullptr;
  QLineEdit* txtYscl_ = nullptr;
  QLineEdit* txtPTitl_ = nullptr;
  QCheckBox* chkOver_ = nullptr;
  QCheckBox* chkALL_ = nullptr;
  QGroupBox* fraFormat_ = nullptr;
  QPushButton* comBefore_ = nullptr;
  QPushButton* comNext_ = nullptr;
  QPushButton* comDEL_ = nullptr;
  std::array<QRadioButton*, 3> optOrient_{};
  std::array<QLabel*, kMaxSheetWaves + 1> picNumber_{};
  std::array<QLabel*, kLayerGridRows> lblTitl_{};
  std::array<WaveKindTable<QPushButton*>, kLayerGridRows> kindButtons_{};
};

// Messages of the layout dialog.
QString SheetCountMessage();  // "波形出力枚数は 1 ～ 20 の整数を入力してください"
QString WaveCountMessage();  // "出力する波形の数は 1 ～ 20 の整数を入力してください"
QString SheetLengthMessage();  // "波形長さ（秒）は 0 以上の数値を入力してください"
QString WaveScaleMessage();  // "縦軸スケールには数値を入力してください"

}  // namespace grova
