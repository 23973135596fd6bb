#include "viewers/frmResDep.h"

#include <QEvent>
#include <QMouseEvent>
#include <QShowEvent>
#include <algorithm>
#include <cmath>

#include "platform/DialogService.h"
#include "platform/Fonts.h"
#include "platform/ModelessWindow.h"
#include "platform/Twips.h"
#include "plot/DisplaySettingsRules.h"
#include "plot/PrintJob.h"
#include "state/ProgramState.h"
#include "viewers/frmDScl.h"
#include "viewers/frmSetMax.h"

namespace grova {

namespace {

struct ColumnDesign {
  const char* name;
  int widthTwips;
};

// By item: the column pictures and their design widths.
constexpr ColumnDesign kColumns[kViewerItemCount + 1] = {
    {"", 0},
    {"picDep", 541},
    {"picVs", 541},
    {"picRt", 541},
    {"picAcc", 946},
    {"picVel", 946},
    {"PicRDis", 946},
    {"picStress", 946},
    {"picStrain", 946},
    {"picPWP", 946},
};

constexpr int kFirstColumnLeftTwips = 500;
constexpr int kColumnOverlapTwips = 12;
// The plot top of a column picture, in twips below its top edge (the header's height).
constexpr int kPlotTopTwips = 500;
// Pictures are kept to a sane size whatever a setting holds (a column at most 1000 mm wide,
// an axis at most 1000 mm long).
constexpr float kLargestColumnMm = 1000;

// One empty set for the life of the program, so drawing and printing work when there are no
// results.
const RunResults& NoResults() {
  static const RunResults empty;
  return empty;
}

int TwipsOfMm(float mm) {
  // NaN and infinity become 0 first, because std::clamp passes a NaN through and lround cannot
  // turn it into a usable number.
  const float clamped = std::clamp(std::isfinite(mm) ? mm : 0.0f, 0.0f, kLargestColumnMm);
  return static_cast<int>(std::lround(clamped / kViewerMmPerTwip));
}

}  // namespace

QString NothingToPrintMessage() {
  return QString::fromUtf8("印刷する項目がありません．");
}

frmResDep::frmResDep(ProgramState& state, QWidget* parent)
    : FormWindow(QString::fromUtf8("最大応答値深度分布"), parent), state_(state) {
  setObjectName(QStringLiteral("frmResDep"));
  setAttribute(Qt::WA_DeleteOnClose);
  setFont(DesignFont(GothicName(), 9));
  setAutoFillBackground(true);
  QPalette white = palette();
  white.setColor(QPalette::Window, Qt::white);
  setPalette(white);
  SetOuterSizeTwips(8000, 6000);

  menuBar_ = new QMenuBar(this);
  menuBar_->setObjectName(QStringLiteral("menuBar"));
  QMenu* file = menuBar_->addMenu(QString::fromUtf8("ﾌｧｲﾙ"));
  file->setObjectName(QStringLiteral("menFile"));
  QAction* print =
      file->addAction(QString::fromUtf8("印刷"), this, [this] { PrintVisibleColumns(); });
  print->setObjectName(QStringLiteral("menPrint"));
  QAction* close = file->addAction(QString::fromUtf8("閉じる"), this, [this] { CloseViewer(); });
  close->setObjectName(QStringLiteral("menClose"));
  QMenu* edit = menuBar_->addMenu(QString::fromUtf8("編集"));
  edit->setObjectName(QStringLiteral("menEdit"));
  QAction* scale =
      edit->addAction(QString::fromUtf8("深度スケールの設定"), this, [this] { ShowScaleDialog(); });
  scale->setObjectName(QStringLiteral("menScaleDep"));
  QAction* items =
      edit->addAction(QString::fromUtf8("表示項目の設定"), this, [this] { ShowItemDialog(); });
  items->setObjectName(QStringLiteral("menSelectV"));

  area_ = new QWidget(this);
  area_->setObjectName(QStringLiteral("area"));
  for (int item = 1; item <= kViewerItemCount; ++item) {
    auto* picture = new PlotPicture(area_);
    picture->setObjectName(QString::fromUtf8(kColumns[item].name));
    picture->installEventFilter(this);
    widthTwips_[static_cast<std::size_t>(item)] = kColumns[item].widthTwips;
    PlaceTwips(
        picture, kFirstColumnLeftTwips, kViewerHeaderTopTwips, kColumns[item].widthTwips, 4500);
    pictures_[static_cast<std::size_t>(item)] = picture;
  }

  // A new window starts from the order of the items; the positions behind 9 are the report's.
  DepthViewSettings& view = state_.display.depthView;
  for (int p = 1; p <= kViewerItemCount; ++p)
    view.ColumnOrder[static_cast<std::size_t>(p)] = static_cast<std::int16_t>(p);

  CenterForm(this);
  MoveToTopLeft(this);
}

frmResDep::~frmResDep() {
  // The dialogs are created without a parent and work on the shared state, so the viewer deletes
  // those still open; deleting a null pointer does nothing.
  delete itemDialog_.data();
  delete scaleDialog_.data();
}

PlotPicture* frmResDep::ColumnOf(int item) const {
  if (item < 1 || item > kViewerItemCount) return nullptr;
  return pictures_[static_cast<std::size_t>(item)];
}

int frmResDep::ItemAt(int position) const {
  if (position < 1 || position > kViewerItemCount) return 0;
  return order_[static_cast<std::size_t>(position)];
}

frmSetMax* frmResDep::ItemDialog() const {
  return itemDialog_.data();
}

frmDScl* frmResDep::ScaleDialog() const {
  return scaleDialog_.data();
}

DepthFigureData frmResDep::Data() {
  const RunResults& r = state_.results ? *state_.results : NoResults();
  return DepthFigureData{r.max, r.NLAY, state_.display.depthView, state_.display.depthScale};
}

DepthPageFrame frmResDep::ScreenFrame() const {
  // On a picture the header starts at its top edge.
  DepthPageFrame frame;
  frame.HeaderTopTwips = 0;
  frame.HeaderHeightMm = kViewerHeaderHeightMm;
  // depthSpan_ is set in Activate, so that must have run before anything is drawn or printed.
  frame.DepthSpan = depthSpan_;
  frame.MmPerTwip = kViewerMmPerTwip;
  return frame;
}

void frmResDep::showEvent(QShowEvent* event) {
  FormWindow::showEvent(event);
  // The first showing activates the window; where the platform activates nothing (offscreen),
  // the showing stands for it.
  if (!event->spontaneous()) Activate();
}

void frmResDep::changeEvent(QEvent* event) {
  FormWindow::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) Activate();
}

