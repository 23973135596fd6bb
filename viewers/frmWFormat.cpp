/*
 * Builds the sheet layout dialog and writes each accepted edit straight into the layout it was
 * given. Two positions steer it: the shown sheet, which indexes the layout's per-sheet tables, and
 * the selected wave row, which indexes the panels of that sheet. A press in the layer grid puts a
 * code into the selected row and moves on to the next one, while leaving a text field either
 * stores its value or puts the stored one back. Changes of sheet or of a count end in
 * ShowSheetLayout, which reloads the controls, repairs values outside the tables and selects row
 * 1.
 */
#include "viewers/frmWFormat.h"

#include <QCloseEvent>
#include <QEvent>
#include <QKeyEvent>
#include <algorithm>
#include <cmath>

#include "case/NumberText.h"
#include "platform/DialogService.h"
#include "platform/EntryFields.h"
#include "platform/Fonts.h"
#include "platform/QtText.h"
#include "platform/Twips.h"
#include "plot/WaveSheet.h"
#include "viewers/DialogControls.h"

namespace grova {

namespace {

// The name is a stem: the grid row 0 to 11 is appended to it to name the button. The x is the left
// edge of the kind's column, and the kind's own headings are placed relative to it. The "E+F" and
// "E" captions have fixed positions and must be moved by hand with their columns.
struct KindColumn {
  const char* name;
  int x;
  const char* rowLabel;
  const char* shortLabel;
};

// By kind: the grid's button column, the wave list's row label and the button's short label.
constexpr WaveKindTable<KindColumn> kKinds(std::array<KindColumn, kWaveKindCount + 1>{{
    {"", 0, "", ""},
    {"comEFA", 3990, "  ACC.(EF)", "ACC-EF "},
    {"comEFV", 4470, "  VEL.(EF)", "Vel-EF "},
    {"comEFD", 4950, "  DIS.(EF)", "Dis-EF "},
    {"comEA", 5475, "  ACC.(E)", "ACC-E "},
    {"comEV", 5955, "  VEL.(E)", "Vel-E "},
    {"comED", 6435, "  DIS.(E)", "Dis-E "},
    {"comSTN", 6975, "  STRAIN", "STRAIN "},
    {"comSTR1", 7575, "  STRESS 1", "STRS1 "},
    {"comSTR2", 8175, "  STRESS 2", "STRS2 "},
}});

// Stands in a row whose code names no layer or no kind.
const QString kEmptyRow = QStringLiteral("----empty----");

// The whole text as a count 1..20, rounded with halves to the even number; nothing for an
// empty text, one that is not a number or a count outside the tables.
std::optional<std::int16_t> CountOf(const QString& text) {
  // The range is tested after the rounding, so 20.4 passes as 20 while 0.5 becomes 0 and is
  // refused. TakeSheetCount and TakeWaveCount share this test, so it fits both only while
  // kMaxSheets and kMaxSheetWaves are equal.
  const auto value = WholeNumberFromText(text.toStdString());
  if (!value) return std::nullopt;
  const auto count = ToInt16(*value);
  if (!count || *count < 1 || *count > kMaxSheets) return std::nullopt;
  return count;
}

// The Window colour becomes visible only because the constructor turns on autoFillBackground for
// the rows.
void ColourRow(QLabel* row, bool selected) {
  QPalette p = row->palette();
  p.setColor(QPalette::Window, selected ? QColor(0, 0, 128) : QColor(255, 255, 255));
  p.setColor(QPalette::WindowText, selected ? QColor(255, 255, 255) : QColor(0, 0, 0));
  row->setPalette(p);
}

}  // namespace

// The limit 20 is written out in this text and in the next one, so a change of the table sizes has
// to be carried into both.
QString SheetCountMessage() {
  return QString::fromUtf8("波形出力枚数は 1 ～ 20 の整数を入力してください");
}

QString WaveCountMessage() {
  return QString::fromUtf8("出力する波形の数は 1 ～ 20 の整数を入力してください");
}

QString SheetLengthMessage() {
  return QString::fromUtf8("波形長さ（秒）は 0 以上の数値を入力してください");
}

QString WaveScaleMessage() {
  return QString::fromUtf8("縦軸スケールには数値を入力してください");
}

// The layout is kept by reference and must outlive the dialog. Null results are replaced by an
// empty RunResults, so the other methods can use results_ without testing it.
frmWFormat::frmWFormat(WaveSheetLayout& layout, RunResultsPtr results, QWidget* parent)
    : FormWindow(QString::fromUtf8("どれをどのくらい表示するのかを決める"), parent),
      layout_(layout),
      results_(results ? std::move(results) : std::make_shared<const RunResults>()) {
  setObjectName(QStringLiteral("frmWFormat"));
  // An accepted close also destroys the dialog, so a pointer held elsewhere must not be used after
  // that.
  setAttribute(Qt::WA_DeleteOnClose);
  setFont(DesignFont(GothicName(), 9));
  SetOuterSizeTwips(10110, 9405);

  MakeLabel(this, "", "波形出力枚数", 240, 180);
  txtNP_ = MakeControl<QLineEdit>(this, "txtNP", 1500, 120, 600, 300);
  chkOver_ = MakeControl<QCheckBox>(
      this, "chkOver", "振幅ｽｹｰﾙを越えたﾃﾞｰﾀは表示しない", 2400, 150, 4000, 270);
  auto* comDraw = MakeControl<QPushButton>(this, "comDraw", "作図", 8400, 90, 1200, 420);
  auto* comCancel = MakeControl<QPushButton>(this, "comCancel", "キャンセル", 7080, 90, 1200, 420);
  comCancel->setVisible(false);
  comBefore_ = MakeControl<QPushButton>(this, "comBefore", "←", 240, 540, 2055, 255);
  comNext_ = MakeControl<QPushButton>(this, "comNext", "→", 7680, 540, 2055, 255);

  fraFormat_ = MakeControl<QGroupBox>(this, "fraFormat", "1枚目の波形情報", 240, 840, 9600, 945);
  MakeLabel(fraFormat_, "", "出力する波形の数(20まで)", 120, 300);
  txtNWP_ = MakeControl<QLineEdit>(fraFormat_, "txtNWP", 2640, 250, 500, 300);
  MakeLabel(fraFormat_, "", "波形長さ（秒）", 3300, 300);
  txtXscl_ = MakeControl<QLineEdit>(fraFormat_, "txtXscl", 4620, 250, 700, 300);
  // The frame's second row stands a little higher than in the design, so that the frame ends
  // above the wave list's caption and its button.
  QLabel* note = MakeLabel(fraFormat_, "", "※0は全時間を表示", 3300, 640);
  note->setFont(DesignFont(GothicName(), 8.25));
  note->setStyleSheet(QStringLiteral("color: red"));
  note->adjustSize();
  // The note's red leader from its upper right end to the lower edge of the box it explains.
  const QRect noteBox = note->geometry();
  const QRect lengthBox = txtXscl_->geometry();
  MakeLeaderLine(fraFormat_,
                 "linXscl",
                 QPoint(noteBox.right(), noteBox.top() + 1),
                 QPoint(lengthBox.left() + lengthBox.height(), lengthBox.bottom() + 1),
                 QColor(255, 0, 0));
  MakeLabel(fraFormat_, "", "縦軸スケール(0は自動設定)", 5520, 300);
  txtYscl_ = MakeControl<QLineEdit>(fraFormat_, "txtYscl", 8040, 250, 800, 300);
  chkALL_ = MakeControl<QCheckBox>(fraFormat_, "chkALL", "この値で統一する", 8040, 590, 1500, 240);
  chkALL_->setFont(DesignFont(GothicName(), 6.75));
  // The index equals the value stored in SheetOrientation, 1 for upright and 2 for sideways paper;
  // element 0 stays null.
  optOrient_[1] =
      MakeControl<QRadioButton>(fraFormat_, "optOrient1", "縦長用紙", 5520, 610, 1200, 240);
  optOrient_[2] =
      MakeControl<QRadioButton>(fraFormat_, "optOrient2", "横長用紙", 6780, 610, 1200, 240);
  // Checked before the toggled handlers are connected, so this default does not reach the layout.
  // ShowSheetLayout later checks the button that the sheet asks for.
  optOrient_[1]->setChecked(true);
  MakeLabel(fraFormat_, "", "用紙のタイトル", 120, 640);
  txtPTitl_ = MakeControl<QLineEdit>(fraFormat_, "txtPTitl", 1500, 590, 1680, 300);

  // The list's caption and button stand between the frame's lower edge and the list.
  MakeLabel(this, "", "出力波形リスト", 240, 1800);
  comDEL_ = MakeControl<QPushButton>(this, "comDEL", "選択の取り消し", 1560, 1800, 900, 180);
  comDEL_->setFont(DesignFont(GothicName(), 6));
  for (int n = 1; n <= kMaxSheetWaves; ++n) {
    auto* row = MakeControl<QLabel>(
        this, QStringLiteral("picNumber%1").arg(n), 240, 1980 + 225 * (n - 1), 1965, 225);
    row->setAutoFillBackground(true);
    // A label takes no focus by itself; without this policy the list would get neither the FocusIn
    // nor the key events that eventFilter handles.
    row->setFocusPolicy(Qt::StrongFocus);
    row->installEventFilter(this);
    ColourRow(row, false);
    picNumber_[static_cast<std::size_t>(n)] = row;
  }

  MakeLabel(this, "", "E+F", 4470, 1800);
  MakeLabel(this, "", "E", 5955, 1800);
  const WaveKindTable<const char*> headings(std::array<const char*, kWaveKindCount + 1>{
      "", "Acc.", "Vel.", "Dis.", "Acc.", "Vel.", "Dis.", "ひずみ", "応力", "応力2"});
  for (const WaveKind k : kAllWaveKinds) {
    QLabel* heading = MakeLabel(this, "", headings[k], kKinds[k].x - 60, 1980);
    // The strain and stress columns belong to neither the E+F nor the E group and get a caption
    // line of their own. For STR2 both heading lines are hidden, while its buttons still follow
    // the available histories.
    if (k >= WaveKind::STN) {
      MakeLabel(this, "", "せん断", kKinds[k].x - 120, 1800)->setVisible(k != WaveKind::STR2);
    }
    heading->setVisible(k != WaveKind::STR2);
  }
  for (int r = 0; r < kLayerGridRows; ++r) {
    const int y = 2220 + 360 * r;
    QLabel* title = MakeLabel(this, "", "", 2580, y);
    title->setObjectName(QStringLiteral("lblTitl%1").arg(r));
    lblTitl_[static_cast<std::size_t>(r)] = title;
    for (const WaveKind k : kAllWaveKinds) {
      auto* button = MakeControl<QPushButton>(
          this, QString::fromUtf8(kKinds[k].name) + QString::number(r), kKinds[k].x, y, 195, 195);
      connect(button, &QPushButton::clicked, this, [this, r, k] { PressKindButton(r, k); });
      kindButtons_[static_cast<std::size_t>(r)][k] = button;
    }
  }
  const struct {
    const char* name;
    const char* caption;
    int top;
    int by;
  } scrolls[] = {{"comUP2", "↑↑", 2220, -12},
                 {"comUP", "↑", 2700, -1},
                 {"comDOWN", "↓", 5820, 1},
                 {"comDOWN2", "↓↓", 6300, 12}};
  for (const auto& s : scrolls) {
    auto* button = MakeControl<QPushButton>(this, s.name, s.caption, 8880, s.top, 600, 360);
    // Copied because s refers to an element of a local array that is gone when the button is
    // clicked.
    const int by = s.by;
    connect(button, &QPushButton::clicked, this, [this, by] { ScrollGrid(by); });
  }

  entry_ = new EntryFieldRule(this);
  entry_->SetOrder({txtNP_, txtNWP_, txtXscl_, txtYscl_});
  entry_->SetEnterTarget(txtYscl_, txtNWP_);
  entry_->SetNeighbours(txtNWP_, {.down = picNumber_[1], .right = txtXscl_});
  entry_->SetKeysThatRemember(txtNWP_, {Qt::Key_Right, Qt::Key_Down});
  entry_->SetNeighbours(txtXscl_, {.down = txtPTitl_, .left = txtNWP_, .right = txtYscl_});
  entry_->SetKeysThatRemember(txtXscl_, {Qt::Key_Left, Qt::Key_Right, Qt::Key_Down});
  entry_->SetNeighbours(txtYscl_, {.down = txtPTitl_, .left = txtXscl_});
  entry_->SetKeysThatRemember(txtYscl_, {Qt::Key_Left, Qt::Key_Down});
  // The Take methods run when their field is left. Text that fails their check is replaced by the
  // stored value and does not reach the layout.
  entry_->SetLeave(txtNP_, [this] { TakeSheetCount(); });
  entry_->SetLeave(txtNWP_, [this] { TakeWaveCount(); });
  entry_->SetLeave(txtXscl_, [this] { TakeSheetLength(); });
  entry_->SetLeave(txtYscl_, [this] { TakeScale(); });
  OnFocusLoss(txtPTitl_, [this] {
    const QString text = txtPTitl_->text();
    // A cleared title is stored as one blank, because ShowSheetLayout takes an empty title as not
    // yet set and would fill it from the sheet before.
    layout_.SheetTitle[Sheet()] = text.isEmpty() ? std::string(" ") : ToUtf8(text);
  });

  connect(comDEL_, &QPushButton::clicked, this, &frmWFormat::ClearSelectedSlot);
  connect(comBefore_, &QPushButton::clicked, this, &frmWFormat::ShowPreviousSheet);
  connect(comNext_, &QPushButton::clicked, this, &frmWFormat::ShowNextSheet);
  connect(comDraw, &QPushButton::clicked, this, &frmWFormat::Draw);
  // Ticking spreads the scale now in the field over rows 1 to WaveCount; unticking changes no
  // scale. A text that is not a number is passed over here without a message.
  connect(chkALL_, &QCheckBox::clicked, this, [this](bool checked) {
    if (!checked) return;
    const auto scale = StrictNumberFromText(txtYscl_->text().toStdString());
    if (!scale) return;
    for (int s = 1; s <= WaveCount(); ++s) {
      layout_.WaveScale[Sheet()][static_cast<std::size_t>(s)] = static_cast<float>(*scale);
    }
  });
  for (int i = 1; i <= 2; ++i) {
    connect(
        optOrient_[static_cast<std::size_t>(i)], &QRadioButton::toggled, this, [this, i](bool on) {
          // Both buttons of the pair report a change, and the test lets only the newly checked one
          // write. The setChecked in ShowSheetLayout arrives here too, and then stores the value
          // the sheet already has.
          if (on) layout_.SheetOrientation[Sheet()] = static_cast<std::int16_t>(i);
        });
  }

  // Load.
  CenterForm(this);
  MoveToTopLeft(this);
  // The count is brought into 1..kMaxSheets before the first display, because the visibility of
  // comNext_ is decided by comparing with it.
  if (layout_.SheetCount < 1) layout_.SheetCount = 1;
  layout_.SheetCount = std::min<std::int16_t>(layout_.SheetCount, kMaxSheets);
  txtNP_->setText(QString::number(layout_.SheetCount));
  if (layout_.SheetWaveCount[1] == 0) layout_.SheetWaveCount[1] = 1;
  if (layout_.SheetTitle[1].empty()) layout_.SheetTitle[1] = results_->waves.WaveTitleLine;
  ShowSheetLayout();
}

// Clamped on reading, since the stored count may lie outside the table until ShowSheetLayout
// repairs it: 0 gives 1 and 25 gives 20. Callers use the result as an index limit for the rows and
// scales.
int frmWFormat::WaveCount() const {
  return std::clamp<int>(layout_.SheetWaveCount[Sheet()], 1, kMaxSheetWaves);
}

// Another window may have changed the layout in the meantime, so it is reloaded whenever the
// dialog becomes active. The selection then returns to row 1, and text in the sheet's fields that
// was not yet taken is replaced by the stored values.
void frmWFormat::changeEvent(QEvent* event) {
  FormWindow::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) ShowSheetLayout();
}

