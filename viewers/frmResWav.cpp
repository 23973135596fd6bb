/*
 * Runs the waveform window as a small state machine around its layout dialog. The first activation
 * opens the dialog and disables the window; closing the dialog enables the window and activates it
 * again, which draws sheet 1, and later activations leave the picture alone. Paging goes through
 * the same drawing method, which fits the painter, the window size and the title to the sheet.
 * Printing and saving read the same shared layout and results but leave the window's picture as it
 * is.
 */
#include "viewers/frmResWav.h"

#include <QEvent>
#include <QMouseEvent>
#include <QShowEvent>
#include <algorithm>

#include "case/TextFile.h"
#include "platform/DialogService.h"
#include "platform/Fonts.h"
#include "platform/Hourglass.h"
#include "platform/ModelessWindow.h"
#include "platform/QtText.h"
#include "platform/Twips.h"
#include "plot/PrintJob.h"
#include "state/ProgramState.h"
#include "viewers/WaveCsv.h"
#include "viewers/frmWFormat.h"

namespace grova {

namespace {

// Stands in for a null results pointer, so the callers can work on a reference either way; static,
// so that reference outlives the call.
const RunResults& NoResults() {
  static const RunResults empty;
  return empty;
}

}  // namespace

QString WaveCsvNotice(const QString& path) {
  return QString::fromUtf8("表示波形データを ") + path + QString::fromUtf8(" に保存します");
}

QString WaveCsvFailedMessage(const QString& path) {
  return path + QString::fromUtf8(" を保存できませんでした．");
}

frmResWav::frmResWav(ProgramState& state, QWidget* parent)
    : FormWindow(QString::fromUtf8("波形の表示"), parent), state_(state) {
  setObjectName(QStringLiteral("frmResWav"));
  setFont(DesignFont(GothicName(), 9));
  SetOuterSizeTwips(7875, 4965);

  menuBar_ = new QMenuBar(this);
  QMenu* file = menuBar_->addMenu(QString::fromUtf8("ファイル"));
  file->setObjectName(QStringLiteral("menMENU0"));
  file->addAction(QString::fromUtf8("波形形式"), this, [this] { ShowLayoutDialog(); })
      ->setObjectName(QStringLiteral("menWFormat"));
  QMenu* print = file->addMenu(QString::fromUtf8("印刷関係"));
  print->setObjectName(QStringLiteral("IDM_Print"));
  QAction* printerSet = print->addAction(QString::fromUtf8("プリンタの変更"));
  printerSet->setObjectName(QStringLiteral("men_PrinterSet"));
  printerSet->setVisible(false);
  print->addAction(QString::fromUtf8("印刷"), this, [this] { PrintSheets(); })
      ->setObjectName(QStringLiteral("menPlot"));
  file->addAction(QString::fromUtf8("表示波形データを保存"), this, [this] { SaveShownWaves(); })
      ->setObjectName(QStringLiteral("menSave"));
  file->addAction(QString::fromUtf8("閉じる"), this, [this] { CloseViewer(); })
      ->setObjectName(QStringLiteral("menClose"));
  QMenu* view = menuBar_->addMenu(QString::fromUtf8("表示"));
  view->setObjectName(QStringLiteral("menMENU1"));
  view->addAction(QString::fromUtf8("戻る"), this, [this] { PreviousSheet(); })
      ->setObjectName(QStringLiteral("menPre"));
  view->addAction(QString::fromUtf8("進む"), this, [this] { NextSheet(); })
      ->setObjectName(QStringLiteral("menNext"));

  picture_ = new PlotPicture(this);
  picture_->setObjectName(QStringLiteral("picSheet"));
  // A double click over the picture goes to the picture first, so the window has to watch it to
  // open the layout dialog.
  picture_->installEventFilter(this);
  // The menu bar is placed by hand, so its height, measured after the menus are added, is taken
  // off the picture.
  const int menuHeight = menuBar_->sizeHint().height();
  menuBar_->setGeometry(0, 0, width(), menuHeight);
  picture_->setGeometry(0, menuHeight, width(), height() - menuHeight);

  CenterForm(this);
  MoveToTopLeft(this);
}

// The dialog is created without a parent, so Qt would not delete it with this window. The pointer
// is null when no dialog is open, and deleting null does nothing.
frmResWav::~frmResWav() {
  delete layoutDialog_.data();
}

frmWFormat* frmResWav::LayoutDialog() const {
  return layoutDialog_.data();
}

// Holds the stored count in range: 0 gives 1, so there is a sheet to draw or print, and a count
// above kMaxSheets gives kMaxSheets.
int frmResWav::SheetCount() const {
  return std::clamp<int>(state_.display.waveSheets.SheetCount, 1, kMaxSheets);
}

WaveSheetData frmResWav::Data(const RunResults& r) const {
  // The viewer's record is the step count of the histories read.
  return WaveSheetData{r.waves, r.NLAY, r.waves.WaveStepCount, r.DT};
}

// A platform that does activate the window brings a second Activate after this one. It changes
// nothing: by then the window is either disabled by its dialog or already drawn.
void frmResWav::showEvent(QShowEvent* event) {
  FormWindow::showEvent(event);
  // "閉じる" only hides the viewer; its state and picture stay for the next showing.
  setAttribute(Qt::WA_DeleteOnClose, false);
  // Where the platform activates nothing (offscreen), the showing stands for the activation.
  if (!event->spontaneous()) Activate();
}

// The event also comes when the window loses activation; isActiveWindow sorts that case out.
void frmResWav::changeEvent(QEvent* event) {
  FormWindow::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) Activate();
}