void frmResDep::Activate() {
  DepthScaleSettings& scale = state_.display.depthScale;
  const int NLAY = state_.results ? state_.results->NLAY : 0;
  // Comes first: the page height, depthSpan_ and the columns all read the normalised scale.
  NormaliseDepthScale(scale, NLAY);
  const int heightTwips = TallDepthPage(scale) ? 11500 : 6000;
  SetOuterSizeTwips(8000, heightTwips);
  const int menuHeight = menuBar_->sizeHint().height();
  menuBar_->setGeometry(0, 0, width(), menuHeight);
  area_->setGeometry(0, menuHeight, width(), std::max(0, height() - menuHeight));
  depthSpan_ = scale.DepthMax - scale.DepthMin;

  // Drawing keeps each picture's x, so the horizontal places are settled only after OrderColumns
  // has set order_ and visibleCount_.
  for (int item = 1; item <= kViewerItemCount; ++item) DrawColumn(item);
  OrderColumns();
  const DepthViewSettings& view = state_.display.depthView;
  for (int item = 1; item <= kViewerItemCount; ++item) {
    ColumnOf(item)->setVisible(view.ItemHidden[static_cast<std::size_t>(item)] == 0);
  }
  LayoutColumns();
}

// The screen drawing of one column: the picture sized by the item's width and the axis length,
// then the column by the engine with the viewer's screen style.
void frmResDep::DrawColumn(int item) {
  DepthViewSettings& view = state_.display.depthView;
  const auto i = static_cast<std::size_t>(item);
  PlotPicture* picture = ColumnOf(item);
  // A width of 0 keeps the picture's width (the design width at first) and stores it.
  if (view.ItemWidthMm[i] == 0) {
    view.ItemWidthMm[i] = static_cast<float>(widthTwips_[i]) * kViewerMmPerTwip;
  }
  // Kept at one pixel or more, so that the canvas scale below has a width to work with.
  // LayoutColumns steps by the same value.
  widthTwips_[i] = std::max(TwipsOfMm(view.ItemWidthMm[i]), kTwipsPerPixel);
  const float lengthMm =
      std::clamp(state_.display.depthScale.DepthAxisLengthMm, 0.0f, kLargestColumnMm);
  // The header plus 1.1 times the axis: an axis of 100 mm asks for 110 mm below the header, which
  // leaves 10 mm under the axis.
  const int heightTwips = TwipsOfMm(kViewerHeaderHeightMm + 1.1f * lengthMm);
  const QRect place = TwipsRect(0, kViewerHeaderTopTwips, widthTwips_[i], heightTwips);
  picture->resize(place.size());
  picture->move(picture->x(), place.y());
  PlotCanvas& canvas = picture->canvas();
  canvas.Cls();
  // Millimetres of the viewer over the picture as it is in whole pixels.
  canvas.Scale(0,
               0,
               static_cast<float>(PixelsToTwips(picture->width())) * kViewerMmPerTwip,
               static_cast<float>(PixelsToTwips(picture->height())) * kViewerMmPerTwip);
  canvas.SetFontName(GothicName());
  canvas.SetFontSize(9);
  canvas.SetDrawWidth(1);
  const DepthFigureData data = Data();
  DrawDepthColumn(canvas, data, ScreenFrame(), DepthPageStyle::ViewerScreen(), item, 0);
  picture->update();
}