void frmWFormat::closeEvent(QCloseEvent* event) {
  FormWindow::closeEvent(event);
  // The base class may refuse the close, so the signal waits for its decision. The dialog still
  // exists while the signal's receivers run.
  if (event->isAccepted()) Q_EMIT Closed();
}

void frmWFormat::ShowSheetLayout() {
  shownSheet_ = std::clamp(shownSheet_, 1, kMaxSheets);
  const std::size_t k = Sheet();
  fraFormat_->setTitle(QString::number(shownSheet_) + QString::fromUtf8("枚目の波形情報"));
  comBefore_->setVisible(shownSheet_ > 1);
  comBefore_->setText(QString::number(shownSheet_ - 1) + QString::fromUtf8("枚目の波形情報"));
  comNext_->setVisible(shownSheet_ != layout_.SheetCount);
  comNext_->setText(QString::number(shownSheet_ + 1) + QString::fromUtf8("枚目の波形情報"));
  ShowLayerGrid();
  // Counts outside the tables (left by another window) are brought inside them.
  if (layout_.SheetWaveCount[k] < 1) layout_.SheetWaveCount[k] = 1;
  if (layout_.SheetWaveCount[k] > kMaxSheetWaves) layout_.SheetWaveCount[k] = kMaxSheetWaves;
  txtNWP_->setText(QString::number(layout_.SheetWaveCount[k]));
  txtXscl_->setText(PlainNumberText(layout_.SheetLength[k]));
  txtYscl_->setText(PlainNumberText(layout_.WaveScale[k][1]));
  // Any other value would pick a null or missing element of optOrient_ below, so it becomes 1.
  if (layout_.SheetOrientation[k] != 1 && layout_.SheetOrientation[k] != 2) {
    layout_.SheetOrientation[k] = 1;
  }
  optOrient_[static_cast<std::size_t>(layout_.SheetOrientation[k])]->setChecked(true);
  // The title is copied once, when the sheet is first shown without one. A later change to the
  // previous sheet's title does not carry over.
  if (layout_.SheetTitle[k].empty() && shownSheet_ > 1)
    layout_.SheetTitle[k] = layout_.SheetTitle[k - 1];
  txtPTitl_->setText(ToQString(layout_.SheetTitle[k]));
  for (int n = 1; n <= kMaxSheetWaves; ++n) {
    // A reference, so that the repairs below go into the layout itself. Rows beyond the count lose
    // their code: lowering the count from 5 to 3 clears rows 4 and 5, and raising it again shows
    // them as empty. Their scales are kept.
    std::int16_t& code = layout_.WaveCode[k][static_cast<std::size_t>(n)];
    if (n > WaveCount()) {
      code = 0;
      picNumber_[static_cast<std::size_t>(n)]->clear();
      continue;
    }
    // One layer beyond NLAY is valid, as in the grid. With NLAY 10 a code for layer 11 stays and
    // one for layer 12 is cleared.
    if (SlotOfCode(code).layer > NLAY() + 1) code = 0;
    DrawWaveRow(n);
  }
  chkOver_->setChecked(false);
  // Besides choosing row 1, this sets comDEL_ for that row; the loop above left it as the last
  // drawn row required.
  SelectWaveRow(1);
}

