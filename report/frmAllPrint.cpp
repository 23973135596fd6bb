/*
 * Keeps the report as a row of pictures, index 0 for the depth page and the wave sheets after it.
 * Construction places the controls and draws the pages through LoadReport; a resize goes through
 * RelayoutReport, which refits page 0, gives its geometry to the sheets and shows the current page
 * again. Paging, printing, showing and activation first compare drawnResults_ with the results in
 * the program state, so that pages and data belong to the same run. The display settings live in
 * that shared state, and loading the report changes them in place.
 */
#include "report/frmAllPrint.h"

#include <QEvent>
#include <QResizeEvent>
#include <QShowEvent>
#include <algorithm>

#include "platform/DialogService.h"
#include "platform/Fonts.h"
#include "platform/PlacedControls.h"
#include "platform/QtText.h"
#include "platform/Twips.h"
#include "plot/DisplaySettingsRules.h"
#include "plot/PrintJob.h"
#include "report/SameTimeProfile.h"
#include "state/ProgramState.h"

namespace grova {

namespace {

constexpr int kPageLeftTwips = 240;
// The pages start below the second row of buttons, which ends at 495 + 315 = 810 twips.
constexpr int kPageTopTwips = 960;
// The least height of the window below the pages' top: room for a page to be read at all.
constexpr int kSmallestPageTwips = 2400;

// Stands in while the program has no results. The static object lives until the program ends, so a
// reference to it stays valid after the call.
const RunResults& NoResults() {
  static const RunResults empty;
  return empty;
}

}  // namespace

QString SameTimeProfileNotice(const QString& folder) {
  return folder + QString::fromUtf8(kSameTimeProfileName) +
         QString::fromUtf8(" に相対変位値・他（同時刻）を保存します．");
}

frmAllPrint::frmAllPrint(ProgramState& state, QWidget* parent)
    : FormWindow(QString::fromUtf8("GROVA-Zude 解析結果"), parent), state_(state) {
  setObjectName(QStringLiteral("frmAllPrint"));
  // Closing destroys the window, so it must be created with new, and no pointer to it may be used
  // after the close.
  setAttribute(Qt::WA_DeleteOnClose);
  // The report is sized to the design and may then be resized or maximised by the user;
  // every resize fits the depth page to the window again.
  SetOuterSizeTwips(9615, 10155);
  // The design size is taken before the size limit and the window flags change, and is set again
  // after them.
  const QSize design = size();
  setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::WindowMinMaxButtonsHint);
  resize(design);

  comBefore_ = MakeControl<QPushButton>(this, "comBefore", "前ページ", 495, 120, 1200, 270);
  comNext_ = MakeControl<QPushButton>(this, "comNext", "次ページ", 1995, 120, 1260, 270);
  comDep_ = MakeControl<QPushButton>(this, "comDep", "深度分布図", 3615, 120, 1365, 255);
  comWave_ = MakeControl<QPushButton>(this, "comWave", "加速度波形図", 5220, 120, 1365, 255);
  comPrintOut_ = MakeControl<QPushButton>(this, "comPrintOut", "印　　刷", 1530, 495, 1680, 315);
  comClose_ = MakeControl<QPushButton>(this, "comClose", "閉じる", 4230, 480, 1680, 315);
  comDispOut_ = MakeControl<QPushButton>(
      this, "comDispOut", "最大値を示す時間の相対変位値出力", 900, 7680, 5175, 420);
  comDispOut_->setVisible(false);
  lblPage_ = MakeLabel(this, "lblPage", "Page0/0", 6495, 645);
  lblPage_->setFont(DesignFont(GothicName(), 9.75));
  // The label's geometry enters the minimum width below, so it must have its final font and size
  // by then.
  lblPage_->adjustSize();  // to the text in its own font
  // The window may be made smaller, but never so small that its buttons or the page label are
  // cut off, nor that no page is left under them.
  QRect controls;
  // comDispOut_ is left out because it is hidden and must not widen the smallest window.
  for (const QWidget* w : {static_cast<QWidget*>(comBefore_),
                           static_cast<QWidget*>(comNext_),
                           static_cast<QWidget*>(comDep_),
                           static_cast<QWidget*>(comWave_),
                           static_cast<QWidget*>(comPrintOut_),
                           static_cast<QWidget*>(comClose_),
                           static_cast<QWidget*>(lblPage_)}) {
    controls |= w->geometry();
  }
  // QRect::right() is the last pixel inside the rectangle, hence the + 1. The height allows 960 +
  // 2400 = 3360 twips.
  setMinimumSize(controls.right() + 1 + TwipsToPixels(kPageLeftTwips),
                 TwipsToPixels(kPageTopTwips + kSmallestPageTwips));