// The order of the pictures from ColumnOrder[1..9] (an order that is not one of the nine items
// each once is completed with the missing ones), then the hidden-column rotation: from the left,
// each hidden item met is taken out and put at position 9, the positions right of it moving one
// place left, and the same position is examined again; the rotation ends when every position
// from there on holds a hidden item. The visible items keep their order; the hidden ones follow
// in the order the rotation leaves them (hiding 2 and 4 of 1..9 gives ..., 9, 4, 2).
// ColumnOrder[10] is left to the report.
void frmResDep::OrderColumns() {
  DepthViewSettings& view = state_.display.depthView;
  std::array<bool, kViewerItemCount + 1> seen{};
  std::vector<int> items;
  for (int p = 1; p <= kViewerItemCount; ++p) {
    const int n = view.ColumnOrder[static_cast<std::size_t>(p)];
    if (n >= 1 && n <= kViewerItemCount && !seen[static_cast<std::size_t>(n)]) {
      seen[static_cast<std::size_t>(n)] = true;
      items.push_back(n);
    }
  }
  for (int n = 1; n <= kViewerItemCount; ++n) {
    if (!seen[static_cast<std::size_t>(n)]) items.push_back(n);
  }
  const auto hidden = [&view](int n) { return view.ItemHidden[static_cast<std::size_t>(n)] == 1; };
  visibleCount_ = kViewerItemCount;
  for (int p = 0; p < kViewerItemCount;) {
    const auto at = items.begin() + p;
    if (!hidden(*at)) {
      ++p;
      continue;
    }
    std::rotate(at, at + 1, items.end());
    if (p + std::count_if(at, items.end(), hidden) == kViewerItemCount) {
      visibleCount_ = p;
      break;
    }
  }
  for (int p = 1; p <= kViewerItemCount; ++p) {
    order_[static_cast<std::size_t>(p)] = items[static_cast<std::size_t>(p - 1)];
    view.ColumnOrder[static_cast<std::size_t>(p)] =
        static_cast<std::int16_t>(order_[static_cast<std::size_t>(p)]);
  }
}