// Grid row r, from 1, shows layer r + gridOffset_: offset 0 gives layers 1 to 12 and offset 12
// gives 13 to 24. PressKindButton must use the same mapping with its row counted from 0.
void frmWFormat::ShowLayerGrid() {
  for (int r = 1; r <= kLayerGridRows; ++r) {
    const int layer = r + gridOffset_;
    const auto i = static_cast<std::size_t>(r - 1);
    const bool shown = layer <= NLAY() + 1;
    lblTitl_[i]->setVisible(shown);
    lblTitl_[i]->setText(QStringLiteral("Layer No.%1").arg(layer));
    lblTitl_[i]->adjustSize();
    for (const WaveKind k : kAllWaveKinds) {
      // Layer NLAY + 1 = 101 lies beyond the table of available histories: no button.
      const bool available = layer <= kMaxLayers &&
                             results_->waves.WaveAvailable[k][static_cast<std::size_t>(layer)] == 1;
      kindButtons_[i][k]->setVisible(shown && available);
    }
  }
}

QString frmWFormat::RowText(int row) const {
  if (row < 1 || row > kMaxSheetWaves) return QString();
  return picNumber_[static_cast<std::size_t>(row)]->text();
}

// Also sets comDEL_ according to the row just drawn, so the selected row has to be drawn last, as
// SelectWaveRow does. A row beyond the count is left blank and does not touch the button.
void frmWFormat::DrawWaveRow(int row) {
  QLabel* picture = picNumber_[static_cast<std::size_t>(row)];
  picture->clear();
  if (row > WaveCount()) return;
  comDEL_->setEnabled(true);
  const WaveSlot slot = SlotOfCode(layout_.WaveCode[Sheet()][static_cast<std::size_t>(row)]);
  if (slot.layer >= 1 && slot.kind) {
    picture->setText(QStringLiteral("Layer No.%1").arg(slot.layer) +
                     QString::fromUtf8(kKinds[*slot.kind].rowLabel));
  } else {
    picture->setText(kEmptyRow);
    comDEL_->setEnabled(false);
  }
}