void frmResWav::Activate() {
  if (!isEnabled()) return;  // the layout dialog is open
  switch (viewerState_) {
    case ViewerState::NoLayout:
      ShowLayoutDialog();
      break;
    case ViewerState::DrawFirst:
      shownSheet_ = 1;
      DrawShownSheet();
      viewerState_ = ViewerState::Drawn;
      break;
    case ViewerState::Drawn:
      break;
  }
}

// The state is set before the dialog opens, so however the dialog closes, the next activation
// starts over: opened from sheet 3, it brings the user back to sheet 1.
void frmResWav::ShowLayoutDialog() {
  viewerState_ = ViewerState::DrawFirst;
  if (layoutDialog_) {
    BringToFront(layoutDialog_);
    return;
  }
  layoutDialog_ = new frmWFormat(state_.display.waveSheets, state_.results);
  // The order matters: Activate returns at once on a disabled window, so enabling comes first. A
  // viewer hidden by then keeps DrawFirst and draws at its next showing.
  connect(layoutDialog_, &frmWFormat::Closed, this, [this] {
    layoutDialog_ = nullptr;
    setEnabled(true);
    if (isVisible()) Activate();
  });
  setEnabled(false);
  layoutDialog_->show();
}

void frmResWav::DrawShownSheet() {
  HourglassGuard hourglass;
  // The painter is kept between sheets and renewed when the results pointer differs; the contents
  // are not compared. It is built from *data_, so the two are replaced together, data first.
  if (!painter_ || drawnResults_ != state_.results) {
    drawnResults_ = state_.results;
    data_ = std::make_unique<WaveSheetData>(Data(drawnResults_ ? *drawnResults_ : NoResults()));
    painter_ = std::make_unique<WaveSheetPainter>(*data_, state_.display.waveSheets, screenStyle_);
  }
  WaveSheetLayout& layout = state_.display.waveSheets;
  // Sheet numbers count from 1 and index WaveCode directly, so the number is clamped before use:
  // sheet 5 of a layout cut to 3 sheets becomes 3.
  shownSheet_ = std::clamp(shownSheet_, 1, SheetCount());
  const auto k = static_cast<std::size_t>(shownSheet_);
  // A code whose layer lies beyond NLAY + 1 (left from a run with more layers) is dropped.
  for (int s = 1; s <= kMaxSheetWaves; ++s) {
    // A reference, so a dropped code is cleared in the shared layout and not just in this drawing.
    // With NLAY 10, a code for layer 11 stays and one for layer 12 becomes 0.
    std::int16_t& code = layout.WaveCode[k][static_cast<std::size_t>(s)];
    if (SlotOfCode(code).layer > data_->NLAY + 1) code = 0;
  }
  const bool portrait = ViewerSheetIsPortrait(layout, shownSheet_);
  SetOuterSizeTwips(portrait ? 5700 : 8000, portrait ? 8650 : 6350);
  // The menu bar lies inside the client area here: the window grows by it, so the sheet keeps
  // the shape of its paper.
  const int menuHeight = menuBar_->sizeHint().height();
  // Read before the menu's height is added. The outer size is set anew for each drawing, so the
  // height does not pile up from sheet to sheet: a 400-pixel sheet under a 20-pixel menu gives 420
  // each time.
  const QSize sheet = size();
  setFixedSize(sheet.width(), sheet.height() + menuHeight);
  menuBar_->setGeometry(0, 0, width(), menuHeight);
  picture_->setGeometry(0, menuHeight, sheet.width(), sheet.height());
  PlotCanvas& canvas = picture_->canvas();
  canvas.SetFontName(GothicName());
  painter_->DrawSheet(canvas, shownSheet_);
  picture_->update();
  setWindowTitle(QString::fromUtf8("時刻歴波形  ") + QString::number(shownSheet_) +
                 QStringLiteral("/") + QString::number(layout.SheetCount));
}