void frmResDep::LayoutColumns() {
  int left = kFirstColumnLeftTwips;
  // The sum runs in twips and is converted to pixels per column, so rounding errors do not add up.
  // With the design widths, items 1 to 3 start at 500, 1029 and 1558 twips.
  for (int p = 1; p <= visibleCount_; ++p) {
    const int item = ItemAt(p);
    PlotPicture* picture = ColumnOf(item);
    picture->move(TwipsToPixels(left), picture->y());
    left += widthTwips_[static_cast<std::size_t>(item)] - kColumnOverlapTwips;
  }
  if (visibleCount_ == 0) {
    ColumnOf(ItemAt(1))->move(TwipsToPixels(kFirstColumnLeftTwips), ColumnOf(ItemAt(1))->y());
  }
}

void frmResDep::DrawPickBox(int item, const QColor& color) {
  PlotPicture* picture = ColumnOf(item);
  PlotCanvas& canvas = picture->canvas();
  const float w = canvas.ScaleWidth();
  const float h = canvas.ScaleHeight();
  const float top = kPlotTopTwips * kViewerMmPerTwip;
  canvas.SetDrawWidth(1);
  // Dividing by 1.1 takes off the space under the axis that DrawColumn added: 110 mm below the
  // header gives a box that ends 100 mm below it.
  canvas.Box(0, 0, 0.9875f * w, top + (h - top) / 1.1f, color);
  picture->update();
}

void frmResDep::DropColumn(int item, int xPixels) {
  int c = 0;
  for (int p = 1; p <= visibleCount_; ++p) {
    if (ItemAt(p) == item) c = p;
    if (c != 0) break;
  }
  if (c == 0) return;  // a hidden column takes no part
  const auto left = [this](int p) { return ColumnOf(ItemAt(p))->x(); };
  const auto middle = [this, &left](int p) {
    return static_cast<double>(left(p)) + ColumnOf(ItemAt(p))->width() / 2.0;
  };
  // The mouse position counts from the picture's own left edge and can be negative or beyond its
  // width during a drag; adding that edge makes it comparable with the other columns.
  const double x = left(c) + xPixels;
  auto moveTo = [this, c, item](int target) {
    // Just the visible positions are rewritten, in order_ and the settings alike, so hidden items
    // stay behind them. The target is the place counted after the item has been taken out.
    std::vector<int> items(order_.begin() + 1, order_.begin() + 1 + visibleCount_);
    items.erase(items.begin() + (c - 1));
    items.insert(items.begin() + (target - 1), item);
    for (int p = 1; p <= visibleCount_; ++p) {
      order_[static_cast<std::size_t>(p)] = items[static_cast<std::size_t>(p - 1)];
      state_.display.depthView.ColumnOrder[static_cast<std::size_t>(p)] =
          static_cast<std::int16_t>(items[static_cast<std::size_t>(p - 1)]);
    }
    LayoutColumns();
  };
  for (int p = 1; p <= c - 1; ++p) {
    if (x < middle(p)) {
      moveTo(p);
      return;
    }
  }
  for (int p = c; p <= visibleCount_; ++p) {
    if (x < middle(p)) {
      // The item belongs in front of column p, which is place p - 1 once it has been taken out.
      // From place 1, a drop between the middles of columns 2 and 3 stops at p = 3 and gives place
      // 2. For p = c or c + 1 it is already there.
      if (p > c + 1) moveTo(p - 1);
      return;
    }
  }
  // Right of the last middle, the item goes to the end of the visible columns.
  moveTo(visibleCount_);
}

