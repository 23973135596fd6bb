/*
 * Edits the settings of the nine depth columns on a private copy, one item at a time, and writes
 * them to the shared settings when the dialog is applied. Choosing an item's radio button refills
 * the boxes from the copy; the boxes write back to the copy as they lose focus or change. Applying
 * first takes the box still being typed in, then checks the ranges, and copies nothing unless all
 * of them pass. The selected item is the exception: it goes to the shared settings at once. An
 * accepted close is announced through Closed.
 */
#include "viewers/frmSetMax.h"

#include <QCloseEvent>
#include <QEvent>
#include <cmath>
#include <utility>

#include "case/NumberText.h"
#include "platform/DialogService.h"
#include "platform/EntryFields.h"
#include "platform/Fonts.h"
#include "platform/QtText.h"
#include "platform/Twips.h"
#include "viewers/DialogControls.h"

namespace grova {

namespace {

// The limit is also written out in the text of ColumnWidthRangeMessage, so the two have to change
// together.
constexpr float kLargestWidthMm = 1000;

// Entry 0 is a blank filler, here and in kItemTitles, so that item numbers 1 to 9 index the arrays
// directly.
const char* const kItemCaptions[10] = {"",
                                       "深度",
                                       "Vs",
                                       "密度",
                                       "絶対加速度",
                                       "速度",
                                       "相対変位",
                                       "せん断応力",
                                       "せん断ひずみ",
                                       "収束Vs"};
const char* const kItemTitles[10] = {"",
                                     "深度の設定",
                                     "Vsの設定",
                                     "密度の設定",
                                     "最大加速度の設定",
                                     "最大速度の設定",
                                     "最大相対変位の設定",
                                     "最大せん断応力の設定",
                                     "最大せん断ひずみの設定",
                                     "収束Vsの設定"};

}  // namespace

QString ColumnWidthRangeMessage() {
  return QString::fromUtf8("表示幅は 0 ～ 1000 mm の範囲で入力してください");
}

// The comparison behind this message is strict: a maximum equal to the minimum is refused too.
QString AxisRangeMessage() {
  return QString::fromUtf8("表示範囲の最大値は最小値より大きくしてください");
}

frmSetMax::frmSetMax(DepthViewSettings& view, QWidget* parent)
    : FormWindow(QString::fromUtf8("横軸設定"), parent), view_(view), copy_(view) {
  setObjectName(QStringLiteral("frmSetMax"));
  // Qt deletes the dialog once a close is accepted, so a pointer to it must not be used after
  // that.
  setAttribute(Qt::WA_DeleteOnClose);
  setFont(DesignFont(GothicName(), 9));
  SetOuterSizeTwips(7875, 5070);

  lblTitl_ = MakeControl<QLabel>(this, "lblTitl", "○○の設定", 315, 105, 3000, 240);
  optView_[0] = MakeControl<QRadioButton>(this, "optView0", "表示する", 690, 360, 1305, 315);
  optView_[1] = MakeControl<QRadioButton>(this, "optView1", "表示しない", 690, 660, 1305, 315);
  // Set before the signals are connected, so no handler runs and no item's setting changes.
  optView_[0]->setChecked(true);
  fraSTNR_ = MakeControl<QGroupBox>(this, "fraSTNR", "表示形式", 2550, 240, 2400, 900);
  // The array index is the value stored in LayerCurveStyle, not the order on screen: button 1 sits
  // above button 0.
  optSTNR_[0] =
      MakeControl<QRadioButton>(fraSTNR_, "optSTNR0", "各層の中心に分布", 240, 540, 1950, 240);
  optSTNR_[1] = MakeControl<QRadioButton>(fraSTNR_, "optSTNR1", "段々に分布", 240, 255, 1605, 240);
  fraSet_ = MakeControl<QGroupBox>(this, "fraSet", "設定値（幅方向）", 495, 1230, 4680, 2430);
  MakeLabel(fraSet_, "", "表示幅", 360, 400);
  txtLength_ = MakeControl<QLineEdit>(fraSet_, "txtLength", 1425, 360, 1230, 315);
  MakeLabel(fraSet_, "", "mm", 2760, 400);
  MakeLabel(fraSet_, "", "表示範囲", 360, 865);
  txtMin_ = MakeControl<QLineEdit>(fraSet_, "txtMin", 1425, 825, 1230, 315);
  MakeLabel(fraSet_, "", "～", 2760, 865);
  txtMax_ = MakeControl<QLineEdit>(fraSet_, "txtMax", 3090, 825, 1230, 315);
  MakeLabel(fraSet_, "", "間隔", 360, 1435);
  txtInterval_ = MakeControl<QLineEdit>(fraSet_, "txtInterval", 1425, 1395, 1290, 285);
  chkNum_ =
      MakeControl<QCheckBox>(fraSet_, "chkNum", "最大値（数値）を表示する", 360, 1890, 3285, 390);
  chkNum_->setVisible(false);
  auto* fraSel = MakeControl<QGroupBox>(this, "fraSel", "表示項目の選択", 5400, 210, 1995, 2790);
  for (int i = 1; i <= 9; ++i) {
    // Rows are 270 twips apart: item 1 starts at 360 and item 9 at 360 + 270 * 8 = 2520, ending at
    // 2730 inside the 2790-twip frame.
    optSel_[static_cast<std::size_t>(i)] = MakeControl<QRadioButton>(
        fraSel, "", kItemCaptions[i], 240, 360 + 270 * (i - 1), 1710, 210);
    optSel_[static_cast<std::size_t>(i)]->setObjectName(QStringLiteral("optSel%1").arg(i));
    optSel_[static_cast<std::size_t>(i)]->installEventFilter(this);
  }
  auto* comBefore = MakeControl<QPushButton>(this, "comBefore", "前", 810, 4095, 945, 360);
  auto* comNext = MakeControl<QPushButton>(this, "comNext", "次", 1950, 4095, 945, 360);
  auto* comView = MakeControl<QPushButton>(this, "comView", "適用", 3090, 4095, 900, 360);
  auto* comClose = MakeControl<QPushButton>(this, "comClose", "閉じる", 4155, 4095, 1065, 360);
  auto* comCansel =
      MakeControl<QPushButton>(this, "comCansel", "キャンセル", 5445, 4095, 1065, 360);
  comView->setVisible(false);
  comCansel->setVisible(false);

  for (int i = 1; i <= 9; ++i) {
    const bool hidden = copy_.ItemHidden[static_cast<std::size_t>(i)] == 1;
    optSel_[static_cast<std::size_t>(i)]->setStyleSheet(
        hidden ? QStringLiteral("color: rgb(128, 128, 128)") : QStringLiteral("color: black"));
    // Changing the choice fires toggled twice, for the button going off and the one coming on; the
    // first is ignored. The choice is written to view_ as well, so the next dialog opens on the
    // same item even if this one is never applied.
    connect(optSel_[static_cast<std::size_t>(i)], &QRadioButton::toggled, this, [this, i](bool on) {
      if (!on) return;
      copy_.SelectedItem = static_cast<std::int16_t>(i);
      view_.SelectedItem = static_cast<std::int16_t>(i);
      ShowItemSettings();
    });
  }
  for (int k = 0; k < 2; ++k) {
    // The index doubles as the stored flag: 0 shows the item, 1 hides it.
    connect(
        optView_[static_cast<std::size_t>(k)], &QRadioButton::toggled, this, [this, k](bool on) {
          if (on) SetHidden(k);
        });
    connect(
        optSTNR_[static_cast<std::size_t>(k)], &QRadioButton::toggled, this, [this, k](bool on) {
          // One value for the whole view, not one per item, although its frame appears for items 7
          // and 8 alone.
          if (on) copy_.LayerCurveStyle = static_cast<std::int16_t>(k);
        });
  }
  // A value goes to the item selected when the focus leaves, so the focus has to leave the box
  // before the selection changes.
  OnFocusLoss(txtLength_, [this] { TakeWidth(); });
  OnFocusLoss(txtMin_, [this] {
    copy_.AxisMin[static_cast<std::size_t>(Selected())] = LeadingNumber(txtMin_->text());
  });
  OnFocusLoss(txtMax_, [this] {
    copy_.AxisMax[static_cast<std::size_t>(Selected())] = LeadingNumber(txtMax_->text());
  });
  // This one follows every keystroke, and would also fire when ShowItemSettings fills the box. The
  // showing_ flag keeps that filling from writing the displayed text back over the stored number.
  connect(txtInterval_, &QLineEdit::textChanged, this, [this](const QString& text) {
    if (!showing_) copy_.TickStep[static_cast<std::size_t>(Selected())] = LeadingNumber(text);
  });
  connect(chkNum_, &QCheckBox::toggled, this, [this](bool on) {
    if (!showing_) copy_.ItemShowMax[static_cast<std::size_t>(Selected())] = on ? 1 : 0;
  });
  connect(comBefore, &QPushButton::clicked, this, [this] {
    if (Selected() > 1) SelectItem(Selected() - 1);
  });
  connect(comNext, &QPushButton::clicked, this, [this] {
    if (Selected() < 9) SelectItem(Selected() + 1);
  });
  connect(comClose, &QPushButton::clicked, this, &frmSetMax::CloseAndApply);
  connect(comView, &QPushButton::clicked, this, &frmSetMax::ApplyItemSettings);
  connect(comCansel, &QPushButton::clicked, this, &frmSetMax::Cancel);

  CenterForm(this);
  // An out-of-range stored item opens as item 1. The selection comes after the connections because
  // its toggled signal is what fills the boxes.
  const int selected = view_.SelectedItem;
  SelectItem(selected >= 1 && selected <= 9 ? selected : 1);
}

// Results are held to 1..9, so callers can index the item arrays without a check of their own.
int frmSetMax::Selected() const {
  const int k = copy_.SelectedItem;
  return k >= 1 && k <= 9 ? k : 1;
}

void frmSetMax::SelectItem(int item) {
  if (item < 1 || item > 9) return;
  QRadioButton* option = optSel_[static_cast<std::size_t>(item)];
  // Checking a button that is already checked sends no toggled signal, so the boxes are refilled
  // directly in that case.
  if (option->isChecked()) {
    copy_.SelectedItem = static_cast<std::int16_t>(item);
    ShowItemSettings();
  } else {
    option->setChecked(true);
  }
}

// Works on the copy's selected item. Disabling the frame disables the boxes inside it, so a hidden
// item's width, range and interval cannot be typed until it is shown again.
void frmSetMax::SetHidden(int hidden) {
  const int k = Selected();
  copy_.ItemHidden[static_cast<std::size_t>(k)] = static_cast<std::int16_t>(hidden);
  fraSet_->setEnabled(hidden == 0);
  optSel_[static_cast<std::size_t>(k)]->setStyleSheet(
      hidden == 1 ? QStringLiteral("color: rgb(128, 128, 128)") : QStringLiteral("color: black"));
}

void frmSetMax::ShowItemSettings() {
  const int k = Selected();
  const auto i = static_cast<std::size_t>(k);
  showing_ = true;
  // Enabled again first, because the item shown before may have been one of 1 to 3, which leave
  // these controls disabled.
  txtMin_->setEnabled(true);
  txtMax_->setEnabled(true);
  chkNum_->setEnabled(true);
  fraSTNR_->setVisible(false);
  txtLength_->setText(PlainNumberText(copy_.ItemWidthMm[i]));
  txtMin_->setText(PlainNumberText(copy_.AxisMin[i]));
  txtMax_->setText(PlainNumberText(copy_.AxisMax[i]));
  txtInterval_->setText(PlainNumberText(copy_.TickStep[i]));
  chkNum_->setChecked(copy_.ItemShowMax[i] != 0);
  const int hidden = copy_.ItemHidden[i] == 1 ? 1 : 0;
  optView_[static_cast<std::size_t>(hidden)]->setChecked(true);
  // Called directly as well, since setChecked stays silent when the new item has the same
  // visibility as the last, and the frame and caption colour must still be set.
  SetHidden(hidden);
  const int style = copy_.LayerCurveStyle == 1 ? 1 : 0;
  optSTNR_[static_cast<std::size_t>(style)]->setChecked(true);
  lblTitl_->setText(QString::fromUtf8(kItemTitles[k]));
  lblTitl_->adjustSize();
  // These items keep their width and interval editable but not their axis range, which is why
  // ApplyItemSettings starts its range check at item 4.
  if (k <= 3) {
    txtMin_->setEnabled(false);
    txtMax_->setEnabled(false);
    chkNum_->setEnabled(false);
  }
  if (k == 7 || k == 8) fraSTNR_->setVisible(true);
  showing_ = false;
}

// Takes the typed width into the copy, both limits included: 0 and 1000 pass, 1000.5 is refused.
// The result tells TakeFocusedField whether applying may go on.
bool frmSetMax::TakeWidth() {
  const auto i = static_cast<std::size_t>(Selected());
  const float width = LeadingNumber(txtLength_->text());
  if (width < 0 || width > kLargestWidthMm) {
    // Refused: the box shows the width it had, selected, for the user to type again.
    txtLength_->setText(PlainNumberText(copy_.ItemWidthMm[i]));
    // Remembered for ApplyItemSettings: the box now holds the old, valid width, so without the
    // flag the click that caused this refusal would go on to apply and close.
    widthRefused_ = true;
    ShowMessage(this, ColumnWidthRangeMessage(), MessageButtons::Ok, MessageIcon::Exclamation);
    FocusSelectAll(txtLength_);
    return false;
  }
  copy_.ItemWidthMm[i] = width;
  widthRefused_ = false;
  return true;
}

// A click on a button does not always take the focus from the box being typed in; its value
// is taken as its focus loss would.
bool frmSetMax::TakeFocusedField() {
  // The interval box is not handled here because its value is taken at each keystroke. Minimum and
  // maximum are taken as typed; their order is checked later, in ApplyItemSettings.
  QWidget* focused = focusWidget();
  const auto i = static_cast<std::size_t>(Selected());
  if (focused == txtLength_ && !TakeWidth()) return false;
  if (focused == txtMin_) copy_.AxisMin[i] = LeadingNumber(txtMin_->text());
  if (focused == txtMax_) copy_.AxisMax[i] = LeadingNumber(txtMax_->text());
  return true;
}

// Returns false with the per-item settings in view_ untouched if anything is refused; the copying
// starts after the last check.
bool frmSetMax::ApplyItemSettings() {
  // The button's press may have refused the width already as it took the focus from the box.
  const bool refusedByThisClick = std::exchange(widthRefused_, false);
  if (refusedByThisClick || !TakeFocusedField()) {
    // TakeWidth may have raised the flag again just now. Left up, it could refuse the next click
    // for a message the user has already answered.
    widthRefused_ = false;
    return false;
  }
  // Hidden items are checked too. A range of 2 to 2 fails and -5 to -1 passes; 5 to 0 also passes,
  // since a maximum of 0 means automatic whatever the minimum is.
  for (int k = 4; k <= 9; ++k) {
    const auto i = static_cast<std::size_t>(k);
    // AxisMax 0 is the automatic axis; any other maximum needs a range to draw on.
    if (copy_.AxisMax[i] != 0 && !(copy_.AxisMax[i] > copy_.AxisMin[i])) {
      // Brings the first failing item into the boxes before the message, so the user sees the
      // range it speaks of.
      SelectItem(k);
      ShowMessage(this, AxisRangeMessage(), MessageButtons::Ok, MessageIcon::Exclamation);
      return false;
    }
  }
  // Copied field by field, so whatever else view_ holds keeps its present value rather than the
  // one from when the dialog opened.
  for (int k = 1; k <= 9; ++k) {
    const auto i = static_cast<std::size_t>(k);
    view_.ItemHidden[i] = copy_.ItemHidden[i];
    view_.ItemWidthMm[i] = copy_.ItemWidthMm[i];
    view_.AxisMin[i] = copy_.AxisMin[i];
    view_.AxisMax[i] = copy_.AxisMax[i];
    view_.ItemShowMax[i] = copy_.ItemShowMax[i];
    view_.TickStep[i] = copy_.TickStep[i];
  }
  view_.LayerCurveStyle = copy_.LayerCurveStyle;
  return true;
}

// A refusal keeps the dialog open with the copy's values still in it.
void frmSetMax::CloseAndApply() {
  if (ApplyItemSettings()) CloseByProgram();
}

// The copy is dropped, but the selected item stays changed, having been written to view_ when it
// was chosen.
void frmSetMax::Cancel() {
  CloseByProgram();
}

// A double click on an item's button switches that item between shown and hidden. The flag is
// turned in the copy before SelectItem, which reads it back to set the radio buttons, the frame
// and the caption colour.
bool frmSetMax::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonDblClick) {
    for (int i = 1; i <= 9; ++i) {
      if (watched != optSel_[static_cast<std::size_t>(i)]) continue;
      copy_.SelectedItem = static_cast<std::int16_t>(i);
      view_.SelectedItem = static_cast<std::int16_t>(i);
      auto& hidden = copy_.ItemHidden[static_cast<std::size_t>(i)];
      hidden = hidden == 1 ? 0 : 1;
      SelectItem(i);
      return true;
    }
  }
  return FormWindow::eventFilter(watched, event);
}

// The base class decides first, so a refused close sends no signal; an accepted one sends it while
// the dialog still exists.
void frmSetMax::closeEvent(QCloseEvent* event) {
  FormWindow::closeEvent(event);
  if (event->isAccepted()) Q_EMIT Closed();
}

}  // namespace grova