// Makes highlighted_ and selectedSlot_ equal and shows the row's scale. The old row is uncoloured
// before the new one is coloured, so choosing the same row again leaves it highlighted.
void frmWFormat::SelectWaveRow(int row) {
  row = std::clamp(row, 1, WaveCount());
  txtYscl_->setText(PlainNumberText(layout_.WaveScale[Sheet()][static_cast<std::size_t>(row)]));
  ColourRow(picNumber_[static_cast<std::size_t>(highlighted_)], false);
  // Redrawing the row being left turns the short label of PressKindButton into the full text, and
  // blanks the row if the count has dropped below it.
  DrawWaveRow(highlighted_);
  highlighted_ = row;
  selectedSlot_ = row;
  ColourRow(picNumber_[static_cast<std::size_t>(row)], true);
  DrawWaveRow(row);
}

// On the last row the selection stays, so a further press in the grid overwrites that row.
void frmWFormat::SelectNextWave() {
  if (selectedSlot_ < WaveCount()) ++selectedSlot_;
  SelectWaveRow(selectedSlot_);
}

void frmWFormat::PressKindButton(int gridRow, WaveKind kind) {
  const int layer = gridRow + gridOffset_ + 1;
  // The code is ten times the layer plus the kind's number. Grid row 2 at offset 12 is layer 15,
  // and kind number 4 makes it 154. SlotOfCode takes the code apart again, so both must keep to
  // this form.
  layout_.WaveCode[Sheet()][static_cast<std::size_t>(selectedSlot_)] =
      static_cast<std::int16_t>(layer * 10 + WaveKindNumber(kind));
  picNumber_[static_cast<std::size_t>(selectedSlot_)]->setText(
      QString::fromUtf8(kKinds[kind].shortLabel) + QString::number(layer));
  SelectNextWave();
  // With the focus in the list, the arrow keys and Delete work at once. The FocusIn this causes
  // selects the same row again, which changes nothing.
  picNumber_[static_cast<std::size_t>(selectedSlot_)]->setFocus();
}