int frmResDep::ItemOfPicture(const QObject* picture) const {
  for (int item = 1; item <= kViewerItemCount; ++item) {
    if (pictures_[static_cast<std::size_t>(item)] == picture) return item;
  }
  return 0;
}

bool frmResDep::eventFilter(QObject* watched, QEvent* event) {
  const int item = ItemOfPicture(watched);
  if (item == 0) return FormWindow::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::MouseButtonPress:
      DrawPickBox(item, QColor(0, 0, 255));
      return true;
    case QEvent::MouseButtonRelease: {
      DrawPickBox(item, QColor(0, 0, 0));
      const auto* mouse = static_cast<QMouseEvent*>(event);
      DropColumn(item, static_cast<int>(std::lround(mouse->position().x())));
      // The other columns keep the black box on their pictures until the next Activate; the depth
      // column is drawn afresh at once.
      if (item == ItemDepth) DrawColumn(ItemDepth);
      return true;
    }
    case QEvent::MouseButtonDblClick:
      // Qt sends a press and a release before the double click, so the box and the drop handling
      // have already run.
      ShowItemDialogOn(item);
      return true;
    default:
      return FormWindow::eventFilter(watched, event);
  }
}

void frmResDep::CloseViewer() {
  CloseByProgram();
}

void frmResDep::PrintVisibleColumns() {
  if (visibleCount_ == 0) {
    ShowMessage(this, NothingToPrintMessage());
    return;
  }
  PrintOrReport(this, 1, [this](PlotCanvas& paper, int) {
    SetUpDepthPaper(paper, state_.display.depthScale);
    DepthPageFrame frame = ScreenFrame();
    // On paper the header starts below the page top, not at the edge as on a picture; the rest of
    // the frame matches the screen.
    frame.HeaderTopTwips = kViewerHeaderTopTwips;
    std::vector<std::int16_t> items;
    for (int p = 1; p <= visibleCount_; ++p) items.push_back(static_cast<std::int16_t>(ItemAt(p)));
    const DepthFigureData data = Data();
    DrawDepthColumnsInOrder(paper, data, frame, DepthPageStyle::ViewerPaper(), items, 10);
  });
}

void frmResDep::ShowItemDialogOn(int item) {
  // Stored first so that ShowItemDialog opens on the same item next time.
  state_.display.depthView.SelectedItem = static_cast<std::int16_t>(item);
  if (itemDialog_) {
    itemDialog_->SelectItem(item);
    BringToFront(itemDialog_);
    return;
  }
  itemDialog_ = new frmSetMax(state_.display.depthView);
  connect(itemDialog_, &frmSetMax::Closed, this, [this] {
    itemDialog_ = nullptr;
    if (isVisible()) Activate();
  });
  itemDialog_->show();
  itemDialog_->SelectItem(item);
}

void frmResDep::ShowItemDialog() {
  const int selected = state_.display.depthView.SelectedItem;
  // A stored selection outside 1 to 9 opens on item 1.
  ShowItemDialogOn(selected >= 1 && selected <= kViewerItemCount ? selected : 1);
}

void frmResDep::ShowScaleDialog() {
  if (scaleDialog_) {
    BringToFront(scaleDialog_);
    return;
  }
  // The dialog shares ownership of the results, so the set it opened with stays alive if
  // state_.results is replaced meanwhile.
  scaleDialog_ = new frmDScl(state_.display.depthScale, state_.results);
  connect(scaleDialog_, &frmDScl::Closed, this, [this] {
    // The dialog is deleted later, from the event loop; clearing the pointer now makes the next
    // call build a new one.
    scaleDialog_ = nullptr;
    if (isVisible()) Activate();
  });
  scaleDialog_->show();
}

}  // namespace grova
