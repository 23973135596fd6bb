// The result report "GROVA-Zude 解析結果": the depth page of the maxima followed by the
// acceleration sheets of every layer, shown one page at a time, paged by four buttons and
// printed as one job through the print dialog (a PDF file when the dialog chooses one).
//
// The pages are drawn into kept pictures at load and at every resize; paging only switches the
// visible picture. When the results of the program changed since the pages were drawn (a run
// ended while the report was open), the report rebuilds its pages before it shows or prints
// them and keeps the page shown within the new page count.
#pragma once

#include <QLabel>
#include <QPushButton>
#include <vector>

#include "platform/FormWindow.h"
#include "plot/DepthPanel.h"
#include "plot/PlotCanvasBackends.h"
#include "plot/PrintJob.h"
#include "plot/WaveSheet.h"
#include "run/Results.h"

namespace grova {

struct ProgramState;

class frmAllPrint : public FormWindow {
  Q_OBJECT

 public:
  explicit frmAllPrint(ProgramState& state, QWidget* parent = nullptr);

  // The buttons' handlers.
  void ShowPreviousPage();      // comBefore "前ページ"
  void ShowNextPage();          // comNext "次ページ"
  void ShowDepthPage();         // comDep "深度分布図"
  void ShowFirstWaveSheet();    // comWave "加速度波形図"
  void PrintReport();           // comPrintOut "印　　刷"
  void CloseReport();           // comClose "閉じる"
  void WriteSameTimeProfile();  // comDispOut (never visible)

  // Fits the depth page to the window and rebuilds every sheet (each resize).
  void RelayoutReport();
  // Rebuilds the pages when the program's results are not those drawn.
  void RefreshIfResultsChanged();

  int CurrentPage() const { return currentPage_; }
  int ReportSheetCount() const { return reportSheetCount_; }
  // PicResult(k): 0 the depth page, 1..ReportSheetCount the sheets.
  PlotPicture* Page(int k) const;
  QString PageLabelText() const { return lblPage_->text(); }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void LoadReport();
  void ApplyLoadSettings();
  void LayoutDepthPage();
  void FitDepthPage();
  void BuildReportSheets();
  void ShowPage(int page);
  void UpdatePageLabel();
  PlotPicture* EnsurePage(int k);
  const RunResults& Results() const;
  WaveSheetData SheetData() const;

  ProgramState& state_;
  RunResultsPtr drawnResults_;
  DepthPageFrame frame_;
  int currentPage_ = 0;
  int reportSheetCount_ = 0;
  bool loaded_ = false;

  QPushButton* comBefore_ = nullptr;
  QPushButton* comNext_ = nullptr;
  QPushButton* comDep_ = nullptr;
  QPushButton* comWave_ = nullptr;
  QPushButton* comPrintOut_ = nullptr;
  QPushButton* comClose_ = nullptr;
  QPushButton* comDispOut_ = nullptr;
  QLabel* lblPage_ = nullptr;
  std::vector<PlotPicture*> picResult_;
};

// Messages of the report.
QString SameTimeProfileNotice(const QString& folder);  // "<folder>RDisp.out に相対変位値…"

}  // namespace grova