void frmWFormat::ClearSelectedSlot() {
  layout_.WaveCode[Sheet()][static_cast<std::size_t>(selectedSlot_)] = 0;
  DrawWaveRow(selectedSlot_);
}

void frmWFormat::ScrollGrid(int by) {
  int offset = gridOffset_ + by;
  // The last page ends at layer NLAY + 1. With NLAY 30, scrolling by 12 from offset 12 would give
  // 24, which is cut to 19 and shows layers 20 to 31. With fewer layers than grid rows the result
  // is negative, so the lower limit is applied last.
  if (by > 0 && offset + kLayerGridRows > NLAY() + 1) offset = NLAY() - (kLayerGridRows - 1);
  gridOffset_ = std::max(offset, 0);
  ShowLayerGrid();
}

void frmWFormat::ShowPreviousSheet() {
  if (shownSheet_ <= 1) return;
  // A field being edited must have been taken before this step, because the Take methods store
  // under the sheet shown at that moment.
  --shownSheet_;
  ShowSheetLayout();
  FocusSelectAll(txtNWP_);
}

void frmWFormat::ShowNextSheet() {
  if (shownSheet_ >= layout_.SheetCount) return;
  ++shownSheet_;
  ShowSheetLayout();
  FocusSelectAll(txtNWP_);
}