  connect(comBefore_, &QPushButton::clicked, this, &frmAllPrint::ShowPreviousPage);
  connect(comNext_, &QPushButton::clicked, this, &frmAllPrint::ShowNextPage);
  connect(comDep_, &QPushButton::clicked, this, &frmAllPrint::ShowDepthPage);
  connect(comWave_, &QPushButton::clicked, this, &frmAllPrint::ShowFirstWaveSheet);
  connect(comPrintOut_, &QPushButton::clicked, this, &frmAllPrint::PrintReport);
  connect(comClose_, &QPushButton::clicked, this, &frmAllPrint::CloseReport);
  connect(comDispOut_, &QPushButton::clicked, this, &frmAllPrint::WriteSameTimeProfile);

  // The pictures are drawn only now, when the controls exist: LoadReport writes to lblPage_.
  LoadReport();
  CenterForm(this);
}

// The data of the pages as drawn, which may be older than state_.results until a refresh. The
// reference must not be held across a refresh, because ApplyLoadSettings replaces the pointer
// behind it.
const RunResults& frmAllPrint::Results() const {
  return drawnResults_ ? *drawnResults_ : NoResults();
}

WaveSheetData frmAllPrint::SheetData() const {
  const RunResults& r = Results();
  return WaveSheetData{r.waves, r.NLAY, r.StepCount, r.DT};
}

// Gives null outside the pictures made so far. A picture left over from a report with more sheets
// is still returned, though it is hidden.
PlotPicture* frmAllPrint::Page(int k) const {
  if (k < 0 || k >= static_cast<int>(picResult_.size())) return nullptr;
  return picResult_[static_cast<std::size_t>(k)];
}

// Creates the missing pictures up to k: with only page 0 present, k = 3 adds 1, 2 and 3. The
// window owns them as their parent and the vector only points to them. k must not be negative, as
// the index is not checked.
PlotPicture* frmAllPrint::EnsurePage(int k) {
  while (static_cast<int>(picResult_.size()) <= k) {
    auto* picture = new PlotPicture(this);
    picture->setObjectName(QStringLiteral("PicResult%1").arg(picResult_.size()));
    picture->setVisible(false);
    // Puts the picture beneath the controls, so that a page never covers a button.
    picture->lower();
    picResult_.push_back(picture);
  }
  return picResult_[static_cast<std::size_t>(k)];
}

// The settings the report takes at its load (and again for new results): the normalised depth
// range and the span the depth scale rests on.
void frmAllPrint::ApplyLoadSettings() {
  // Comes first, because the normalisation below reads the layer count through Results(). The
  // pointer is also what later refreshes compare, so a new results object counts as a change.
  drawnResults_ = state_.results;
  NormaliseDepthScale(state_.display.depthScale, Results().NLAY);
  frame_.DepthSpan = state_.display.depthScale.DepthMax - state_.display.depthScale.DepthMin;
}

// The order matters: the settings and both header values must be in place before the depth page is
// drawn, and the sheets copy the geometry that page has been given. loaded_ is set near the end,
// so a resize arriving earlier does nothing.
void frmAllPrint::LoadReport() {
  EnsurePage(0)->setVisible(true);
  frame_.HeaderTopTwips = 400;
  ApplyLoadSettings();
  ResetReportDepthItems(state_.display.depthView);
  frame_.HeaderHeightMm = 18.5f;
  LayoutDepthPage();
  BuildReportSheets();
  currentPage_ = 0;
  loaded_ = true;
  UpdatePageLabel();
}