void frmResWav::PreviousSheet() {
  if (shownSheet_ <= 1) return;
  --shownSheet_;
  DrawShownSheet();
}

void frmResWav::NextSheet() {
  if (shownSheet_ >= state_.display.waveSheets.SheetCount) return;
  ++shownSheet_;
  DrawShownSheet();
}

void frmResWav::PrintSheets() {
  HourglassGuard hourglass;
  const RunResultsPtr results = state_.results;
  const WaveSheetData data = Data(results ? *results : NoResults());
  const WaveSheetStyle style = WaveSheetStyle::ViewerPaper();
  // The print run has a drawing state of its own: the window keeps its sheet and picture.
  WaveSheetPainter painter(data, state_.display.waveSheets, style);
  // Jobs count from 0 and sheets from 1, so job 0 prints sheet 1.
  PrintOrReport(this, SheetCount(), [&](PlotCanvas& paper, int job) {
    paper.SetFontName(GothicName());
    painter.DrawSheet(paper, job + 1);
  });
}

void frmResWav::SaveShownWaves() {
  // Nothing is put between folder and name, so CaseFolder has to end in its own separator.
  const std::string path = state_.paths.CaseFolder + kWaveCsvName;
  const QString shownPath = ToQString(path);
  ShowMessage(this, WaveCsvNotice(shownPath));
  const RunResults& r = state_.results ? *state_.results : NoResults();
  const auto lines = WaveCsvLines(
      state_.display.waveSheets, shownSheet_, r.waves, r.NLAY, r.waves.WaveStepCount, r.DT);
  // Stays empty when no case folder is set, because the test then stops before writing; the
  // message is in that case the path sentence alone.
  std::string error;
  // Written beside the old file and renamed over it: a failure leaves the old file whole.
  if (state_.paths.CaseFolder.empty() || !WriteTextLines(path, lines, error)) {
    ShowMessage(this,
                WaveCsvFailedMessage(shownPath) +
                    (error.empty() ? QString() : QStringLiteral("\n") + ToQString(error)),
                MessageButtons::Ok,
                MessageIcon::Exclamation);
  }
}

void frmResWav::CloseViewer() {
  hide();
}

void frmResWav::mouseDoubleClickEvent(QMouseEvent* event) {
  FormWindow::mouseDoubleClickEvent(event);
  ShowLayoutDialog();
}

bool frmResWav::eventFilter(QObject* watched, QEvent* event) {
  // Returning true ends the event here; passed on, it could reach the window's own handler and ask
  // for the dialog a second time.
  if (watched == picture_ && event->type() == QEvent::MouseButtonDblClick) {
    ShowLayoutDialog();
    return true;
  }
  return FormWindow::eventFilter(watched, event);
}

}  // namespace grova
