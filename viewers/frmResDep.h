// The depth-distribution viewer "最大応答値深度分布": the maxima of the last run as nine
// columns on one depth axis, each on a picture of its own, reordered by dragging a column with
// the mouse and dropping it elsewhere, with the item and depth-scale dialogs and a print of the
// visible columns on one page.
//
// Every activation redraws all nine columns from the current results and settings; the order
// of the pictures is taken from the shared ColumnOrder each time, so the viewer and the report
// never disagree on it. The columns are the report's depth-figure engine with the viewer's
// styles.
#pragma once

#include <QMenuBar>
#include <QPointer>
#include <array>

#include "platform/FormWindow.h"
#include "plot/DepthPanel.h"
#include "plot/PlotCanvasBackends.h"

namespace grova {

struct ProgramState;
class frmSetMax;
class frmDScl;

// The viewer's millimetres per twip (296 mm over its 8000-twip width) and its header.
inline constexpr float kViewerMmPerTwip = 296.0f / 8000.0f;
inline constexpr int kViewerHeaderTopTwips = 400;
inline constexpr float kViewerHeaderHeightMm = 18.5f;
inline constexpr int kViewerItemCount = 9;

class frmResDep : public FormWindow {
  Q_OBJECT

 public:
  explicit frmResDep(ProgramState& state, QWidget* parent = nullptr);
  // Its settings dialogs close with it.
  ~frmResDep() override;

  // The redraw at every activation.
  void Activate();
  // Menu commands.
  void PrintVisibleColumns();  // menPrint "印刷"
  void CloseViewer();          // menClose "閉じる"
  void ShowScaleDialog();      // menScaleDep "深度スケールの設定"
  void ShowItemDialog();       // menSelectV "表示項目の設定"

  // The column picture of an item 1..9 (nullptr otherwise) and the item at a position 1..9.
  PlotPicture* ColumnOf(int item) const;
  int ItemAt(int position) const;
  int VisibleColumnCount() const { return visibleCount_; }
  float DepthSpan() const { return depthSpan_; }
  frmSetMax* ItemDialog() const;
  frmDScl* ScaleDialog() const;
  QMenuBar* Menus() const { return menuBar_; }

  // The reorder at the mouse release on the column of `item`; x in pixels of that column.
  void DropColumn(int item, int xPixels);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  DepthFigureData Data();
  DepthPageFrame ScreenFrame() const;
  void DrawColumn(int item);
  void OrderColumns();
  void LayoutColumns();
  void DrawPickBox(int item, const QColor& color);
  int ItemOfPicture(const QObject* picture) const;
  void ShowItemDialogOn(int item);

  ProgramState& state_;
  QMenuBar* menuBar_ = nullptr;
  QWidget* area_ = nullptr;
  std::array<PlotPicture*, kViewerItemCount + 1> pictures_{};  // by item
  std::array<int, kViewerItemCount + 1> widthTwips_{};         // by item, as last drawn
  std::array<int, kViewerItemCount + 1> order_{};              // by position: the item shown
  int visibleCount_ = kViewerItemCount;
  float depthSpan_ = 0;
  QPointer<frmSetMax> itemDialog_;
  QPointer<frmDScl> scaleDialog_;
};

// "印刷する項目がありません．"
QString NothingToPrintMessage();

}  // namespace grova