// The first layout takes its shape from the depth scale and not from the window size; later
// layouts go through FitDepthPage.
void frmAllPrint::LayoutDepthPage() {
  const DepthPageShape shape = LoadDepthPageShape(state_.display.depthScale);
  PlotPicture* page = EnsurePage(0);
  PlaceTwips(page, kPageLeftTwips, kPageTopTwips, shape.widthTwips, shape.heightTwips);
  // The frame carries the scale into the drawing, so it must be set before DrawDepthPage.
  frame_.MmPerTwip = shape.MmPerTwip();
  PlotCanvas& canvas = page->canvas();
  canvas.Scale(0, 0, shape.scaleWidth, shape.scaleHeight);
  const RunResults& r = Results();
  const DepthFigureData data{r.max, r.NLAY, state_.display.depthView, state_.display.depthScale};
  DrawDepthPage(canvas, data, frame_, DepthPageStyle::ReportScreen());
  page->update();
}

void frmAllPrint::FitDepthPage() {
  // The fit leaves 350 twips of the window's width and height. The page starts 960 twips down,
  // so the height also gives up what lies above the page, and keeps below it the margin it has on
  // the right: otherwise the window's lower edge would cut off the sheets' titles.
  const int rightMarginTwips = 350 - kPageLeftTwips;
  // The fit itself takes off 350 twips, so only the rest is removed here: 960 + 110 - 350 = 720.
  // In all the page is 1070 twips lower than the window, 960 above it and 110 below.
  const int heightForFit = PixelsToTwips(height()) - (kPageTopTwips + rightMarginTwips - 350);
  const auto shape = FitDepthPageShape(PixelsToTwips(width()), heightForFit);
  if (!shape) return;  // no room for the page (minimised): the pages stay as they are
  PlotPicture* page = EnsurePage(0);
  PlaceTwips(page, kPageLeftTwips, kPageTopTwips, shape->widthTwips, shape->heightTwips);
  frame_.MmPerTwip = shape->MmPerTwip();
  PlotCanvas& canvas = page->canvas();
  // The picture already holds the page at its former size, so it is cleared before it is drawn
  // again.
  canvas.Cls();
  canvas.Scale(0, 0, shape->scaleWidth, shape->scaleHeight);
  const RunResults& r = Results();
  const DepthFigureData data{r.max, r.NLAY, state_.display.depthView, state_.display.depthScale};
  DrawDepthPage(canvas, data, frame_, DepthPageStyle::ReportScreen());
  page->update();
}

void frmAllPrint::BuildReportSheets() {
  // Each sheet takes the place and size of the depth page, so that page must be laid out first.
  const QRect pageGeometry = EnsurePage(0)->geometry();
  const WaveSheetData data = SheetData();
  const WaveSheetStyle style = WaveSheetStyle::ReportScreen();
  // The namespace is written out because the member function of the same name would otherwise hide
  // the free one. The callback supplies the canvas of sheet k and creates its picture when needed.
  reportSheetCount_ =
      grova::BuildReportSheets(state_.display.waveSheets, data, style, [&](int k) -> PlotCanvas& {
        PlotPicture* sheet = EnsurePage(k);
        sheet->setGeometry(pageGeometry);
        sheet->update();
        return sheet->canvas();
      });
  // Pictures beyond the sheets of these results are not pages any more.
  for (int k = reportSheetCount_ + 1; k < static_cast<int>(picResult_.size()); ++k) {
    picResult_[static_cast<std::size_t>(k)]->setVisible(false);
  }
}

void frmAllPrint::RelayoutReport() {
  // Resize events can arrive while the window is still being built, before there are pages to fit.
  if (!loaded_) return;
  // The settings are taken again only for new results; a plain resize keeps them as they are.
  if (drawnResults_ != state_.results) ApplyLoadSettings();
  FitDepthPage();
  BuildReportSheets();
  // With page 7 shown and new results of only 5 sheets, page 5 is shown.
  ShowPage(std::min(currentPage_, reportSheetCount_));
}