void frmWFormat::Draw() {
  CloseByProgram();
}

// Callers put the stored value back first, so the text selected here is a valid one that typing
// replaces.
void frmWFormat::Refuse(QLineEdit* field, const QString& message) {
  ShowMessage(this, message, MessageButtons::Ok, MessageIcon::Exclamation);
  field->selectAll();
}

void frmWFormat::TakeSheetCount() {
  const auto count = CountOf(txtNP_->text());
  if (!count) {
    txtNP_->setText(QString::number(layout_.SheetCount));
    Refuse(txtNP_, SheetCountMessage());
    return;
  }
  layout_.SheetCount = *count;
  // Renews the button for the next sheet. Sheets beyond a lowered count keep their layout, since
  // only the shown sheet is touched.
  ShowSheetLayout();
}

void frmWFormat::TakeWaveCount() {
  const auto count = CountOf(txtNWP_->text());
  if (!count) {
    txtNWP_->setText(QString::number(layout_.SheetWaveCount[Sheet()]));
    Refuse(txtNWP_, WaveCountMessage());
    return;
  }
  layout_.SheetWaveCount[Sheet()] = *count;
  // Clears the codes of rows beyond the new count and returns to row 1, even when the count was
  // left as it was.
  ShowSheetLayout();
}

void frmWFormat::TakeSheetLength() {
  const auto seconds = StrictNumberFromText(txtXscl_->text().toStdString());
  const auto length = seconds ? ToSingle(*seconds) : std::nullopt;
  // Zero is accepted and stands for the whole time, as the red note in the frame says. A number
  // that ToSingle does not convert is refused like text that is no number.
  if (!length || *length < 0) {
    txtXscl_->setText(PlainNumberText(layout_.SheetLength[Sheet()]));
    Refuse(txtXscl_, SheetLengthMessage());
    return;
  }
  layout_.SheetLength[Sheet()] = *length;
}

