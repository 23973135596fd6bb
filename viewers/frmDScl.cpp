/*
 * Holds the depth-axis settings as working values while the user edits them and writes them back
 * in one go. The constructor loads the stored range and turns it into the unit of the stored mode;
 * ChooseMode later converts the box texts between metres and layer numbers, and ChooseFormat
 * forces layer numbers when layers are drawn equal. Focus loss runs the clamps, which check each
 * end against the last value taken from the other box. Accept reads the boxes again, and scale_
 * changes only after its checks pass. converting_ is raised while code sets the radio buttons, so
 * their signals do not start a second conversion.
 */
#include "viewers/frmDScl.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <algorithm>
#include <cmath>

#include "case/NumberText.h"
#include "platform/DialogService.h"
#include "platform/Fonts.h"
#include "platform/QtText.h"
#include "platform/Twips.h"
#include "viewers/DialogControls.h"

namespace grova {

namespace {

constexpr float kLargestAxisLengthMm = 1000;
constexpr float kOnBoundary = 0.00001f;

// Rounded to the nearest whole number, halves to the even one.
int RoundedLayer(float value) {
  // The clamp keeps the cast to int defined for huge input such as 1e20. Halves go to the even
  // number: 2.5 gives 2 and 3.5 gives 4.
  return static_cast<int>(std::nearbyint(std::clamp(value, -1e6f, 1e6f)));
}

int FloorLayer(float value) {
  return static_cast<int>(std::floor(std::clamp(value, -1e6f, 1e6f)));
}

}  // namespace

QString DepthRangeMessage() {
  return QString::fromUtf8("表示範囲の終わりは始めより深くしてください");
}

QString DepthAxisLengthMessage() {
  return QString::fromUtf8("表示長さは 0 ～ 1000 mm の範囲で入力してください");
}

// The dialog keeps a reference to the caller's settings, which must outlive it, but shares
// ownership of the results. Null results are replaced by an empty set, so results_ can be read
// without a check.
frmDScl::frmDScl(DepthScaleSettings& scale, RunResultsPtr results, QWidget* parent)
    : FormWindow(QString::fromUtf8("深度スケール設定"), parent),
      scale_(scale),
      results_(results ? std::move(results) : std::make_shared<const RunResults>()) {
  setObjectName(QStringLiteral("frmDScl"));
  setAttribute(Qt::WA_DeleteOnClose);
  setFont(DesignFont(GothicName(), 9));
  SetOuterSizeTwips(4260, 5550);

  auto* range = MakeControl<QGroupBox>(this, "", "表示範囲", 390, 375, 3315, 1500);
  optDsc_[0] = MakeControl<QRadioButton>(range, "optDsc0", "深度で指定(m)", 390, 345, 1680, 210);
  optDsc_[1] = MakeControl<QRadioButton>(range, "optDsc1", "層番号で指定", 390, 630, 1680, 210);
  txtDmin_ = MakeControl<QLineEdit>(range, "txtDmin", 420, 1005, 750, 285);
  MakeLabel(range, "", "～", 1560, 1065);
  txtDmax_ = MakeControl<QLineEdit>(range, "txtDmax", 1860, 1005, 750, 285);
  auto* format = MakeControl<QGroupBox>(this, "", "表示形式", 390, 2235, 2085, 1110);
  optDfmt_[0] = MakeControl<QRadioButton>(format, "optDfmt0", "深度で分割", 375, 345, 1680, 210);
  optDfmt_[1] = MakeControl<QRadioButton>(format, "optDfmt1", "全層等分割", 375, 645, 1680, 210);
  MakeLabel(this, "", "表示長さ(mm)", 660, 3570);
  txtDScl_ = MakeControl<QLineEdit>(this, "txtDScl", 1050, 3855, 1230, 345);
  MakeButton(this, "comView", "適用", 285, 4485, 900, 360);
  QPushButton* comClose = MakeButton(this, "comClose", "閉じる", 1395, 4485, 1065, 360);
  QPushButton* comCansel = MakeButton(this, "comCansel", "キャンセル", 2655, 4485, 1065, 360);

  // Load: the stored range in metres (layer coordinates turned into the depths of the layer
  // top and bottom), then in layer numbers when that is the stored mode.
  converting_ = true;
  if (scale_.DepthAxisFormat == 1) {
    // With equal layers the stored limits are layer coordinates. The 0.1 absorbs float error
    // before the floor: 2.9999 becomes 3.0999 and so boundary 3, not 2.
    start_ = Bottom(FloorLayer(scale_.DepthMin + 0.1f));
    end_ = Bottom(FloorLayer(scale_.DepthMax + 0.1f));
  } else {
    start_ = scale_.DepthMin;
    end_ = scale_.DepthMax;
  }
  length_ = scale_.DepthAxisLengthMm;
  mode_ = scale_.DepthRangeMode == 1 ? 1 : 0;
  txtDmin_->setText(PlainNumberText(start_));
  txtDmax_->setText(PlainNumberText(end_));
  if (mode_ == 1) {
    // ChooseMode does nothing when the mode is unchanged, so the dialog first poses as being in
    // metres, the unit the boxes hold at this point.
    mode_ = 0;
    ChooseMode(1);
  } else {
    optDsc_[0]->setChecked(true);
    optDfmt_[0]->setChecked(true);
    optDfmt_[1]->setEnabled(false);
  }
  ChooseFormat(scale_.DepthAxisFormat == 1 && mode_ == 1 ? 1 : 0);
  converting_ = false;

  for (int k = 0; k < 2; ++k) {
    connect(optDsc_[static_cast<std::size_t>(k)], &QRadioButton::toggled, this, [this, k](bool on) {
      // Both buttons of a pair signal a change; only the one switched on counts.
      if (on && !converting_) ChooseMode(k);
    });
    connect(
        optDfmt_[static_cast<std::size_t>(k)], &QRadioButton::toggled, this, [this, k](bool on) {
          if (on && !converting_) ChooseFormat(k);
        });
  }
  OnFocusLoss(txtDmin_, [this] { ClampStart(); });
  OnFocusLoss(txtDmax_, [this] { ClampEnd(); });
  OnFocusLoss(txtDScl_, [this] { length_ = LeadingNumber(txtDScl_->text()); });
  connect(comClose, &QPushButton::clicked, this, &frmDScl::Accept);
  connect(comCansel, &QPushButton::clicked, this, &frmDScl::Cancel);

  CenterForm(this);
}

void frmDScl::showEvent(QShowEvent* event) {
  FormWindow::showEvent(event);
  // ChooseMode has kept start_ and end_ in the current unit, so they can be shown as they are. The
  // length box gets its first text here.
  txtDmin_->setText(PlainNumberText(start_));
  txtDmax_->setText(PlainNumberText(end_));
  txtDScl_->setText(PlainNumberText(length_));
}

int frmDScl::LastLayer() const {
  return std::clamp(static_cast<int>(results_->NLAY) - 1, 0, kMaxLayers - 1);
}

float frmDScl::Bottom(int layer) const {
  // Boundary n - 1 is the top of layer n, so index 0 serves as the top of layer 1.
  return results_->max.ResBottomDepth[static_cast<std::size_t>(std::clamp(layer, 0, kMaxLayers))];
}

// The change of the range unit; nothing when the mode does not change.
void frmDScl::ChooseMode(int mode) {
  if (mode == mode_) return;
  mode_ = mode;
  // ChooseFormat calls this with the guard already up; restoring the earlier value instead of
  // false keeps it up for the caller.
  const bool keep = converting_;
  converting_ = true;
  if (mode == 1) {
    // A start on a boundary (or less than 0.00001 m above it) is the layer below it; an end on
    // one (or less than 0.00001 m below it) the layer above it.
    const float start = LeadingNumber(txtDmin_->text());
    const float end = LeadingNumber(txtDmax_->text());
    int first = 0, last = 0;
    // With boundaries at 0, 2, 5 and 10 m, the range 3 to 7 gives layers 2 to 3, while 2 to 5
    // gives layer 2 alone.
    for (int i = 1; i <= LastLayer(); ++i) {
      if (Bottom(i) > start && start - Bottom(i - 1) > -kOnBoundary) first = i;
      if (Bottom(i) - end > -kOnBoundary) {
        last = i;
        break;
      }
    }
    // Beyond the deepest layer the range ends (or starts) there.
    if (last == 0) last = LastLayer();
    // The search stops at the end's layer, so a start deeper than that is not found either and
    // takes the same layer: with those boundaries, 7 to 3 gives 2 to 2. A negative start gives
    // layer 1.
    if (first == 0) first = start <= 0 ? 1 : last;
    txtDmin_->setText(QString::number(first));
    txtDmax_->setText(QString::number(last));
    optDfmt_[1]->setEnabled(true);
  } else {
    const int n = RoundedLayer(LeadingNumber(txtDmin_->text()));
    const int m = RoundedLayer(LeadingNumber(txtDmax_->text()));
    // Layers 2 to 3 turn into the top of layer 2 and the bottom of layer 3.
    txtDmin_->setText(PlainNumberText(Bottom(n - 1)));
    txtDmax_->setText(PlainNumberText(Bottom(m)));
    optDfmt_[0]->setChecked(true);
    // Set by hand, because the guard silences the button's own signal.
    format_ = 0;
    optDfmt_[1]->setEnabled(false);
  }
  optDsc_[static_cast<std::size_t>(mode)]->setChecked(true);
  start_ = LeadingNumber(txtDmin_->text());
  end_ = LeadingNumber(txtDmax_->text());
  converting_ = keep;
}

// Equal layers are possible only with layer numbers.
void frmDScl::ChooseFormat(int format) {
  const bool keep = converting_;
  converting_ = true;
  format_ = format;
  optDfmt_[static_cast<std::size_t>(format)]->setChecked(true);
  if (format == 1) {
    ChooseMode(1);
    optDsc_[0]->setEnabled(false);
  } else {
    optDsc_[0]->setEnabled(true);
  }
  converting_ = keep;
}

void frmDScl::ClampStart() {
  if (mode_ == 1) {
    const int n = FloorLayer(LeadingNumber(txtDmin_->text()));
    if (n < 1) {
      txtDmin_->setText(QStringLiteral("1"));
    } else if (static_cast<float>(n) > end_) {
      txtDmin_->setText(PlainNumberText(end_));
    }
    start_ = static_cast<float>(FloorLayer(LeadingNumber(txtDmin_->text())));
  } else {
    const float start = LeadingNumber(txtDmin_->text());
    // A start at or below the end falls back to the surface: with the end at 10, both 10 and 12
    // become 0.
    if (start < 0 || start >= end_) txtDmin_->setText(QStringLiteral("0"));
    start_ = LeadingNumber(txtDmin_->text());
  }
}

void frmDScl::ClampEnd() {
  if (mode_ == 1) {
    const int n = FloorLayer(LeadingNumber(txtDmax_->text()));
    if (static_cast<float>(n) < start_) {
      txtDmax_->setText(PlainNumberText(start_));
    } else if (n > LastLayer()) {
      txtDmax_->setText(QString::number(LastLayer()));
    }
    end_ = static_cast<float>(FloorLayer(LeadingNumber(txtDmax_->text())));
  } else {
    const float end = LeadingNumber(txtDmax_->text());
    // An end equal to the start passes here, unlike in ClampStart; Accept refuses it later.
    if (end < start_ || end > Bottom(LastLayer()))
      txtDmax_->setText(PlainNumberText(Bottom(LastLayer())));
    end_ = LeadingNumber(txtDmax_->text());
  }
}

// A click on a button does not always take the focus from the box being typed in.
void frmDScl::TakeFocusedField() {
  QWidget* focused = focusWidget();
  if (focused == txtDmin_) ClampStart();
  if (focused == txtDmax_) ClampEnd();
  if (focused == txtDScl_) length_ = LeadingNumber(txtDScl_->text());
}

void frmDScl::Accept() {
  TakeFocusedField();
  // Written as a negated range test so that a NaN length is refused too; 0 and 1000 themselves are
  // accepted.
  if (!(length_ >= 0 && length_ <= kLargestAxisLengthMm)) {
    ShowMessage(this, DepthAxisLengthMessage(), MessageButtons::Ok, MessageIcon::Exclamation);
    return;
  }
  // Work goes on in a copy, so a refusal further down leaves the caller's settings as they were.
  DepthScaleSettings next = scale_;
  next.DepthAxisFormat = static_cast<std::int16_t>(format_);
  // Needs the new format set first, and must come before the boundary coordinates are read below.
  FillLayerCoordinates(next, results_->max);
  next.DepthRangeMode = static_cast<std::int16_t>(mode_);
  if (mode_ == 1) {
    // From the top of layer n to the bottom of layer m in the new coordinates.
    const int last = std::max(LastLayer(), 1);
    const int n = std::clamp(RoundedLayer(LeadingNumber(txtDmin_->text())), 1, last);
    // The lower bound is n, so a reversed pair shrinks to one layer: 4 to 2 is stored as the top
    // to the bottom of layer 4.
    const int m = std::clamp(RoundedLayer(LeadingNumber(txtDmax_->text())), n, last);
    next.DepthMin = next.BoundaryCoord[static_cast<std::size_t>(n - 1)];
    next.DepthMax = next.BoundaryCoord[static_cast<std::size_t>(m)];
  } else {
    next.DepthMin = LeadingNumber(txtDmin_->text());
    next.DepthMax = LeadingNumber(txtDmax_->text());
  }
  next.DepthAxisLengthMm = length_;
  // Every depth figure divides by the range: an empty or reversed one is refused.
  if (!(next.DepthMax > next.DepthMin)) {
    ShowMessage(this, DepthRangeMessage(), MessageButtons::Ok, MessageIcon::Exclamation);
    return;
  }
  // Stored before closing, because closing emits Closed and the viewer redraws from these settings
  // at once.
  scale_ = next;
  CloseByProgram();
}

void frmDScl::Cancel() {
  CloseByProgram();
}

void frmDScl::closeEvent(QCloseEvent* event) {
  FormWindow::closeEvent(event);
  // A refused close sends nothing. Deletion on close comes after this event, so the dialog still
  // exists while directly connected receivers run.
  if (event->isAccepted()) Q_EMIT Closed();
}

}  // namespace grova
