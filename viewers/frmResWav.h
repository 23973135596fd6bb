// The waveform viewer: the time histories of the last run as the wave sheets the user lays out
// in frmWFormat, one sheet at a time, paged with "戻る" and "進む", printed one job per sheet
// in the sheet's own orientation, and the shown sheet's waves saved as "wave.csv" in the case
// folder. The sheets are the report's wave-sheet engine with the viewer's styles; the viewer
// holds its own drawing state.
#pragma once

#include <QMenuBar>
#include <QPointer>
#include <memory>

#include "platform/FormWindow.h"
#include "plot/PlotCanvasBackends.h"
#include "plot/WaveSheet.h"
#include "run/Results.h"

namespace grova {

struct ProgramState;
class frmWFormat;

class frmResWav : public FormWindow {
  Q_OBJECT

 public:
  // What the next activation does.
  enum class ViewerState {
    NoLayout,   // opens the layout dialog
    DrawFirst,  // draws sheet 1
    Drawn,      // nothing: the sheet drawn stays
  };

  explicit frmResWav(ProgramState& state, QWidget* parent = nullptr);
  // Its settings dialogs close with it.
  ~frmResWav() override;

  void Activate();
  // Menu commands.
  void ShowLayoutDialog();  // menWFormat "波形形式", and a double click
  void PreviousSheet();     // menPre "戻る"
  void NextSheet();         // menNext "進む"
  void PrintSheets();       // menPlot "印刷"
  void SaveShownWaves();    // menSave "表示波形データを保存"
  void CloseViewer();       // menClose "閉じる": hides the window

  int ShownSheet() const { return shownSheet_; }
  ViewerState State() const { return viewerState_; }
  PlotPicture* SheetPicture() const { return picture_; }
  frmWFormat* LayoutDialog() const;
  QMenuBar* Menus() const { return menuBar_; }

 protected:
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void DrawShownSheet();
  int SheetCount() const;
  WaveSheetData Data(const RunResults& results) const;

  ProgramState& state_;
  ViewerState viewerState_ = ViewerState::NoLayout;
  int shownSheet_ = 1;
  QMenuBar* menuBar_ = nullptr;
  PlotPicture* picture_ = nullptr;
  QPointer<frmWFormat> layoutDialog_;
  // The drawing state of the screen sheets, kept with the results it draws.
  RunResultsPtr drawnResults_;
  std::unique_ptr<WaveSheetData> data_;
  WaveSheetStyle screenStyle_ = WaveSheetStyle::ViewerScreen();
  std::unique_ptr<WaveSheetPainter> painter_;
};

// Messages of the waveform viewer.
QString WaveCsvNotice(const QString& path);  // "表示波形データを <path> に保存します"
QString WaveCsvFailedMessage(const QString& path);  // "<path> を保存できませんでした．"

}  // namespace grova