void frmAllPrint::RefreshIfResultsChanged() {
  if (loaded_ && drawnResults_ != state_.results) RelayoutReport();
}

void frmAllPrint::resizeEvent(QResizeEvent* event) {
  FormWindow::resizeEvent(event);
  RelayoutReport();
}

void frmAllPrint::showEvent(QShowEvent* event) {
  FormWindow::showEvent(event);
  // A run may have ended while the window was hidden.
  RefreshIfResultsChanged();
}

void frmAllPrint::changeEvent(QEvent* event) {
  FormWindow::changeEvent(event);
  // The event comes on losing activation as well as on gaining it; only gaining it leads to a
  // check.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) RefreshIfResultsChanged();
}

void frmAllPrint::ShowPage(int page) {
  // Limits the page to those of the present results, so with no sheets a request for page 1 shows
  // the depth page.
  page = std::clamp(page, 0, reportSheetCount_);
  for (int k = 0; k < static_cast<int>(picResult_.size()); ++k) {
    picResult_[static_cast<std::size_t>(k)]->setVisible(k == page);
  }
  currentPage_ = page;
  UpdatePageLabel();
}

void frmAllPrint::UpdatePageLabel() {
  lblPage_->setText(ToQString(ReportPageLabel(currentPage_, reportSheetCount_)));
  lblPage_->adjustSize();
}

void frmAllPrint::ShowPreviousPage() {
  // The refresh comes before the test, as it can change both the current page and the sheet count.
  RefreshIfResultsChanged();
  if (currentPage_ > 0) ShowPage(currentPage_ - 1);
}

void frmAllPrint::ShowNextPage() {
  RefreshIfResultsChanged();
  if (currentPage_ < reportSheetCount_) ShowPage(currentPage_ + 1);
}

void frmAllPrint::ShowDepthPage() {
  RefreshIfResultsChanged();
  ShowPage(0);
}

void frmAllPrint::ShowFirstWaveSheet() {
  RefreshIfResultsChanged();
  ShowPage(1);
}

void frmAllPrint::CloseReport() {
  CloseByProgram();
}

void frmAllPrint::PrintReport() {
  RefreshIfResultsChanged();
  // The pages are drawn anew on the paper canvas with the paper styles, not copied from the
  // screen. They share frame_ with the screen, so the refresh above must come first.
  PrintOrReport(this, 1, [this](PlotCanvas& paper, int) {
    const RunResults& r = Results();
    const DepthFigureData data{r.max, r.NLAY, state_.display.depthView, state_.display.depthScale};
    PrintDepthPage(paper, data, frame_, DepthPageStyle::ReportPaper());
    // Sets portrait between the depth page and the sheets, so the sheets start from a known
    // orientation.
    paper.SetOrientation(PageSetup::kPortrait);
    PrintWaveSheets(paper, state_.display.waveSheets, SheetData(), WaveSheetStyle::ReportPaper());
  });
}

void frmAllPrint::WriteSameTimeProfile() {
  RefreshIfResultsChanged();
  const QString folder = ToQString(state_.paths.CaseFolder);
  ShowMessage(this, SameTimeProfileNotice(folder));
  // The name is appended directly, so CaseFolder must end with its separator.
  const std::string path = state_.paths.CaseFolder + kSameTimeProfileName;
  std::string error;
  // The notice has already been shown at this point, so a success adds no message and only a
  // failure shows a second one.
  if (!WriteSameTimeProfileFile(path, Results(), error)) {
    ShowMessage(this,
                folder + QString::fromUtf8(kSameTimeProfileName) +
                    QString::fromUtf8(" を保存できませんでした．") +
                    (error.empty() ? QString() : QStringLiteral("\n") + ToQString(error)),
                MessageButtons::Ok,
                MessageIcon::Exclamation);
  }
}

}  // namespace grova
