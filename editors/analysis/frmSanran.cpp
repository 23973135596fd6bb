/*
 * Edits one frequency-dependent damping pattern, held in a shared hand-over record, and draws the
 * sketch that goes with each of its four types. OpenScatteringPattern puts the caller's pattern
 * into the record before it builds or refreshes the dialog, and ShowPattern then copies the record
 * into the controls. After that a type option writes to the record at once through SelectType,
 * while a number box writes when it loses the focus. Close commits the box still in use and
 * accepts the record; Cancel closes without accepting it.
 */
#include "editors/analysis/frmSanran.h"

#include <QButtonGroup>
#include <QPalette>

#include "editors/analysis/ResponseRules.h"
#include "platform/Fonts.h"
#include "platform/ModelessWindow.h"
#include "platform/QtText.h"
#include "platform/Twips.h"
#include "plot/PlotCanvas.h"
#include "plot/PlotCanvasBackends.h"

namespace grova {
namespace {

constexpr int kSketchWidth = 5010;
constexpr int kSketchHeight = 3435;
constexpr float kAxisY = 3400;  // where the dotted guides end

struct Segment {
  float x1, y1, x2, y2;
};

// One type's drawing: labelX and labelY are the upper left corner of the formula label, and both
// lists may be empty.
struct Sketch {
  std::vector<Segment> curve;
  std::vector<Segment> guides;  // dotted
  float labelX, labelY;
};

// The sketches in the picture's twips, y downwards.
Sketch SketchOf(int type) {
  // The pieces the types share. As y grows downwards, the upper level at 885 stands for more
  // damping than the low level at 2805. Each guide starts at a corner of the curve and drops to
  // kAxisY.
  const Segment tail{3525, 2550, 4950, 2550};
  const Segment fall{2220, 885, 3495, 2520};
  const Segment rise{840, 2805, 2205, 885};
  const Segment lowLevel{-30, 2805, 840, 2805};
  const Segment guideLow{840, 2805, 840, kAxisY};
  const Segment guideFall{2220, 885, 2220, kAxisY};
  const Segment guideUpper{3525, 2550, 3525, kAxisY};
  switch (type) {
    case 1:
      return {{{15, 885, 2205, 885}, fall, tail}, {guideFall, guideUpper}, 3000, 1380};
    case 2:
      return {{{15, 885, 2595, 885}, {2595, 885, 3495, 2520}, tail}, {guideUpper}, 3330, 1380};
    case 3:
      return {{lowLevel, rise, fall, tail}, {guideLow, guideFall, guideUpper}, 3030, 1560};
    case 4:
      // Type 4 is type 3 with a flat top from 2235 to 2775 between rise and fall, so it needs its
      // own fall starting at 2805 instead of the shared one at 2220. The extra guide at y 900
      // carries the upper level back to the left edge.
      return {{lowLevel, rise, {2235, 885, 2775, 885}, {2805, 885, 3495, 2520}, tail},
              {{0, 900, 2205, 900}, guideLow, guideFall, guideUpper},
              3270,
              1515};
    default:
      return {{}, {}, 0, 0};
  }
}

}  // namespace

void DrawScatteringSketch(PlotCanvas& canvas, int type) {
  const Sketch sketch = SketchOf(type);
  // The scale comes first because every coordinate below, the label's included, is in sketch
  // twips.
  canvas.Scale(0, 0, kSketchWidth, kSketchHeight);
  canvas.Cls();
  canvas.SetDrawWidth(1);
  for (const Segment& g : sketch.guides) {
    const std::array<float, 2> x{g.x1, g.x2};
    const std::array<float, 2> y{g.y1, g.y2};
    DrawDashedPolyline(15, 45, x, y, 0, 1, canvas);
  }
  canvas.SetDrawWidth(3);
  for (const Segment& s : sketch.curve) canvas.Line(s.x1, s.y1, s.x2, s.y2);
  canvas.SetDrawWidth(1);
  const QString label = QStringLiteral("h=ho*f＾a");
  // The filled box must follow the curve and precede the text: it blanks the lines behind the
  // label without covering the letters. It is measured with the canvas's font, so the caller sets
  // the font before drawing.
  canvas.Box(sketch.labelX,
             sketch.labelY,
             sketch.labelX + canvas.TextWidth(label),
             sketch.labelY + canvas.TextHeight(),
             QColor(Qt::white),
             true);
  canvas.MoveTo(sketch.labelX, sketch.labelY);
  canvas.PrintText(label);
}

frmSanran::frmSanran(SanranExchange& exchange, QWidget* parent)
    : SettingWindow(
          QStringLiteral("散乱の減衰を設定"), ClientSizeFromOuterTwips(8580, 6390), false, parent),
      exchange_(exchange) {
  setObjectName(QStringLiteral("frmSanran"));
  BuildControls();
  PlaceAtTopLeft();
  ShowPattern();
}

void frmSanran::ShowPattern() {
  const ScatteringPattern& p = exchange_.pattern();
  // Selecting the option runs its click handling: the sketch and the corner fields follow.
  if (p.MHTP >= 1 && p.MHTP <= 4) {
    optMHTP[p.MHTP]->setChecked(true);
  } else {
    // A type outside 1..4 has no option to check. SelectType then hides all four sketches and
    // leaves the record's MHTP as it is.
    SelectType(p.MHTP);
  }
  txtCOEFA->setText(ShortestText(p.COEFA));
  txtCOEFB->setText(ShortestText(p.COEFB));
  txtFLOW->setText(ShortestText(p.FLOW));
  txtFUNDR->setText(ShortestText(p.FUNDR));
  txtFUPER->setText(ShortestText(p.FUPER));
  txtHLOW->setText(ShortestText(p.HLOW));
  txtHUPER->setText(ShortestText(p.HUPER));
}

void frmSanran::BuildControls() {
  auto* types = new QButtonGroup(this);
  // Entry 0 is a filler, so that the index equals the type number; optMHTP and PicScFig leave
  // their slot 0 null for the same reason.
  const std::array<std::pair<int, int>, 5> typePlaces{
      {{0, 0}, {225, 270}, {240, 660}, {255, 990}, {240, 1335}}};
  for (int i = 1; i <= 4; ++i) {
    optMHTP[i] = MakeControl<QRadioButton>(this,
                                           QStringLiteral("optMHTP(%1)").arg(i),
                                           QStringLiteral("タイプ%1").arg(i),
                                           typePlaces[i].first,
                                           typePlaces[i].second,
                                           1080,
                                           285);
    types->addButton(optMHTP[i], i);
    connect(optMHTP[i], &QRadioButton::toggled, this, [this, i](bool on) {
      // A change of type toggles two options, the old one off and the new one on; only the one
      // going on may select.
      if (on) SelectType(i);
    });
  }

  MakeLabel(this, QStringLiteral("lblLabel(6)"), QStringLiteral("ho="), 4110, 390);
  txtCOEFA = AddField(this, QStringLiteral("txtCOEFA"), 4515, 300, 990, 345);
  MakeLabel(this, QStringLiteral("lblLabel(7)"), QStringLiteral("ａ="), 5730, 390);
  txtCOEFB = AddField(this, QStringLiteral("txtCOEFB"), 6045, 300, 990, 345);

  // All four pictures lie on the same spot and are drawn once, here. SelectType later only
  // switches which one is visible.
  for (int i = 1; i <= 4; ++i) {
    PicScFig[i] = new PlotPicture(this);
    PicScFig[i]->setObjectName(QStringLiteral("PicScFig(%1)").arg(i));
    PlaceTwips(PicScFig[i], 2925, 915, kSketchWidth, kSketchHeight);
    PlotCanvas& canvas = PicScFig[i]->canvas();
    canvas.SetBackColor(palette().color(QPalette::Base));
    canvas.SetForeColor(palette().color(QPalette::WindowText));
    canvas.SetFontName(GothicName());
    canvas.SetFontSize(9);
    DrawScatteringSketch(canvas, i);
    PicScFig[i]->setVisible(false);
  }

  // The vertical axis title, one character to a line in a tall, narrow label.
  auto* axis = MakeControl<QLabel>(
      this, QStringLiteral("lblLabel(0)"), QStringLiteral("減\n衰\n定\n数"), 1215, 2130, 300, 1050);
  axis->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  // These positions follow the sketch's corners, offset by the picture's origin (2925, 915). The
  // corner at x 840, y 2805 lands at 3765, 3720 in the window: txtFLOW spans 3375 to 4365 across
  // and txtHLOW 3570 to 3915 down. Moving the picture means moving these five fields too.
  txtHUPER = AddField(this, QStringLiteral("txtHUPER"), 1860, 1665, 990, 345);
  txtHLOW = AddField(this, QStringLiteral("txtHLOW"), 1860, 3570, 990, 345);
  txtFLOW = AddField(this, QStringLiteral("txtFLOW"), 3375, 4560, 990, 345);
  txtFUNDR = AddField(this, QStringLiteral("txtFUNDR"), 4740, 4530, 990, 345);
  txtFUPER = AddField(this, QStringLiteral("txtFUPER"), 6075, 4530, 990, 345);
  MakeLabel(this, QStringLiteral("lblLabel(1)"), QStringLiteral("周波数（Hz）"), 4290, 5310);

  auto* close =
      MakeButton(this, QStringLiteral("comClose"), QStringLiteral("Close"), 1635, 5655, 1950, 450);
  auto* cancel = MakeButton(
      this, QStringLiteral("comCancel"), QStringLiteral("Cancel"), 4215, 5625, 1860, 405);
  connect(close, &QPushButton::clicked, this, &frmSanran::Accept);
  connect(cancel, &QPushButton::clicked, this, &frmSanran::Cancel);

  // The fields remember their value on getting the focus and take it on losing it; no key of
  // theirs does anything special.
  entry_->SetKeyHandlingEnabled(false);
  // Ties a box to the record member it edits and to the name passed along when its text is read.
  struct PatternField {
    QLineEdit* field;
    float ScatteringPattern::*member;
    const char* label;
  };
  const std::array<PatternField, 7> fields{{
      {txtCOEFA, &ScatteringPattern::COEFA, "ho"},
      {txtCOEFB, &ScatteringPattern::COEFB, "ａ"},
      {txtFLOW, &ScatteringPattern::FLOW, "周波数"},
      {txtFUNDR, &ScatteringPattern::FUNDR, "周波数"},
      {txtFUPER, &ScatteringPattern::FUPER, "周波数"},
      {txtHLOW, &ScatteringPattern::HLOW, "減衰定数"},
      {txtHUPER, &ScatteringPattern::HUPER, "減衰定数"},
  }};
  for (const PatternField& p : fields) {
    // Plain copies for the handlers to capture, since the table ends with this method. The
    // handlers hold the member pointer and ask exchange_ for the pattern each time, so they follow
    // the record when a new pattern is handed over.
    QLineEdit* f = p.field;
    float ScatteringPattern::*m = p.member;
    const char* label = p.label;
    entry_->SetRemember(f, [this, m] { TheEditUndoValue().SetSingle(exchange_.pattern().*m); });
    // An empty box is 0, the value of a constant not given.
    SetLeave(f, [this, f, m, label] {
      float& value = exchange_.pattern().*m;
      // Without a value from TakeSingle the record keeps its old number.
      if (auto v = TakeSingle(f, label, ShortestText(value), 0.0)) value = *v;
    });
  }
}

// Only visibility changes here: the constants of hidden fields stay in the record, so switching
// from one type to another and back loses nothing. ho, ａ and txtFUPER show for every type.
void frmSanran::SelectType(int type) {
  if (type >= 1 && type <= 4) exchange_.pattern().MHTP = static_cast<std::int16_t>(type);
  for (int i = 1; i <= 4; ++i) PicScFig[i]->setVisible(i == type);
  const PatternFields shown = PatternFieldsFor(static_cast<std::int16_t>(type));
  txtFUNDR->setVisible(shown.FUNDR);
  txtHUPER->setVisible(shown.HUPER);
  txtFLOW->setVisible(shown.FLOW);
  txtHLOW->setVisible(shown.HLOW);
}

void frmSanran::Accept() {
  // Values reach the record only when a box is left, so the box still being edited has to be
  // committed before the record is accepted.
  CommitFocusedField();
  exchange_.Accept();
  CloseAccepted();
}

// Boxes already left have written to the record's pattern; what sets this apart from Accept is
// that the exchange is never told to accept it.
void frmSanran::Cancel() {
  CloseByProgram();
}

void OpenScatteringPattern(ProgramState& state, SanranCaller caller, ScatteringPattern& pattern) {
  // Done before the hand-over, so the dialog opens with an option checked. It changes the caller's
  // pattern even when the call then only raises the open dialog.
  if (pattern.MHTP == 0) pattern.MHTP = 1;
  QPointer<QWidget>& slot = state.sanranDialog;
  const bool open = !slot.isNull() && slot->isVisible();
  // Returning before HandOver keeps the pattern being edited from being replaced by the new
  // caller's.
  if (open && state.sanran.held()) {
    BringToFront(slot.data());
    return;
  }
  // The record must be filled first, as both ShowPattern and the constructor of a new dialog read
  // it.
  state.sanran.HandOver(caller, pattern);
  if (open) {
    if (auto* dialog = qobject_cast<frmSanran*>(slot.data())) dialog->ShowPattern();
    BringToFront(slot.data());
    return;
  }
  ShowOrRaise(slot, [&state] { return new frmSanran(state.sanran); });
}

}  // namespace grova