void frmWFormat::TakeScale() {
  const auto number = StrictNumberFromText(txtYscl_->text().toStdString());
  const auto scale = number ? ToSingle(*number) : std::nullopt;
  auto& scales = layout_.WaveScale[Sheet()];
  if (!scale) {
    txtYscl_->setText(PlainNumberText(scales[static_cast<std::size_t>(selectedSlot_)]));
    Refuse(txtYscl_, WaveScaleMessage());
    return;
  }
  // Stored under the selected row, so this has to run before the selection moves; SelectWaveRow
  // then replaces the field's text with the scale of the new row.
  scales[static_cast<std::size_t>(selectedSlot_)] = *scale;
  if (chkALL_->isChecked()) {
    for (int s = 1; s <= WaveCount(); ++s) scales[static_cast<std::size_t>(s)] = *scale;
  }
}

bool frmWFormat::eventFilter(QObject* watched, QEvent* event) {
  for (int n = 1; n <= kMaxSheetWaves; ++n) {
    if (watched != picNumber_[static_cast<std::size_t>(n)]) continue;
    switch (event->type()) {
      case QEvent::FocusIn:
      // A click on a row that already has the focus brings no FocusIn, so the press is handled as
      // well. When both arrive, the second selects the same row again.
      case QEvent::MouseButtonPress:
        SelectWaveRow(n);
        break;
      case QEvent::KeyPress: {
        // Up, Down and Delete belong to the list; any other key (Tab and Shift+Tab moving
        // between the dialog's controls) keeps its ordinary meaning.
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up) {
          // The keys move the highlight but not the focus, so the row receiving the key need not
          // be the selected one. The steps therefore start from highlighted_ and not from n.
          if (selectedSlot_ > 1) SelectWaveRow(highlighted_ - 1);
          return true;
        }
        if (key == Qt::Key_Down) {
          // SelectWaveRow clamps the row, so Down on the last row stays there.
          SelectWaveRow(highlighted_ + 1);
          return true;
        }
        if (key == Qt::Key_Delete) {
          // The button's state tells whether the selected row holds a wave. On an empty row Delete
          // does nothing and does not step down either.
          if (comDEL_->isEnabled()) {
            ClearSelectedSlot();
            SelectWaveRow(highlighted_ + 1);
          }
          return true;
        }
        break;
      }
      default:
        break;
    }
    break;
  }
  return FormWindow::eventFilter(watched, event);
}

}  // namespace grova
