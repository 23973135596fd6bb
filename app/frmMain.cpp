/*
 * Builds the main window and carries out its file, step and run commands. A click reaches a
 * handler that changes the case and paths in the shared ProgramState, passes the event to the step
 * state, then calls ShowState to copy the result to the widgets. The file commands share one
 * dialog record, so a name, folder or filter left by one can appear in the next. Other windows
 * come from replaceable factories and report back through MarkStepDone. The analysis itself sits
 * behind a hook that calls RunStarted and RunEnded on this window.
 */
#include "app/frmMain.h"

#include <QEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QPainter>

#include "app/CaseNaming.h"
#include "case/CaseFile.h"
#include "case/SolverDeckImport.h"
#include "platform/Fonts.h"
#include "platform/ModelessWindow.h"
#include "platform/PlacedControls.h"
#include "platform/ProgramFolder.h"
#include "platform/QtText.h"
#include "platform/Twips.h"
#include "run/ResultPlacement.h"

namespace grova {

namespace {

// Caption and pattern alternate, separated by bars. The closing bar matters: Open appends a second
// pair directly behind it.
QString DatFilter() {
  return QStringLiteral("コントロールファイル (*.dat)|*.dat|");
}

// The flow chart behind the step buttons, in twips: (x1, y1) to (x2, y2).
struct TwipsLine {
  int x1, y1, x2, y2;
};
// Painted on the form itself, so child controls cover it. The spine at x = 3015 disappears behind
// the step 1 button (y 1545 to 2040) and shows again until the step 2 button starts at 2235.
constexpr TwipsLine kFlowLines[] = {
    {1650, 555, 1650, 1440},   // from New down to the step column
    {1665, 1410, 4635, 1410},  // across to Open
    {4635, 1410, 4635, 540},   // up to Open
    {3015, 1410, 3015, 6120},  // the spine behind the step buttons
    {4155, 4575, 4635, 4575},  // from the heading of step 5 to the bracket
    {4635, 4080, 4635, 5070},  // the bracket
    {4635, 4095, 4935, 4095},  // towards "伝達関数"
    {4635, 5070, 4935, 5070},  // towards "時刻歴波形"
};

// Indexed by mark number 1 to 6; the leading 0 only fills the slot of a mark 0. The two tables
// below count from 0 instead, so mark 1 at 1665 stands beside number label 0 at 1650.
constexpr int kMarkTops[] = {0, 1665, 2355, 3015, 3705, 4485, 5205};
constexpr int kStepNumberTops[] = {1650, 2310, 3000, 3675, 4440, 5160, 5895};
constexpr int kStepNumberLefts[] = {1395, 1410, 1410, 1410, 1425, 1425, 1425};

QString MarkName(int k) {
  return QStringLiteral("lblState(%1)").arg(k);
}

}  // namespace

frmMain::frmMain(ProgramState& state, QWidget* parent)
    : FormWindow(QStringLiteral("GROVA-Zude 地盤応答解析（GROVA） メインウインドウ"), parent),
      state_(state) {
  setObjectName(QStringLiteral("frmMain"));
  // A twip is 1/1440 inch. At 96 dpi 15 twips make a pixel, so this size would be 462 x 518
  // pixels.
  SetOuterSizeTwips(6930, 7770);
  setFont(DesignFont(GothicName(), 9));
  BuildControls();
  // Relies on the enum values running from 0 without gaps and on kAppWindowCount matching them; a
  // new window kind needs the count raised too.
  for (int k = 0; k < kAppWindowCount; ++k) factories_[k] = FactoryFor(static_cast<AppWindow>(k));
  CenterForm(this);
  // Must follow BuildControls, because it dereferences the buttons, marks and frame created there.
  ShowState();
}

// A QPointer whose window is already gone yields null, and deleting null does nothing. The
// deletion happens in the body, while this object still exists as the step protocol the windows
// were given.
frmMain::~frmMain() {
  // The program's end closes every other window with it, without its own close handling.
  for (QPointer<QWidget>& window : windows_) delete window.data();
}

// A null parent means the form itself. Buttons start disabled, and ShowState later sets the
// registered ones from the step state.
QPushButton* frmMain::AddButton(
    const char* name, const QString& caption, int l, int t, int w, int h, QWidget* parent) {
  auto* button = MakeButton(parent != nullptr ? parent : this, name, caption, l, t, w, h);
  button->setEnabled(false);
  return button;
}

QLabel* frmMain::AddLabel(const QString& name, const QString& caption, int l, int t, int w, int h) {
  return MakeControl<QLabel>(this, name, caption, l, t, w, h);
}

void frmMain::BuildControls() {
  // Registering the button under its id is what lets ShowState drive it and the wiring below find
  // it. The button is returned so that a call can go on to set its font or state.
  auto add = [this](MainButton id,
                    const char* name,
                    const QString& caption,
                    int l,
                    int t,
                    int w,
                    int h,
                    QWidget* parent = nullptr) {
    QPushButton* b = AddButton(name, caption, l, t, w, h, parent);
    buttons_[id] = b;
    return b;
  };
  add(MainButton::New, "comNew", QStringLiteral("新規解析データ"), 645, 240, 2115, 450);
  add(MainButton::FOpen,
      "comFOpen",
      QStringLiteral("既存解析データの読込み"),
      3405,
      180,
      2280,
      495);
  add(MainButton::ReContrl, "comReContrl", QStringLiteral("保存ﾌｧｲﾙの指定"), 3420, 825, 2265, 420)
      ->setFont(DesignFont(GothicName(), 9.75));

  // The full-width digits are consecutive characters, so i = 0 gives "１" and i = 6 gives "７". The
  // label is resized after its font is set, since the size it needs depends on the font.
  for (int i = 0; i < 7; ++i) {
    QLabel* number = AddLabel(QStringLiteral("Label1(%1)").arg(i),
                              QString(QChar(u'１' + i)),
                              kStepNumberLefts[i],
                              kStepNumberTops[i],
                              300,
                              300);
    number->setFont(DesignFont(GothicName(), 14.25, true));
    number->adjustSize();
  }

  add(MainButton::Control, "comCONTROL", QStringLiteral("解析内容の設定"), 1890, 1545, 2265, 495);
  add(MainButton::Material,
      "comMATERIAL",
      QStringLiteral("ひずみ依存特性の設定"),
      1875,
      2235,
      2280,
      495);
  add(MainButton::Layer, "comLAYER", QStringLiteral("解析地盤の設定"), 1875, 2925, 2280, 495);
  add(MainButton::Earthquake,
      "comEARTHQUAKE",
      QStringLiteral("入力波の設定"),
      1875,
      3585,
      2280,
      495);
  QLabel* heading = AddLabel(
      QStringLiteral("Label2"), QStringLiteral("解析結果出力項目の選択"), 1860, 4470, 2370, 240);
  heading->setFrameShape(QFrame::Box);
  heading->setAlignment(Qt::AlignCenter);
  // A label is transparent by default; without the fill the spine of the flow chart would run
  // through the heading's text.
  heading->setAutoFillBackground(true);
  add(MainButton::AmpResp, "comAMPRESP", QStringLiteral("伝達関数"), 4935, 3945, 1575, 360);
  add(MainButton::SpecOut, "comSPECOUT", QStringLiteral("応答スペクトル"), 4935, 4395, 1575, 360);
  add(MainButton::TimeResp, "comTIMERESP", QStringLiteral("時刻歴波形"), 4935, 4875, 1575, 360);
  add(MainButton::Fsave, "comFsave", QStringLiteral("解析データの保存"), 1905, 5040, 2280, 495);
  add(MainButton::Send, "comSend", QStringLiteral("解析"), 1890, 5760, 2280, 495);
  add(MainButton::AllPrint, "comAllPrint", QStringLiteral("結果表示"), 4830, 5775, 1665, 420);
  add(MainButton::End, "comEnd", QStringLiteral("終了"), 1860, 6465, 2280, 495)->setEnabled(true);

  for (int k = 1; k <= kMarkCount; ++k) {
    QLabel* mark = AddLabel(MarkName(k), ToQString(MarkDoneCaption()), 525, kMarkTops[k], 720, 225);
    mark->setFont(DesignFont(GothicName(), 11.25));
    mark->adjustSize();
    mark->setVisible(false);
    marks_[k] = mark;
  }

  fraViewResult_ = MakeControl<QGroupBox>(
      this, QStringLiteral("fraViewResult"), QStringLiteral("結果表示"), 4425, 5490, 2235, 1500);
  // The frame is the parent here, so positions count from its corner: 180, 360 lies at 4605, 5850
  // on the form.
  add(MainButton::ResDep,
      "comResDep",
      QStringLiteral("最大応答値深度分布"),
      180,
      360,
      1890,
      360,
      fraViewResult_);
  add(MainButton::ResWav,
      "comResWav",
      QStringLiteral("時刻歴波形"),
      180,
      840,
      1890,
      360,
      fraViewResult_);
  QPushButton* resSpc = AddButton(
      "comResSpc", QStringLiteral("応答スペクトル"), 210, 1365, 1755, 360, fraViewResult_);
  resSpc->setVisible(false);          // no window belongs to it
  fraViewResult_->setVisible(false);  // never shown: the viewers are not reached from here

  QPushButton* response =
      AddButton("comRESPONSE", QStringLiteral("応答解析の設定"), 2325, 4155, 1380, 360);
  add(MainButton::Fourie, "comFOURIE", QStringLiteral("フーリエ"), 6420, 2565, 1380, 360);
  QPushButton* freqProp =
      AddButton("comFREQPROP", QStringLiteral("FREQPROP"), 6225, 4950, 1380, 360);
  QPushButton* deckImport =
      AddButton("comGROVA", QStringLiteral("KAVELデータを入力"), 6480, 1005, 1905, 450);
  for (QPushButton* hidden : {response, buttons_[MainButton::Fourie], freqProp, deckImport}) {
    hidden->setVisible(false);
  }

  // Passing `this` as the context ends the connection when the form is destroyed, so no handler
  // runs on a dead window.
  auto onClick = [this](QPushButton* button, auto handler) {
    connect(button, &QPushButton::clicked, this, handler);
  };
  onClick(buttons_[MainButton::New], [this] { New(); });
  onClick(buttons_[MainButton::FOpen], [this] { Open(); });
  onClick(buttons_[MainButton::ReContrl], [this] { SaveAs(); });
  onClick(buttons_[MainButton::Fsave], [this] { Save(); });
  onClick(buttons_[MainButton::Send], [this] { Run(); });
  onClick(buttons_[MainButton::End], [this] { End(); });
  const std::pair<MainButton, AppWindow> shows[] = {
      {MainButton::Control, AppWindow::Control},
      {MainButton::Material, AppWindow::Material},
      {MainButton::Layer, AppWindow::Layer},
      {MainButton::Earthquake, AppWindow::Earthquake},
      {MainButton::TimeResp, AppWindow::TimeResp},
      {MainButton::AmpResp, AppWindow::AmpResp},
      {MainButton::SpecOut, AppWindow::SpecOut},
      {MainButton::AllPrint, AppWindow::AllPrint},
      {MainButton::Fourie, AppWindow::Fourie},
      {MainButton::ResDep, AppWindow::ResDep},
      {MainButton::ResWav, AppWindow::ResWav},
  };
  for (const auto& [button, window] : shows) {
    // C++17 does not let a lambda capture a structured binding, hence the plain copy. It is
    // captured by value because the table is gone when the click comes.
    const AppWindow kind = window;
    onClick(buttons_[button], [this, kind] { ShowWindow(kind); });
  }
  onClick(response, [this] { ShowWindow(AppWindow::Response); });
  onClick(freqProp, [this] { ShowWindow(AppWindow::FreqProp); });
  onClick(deckImport, [this] { ImportSolverDeck(); });
}

// Nothing calls this automatically: every change of the step state has to be followed by it, or
// the buttons and marks keep showing the previous state.
void frmMain::ShowState() {
  for (const auto& [id, button] : buttons_) button->setEnabled(steps_.Enabled(id));
  for (int k = 1; k <= kMarkCount; ++k) marks_[k]->setVisible(steps_.MarkVisible(k));
  marks_[2]->setText(ToQString(steps_.Mark2Caption()));
  // The two captions differ in length, so the label is fitted again after each change.
  marks_[2]->adjustSize();
  // Qt disables the children of a disabled widget, so this also blocks the viewer buttons inside
  // the frame, whatever their own state.
  fraViewResult_->setEnabled(steps_.ResultFrameEnabled());
}

void frmMain::changeEvent(QEvent* event) {
  // The event arrives both on gaining and on losing activation; isActiveWindow lets only the gain
  // through.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
    steps_.Activated();
    ShowState();
  }
  FormWindow::changeEvent(event);
}

void frmMain::showEvent(QShowEvent* event) {
  // The first showing activates the window; where the platform activates nothing (offscreen),
  // the showing stands for it.
  steps_.Activated();
  ShowState();
  FormWindow::showEvent(event);
}

void frmMain::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // Width 0 is a cosmetic pen: one pixel wide at any scale.
  painter.setPen(QPen(palette().color(QPalette::WindowText), 0));
  for (const TwipsLine& line : kFlowLines) {
    painter.drawLine(QPointF(TwipsToPixelsF(line.x1), TwipsToPixelsF(line.y1)),
                     QPointF(TwipsToPixelsF(line.x2), TwipsToPixelsF(line.y2)));
  }
}

// ---- Step protocol ---------------------------------------------------------------------------

void frmMain::MarkStepDone(int step, std::int16_t earlierIter0) {
  // The step window has stored its values before calling, so ITER0 read here is already the new
  // one. The window must therefore have noted earlierIter0 before storing. CaseStatus is updated
  // in place, inside the case.
  AnalysisCase& c = state_.analysisCase();
  steps_.MarkStepDone(c.CaseStatus, step, earlierIter0, c.control.ITER0);
  ShowState();
}

// ---- Windows ---------------------------------------------------------------------------------

void frmMain::SetWindowFactory(AppWindow kind, WindowFactory factory) {
  // Takes effect the next time a window is built; one already open stays as it is. An empty
  // function makes ShowWindow return nullptr for this kind.
  factories_[static_cast<int>(kind)] = std::move(factory);
}

QWidget* frmMain::OpenWindow(AppWindow kind) const {
  // Null when the window was never opened or has been destroyed, because a QPointer clears itself.
  // Callers have to test the result.
  return windows_[static_cast<int>(kind)].data();
}

QWidget* frmMain::ShowWindow(AppWindow kind) {
  const int index = static_cast<int>(kind);
  const WindowFactory& factory = factories_[index];
  if (!factory) return nullptr;
  // The factory is captured by reference, which holds because it lives in factories_ and not in
  // this call. The context is a local: a window may keep the state and steps it refers to, but not
  // the context itself.
  return ShowOrRaise(windows_[index], [this, &factory]() -> QWidget* {
    WindowContext context{state_, *this};
    return factory(context);
  });
}

// ---- Files -----------------------------------------------------------------------------------

bool frmMain::ChooseCaseFile(Purpose purpose, QString& path, QString& caseName) {
  // A refused choice goes back to the dialog; only cancelling it returns false. The output
  // arguments are written just before success, so a cancel leaves them untouched.
  for (;;) {
    if (!ChooseSaveFile(this, dialog_)) return false;
    if (purpose == Purpose::Save && SameFolder(FolderOfFile(dialog_.fileName), ProgramFolder())) {
      ShowMessage(this, QStringLiteral("アプリケーションのあるフォルダには保存できません"));
      continue;
    }
    const CaseFileName named = ApplyNameRule(dialog_.fileName, dialog_.fileTitle);
    if (!CaseNameUsable(named.caseName)) {
      ShowMessage(this,
                  QStringLiteral("ファイル名を正しく指定して下さい"),
                  MessageButtons::Ok,
                  MessageIcon::Exclamation);
      continue;
    }
    // The title is derived again because appending ".dat" changes it. Both are stored before the
    // overwrite question, so after a "no" the dialog record already holds the completed name.
    dialog_.fileName = named.path;
    dialog_.fileTitle = QFileInfo(named.path).fileName();
    // The dialog asked about the name as typed; the file finally written is asked about too.
    if (named.appended && QFileInfo::exists(named.path) && !AskOverwrite(this, named.path)) {
      continue;
    }
    path = named.path;
    caseName = named.caseName;
    return true;
  }
}

// On failure the user has been told by the time this returns false, so callers simply return and
// leave paths and step state unchanged.
bool frmMain::WriteCase(const QString& path) {
  std::string error;
  if (WriteCaseFile(state_.analysisCase(), ToUtf8(path), error)) return true;
  QString text = QStringLiteral("解析データを保存できませんでした\n") + path;
  if (!error.empty()) text += QStringLiteral("\n") + ToQString(error);
  ShowMessage(this, text, MessageButtons::Ok, MessageIcon::Critical);
  return false;
}

void frmMain::New() {
  if (steps_.running()) return;
  // Starts in the folder of the current case, or in the program's folder while there is none.
  dialog_.initialDir = ToQString(state_.paths.CaseFolder);
  if (dialog_.initialDir.isEmpty()) dialog_.initialDir = ProgramFolder();
  dialog_.askOverwrite = true;
  dialog_.filter = DatFilter();
  dialog_.filterIndex = 1;
  if (dialog_.fileName.isEmpty()) dialog_.fileName = QStringLiteral("taven.dat");
  QString path, caseName;
  // A cancelled dialog leaves the case as it was: its marks and a following Save still
  // describe the case in memory, so it must not have been reset meanwhile.
  if (!ChooseCaseFile(Purpose::New, path, caseName)) return;
  // The reset comes first, so that the name, the folder and the fresh status "00000" are set on
  // top of the defaults. No file is written here; that waits for a save.
  ResetCaseDefaults(state_.analysisCase());
  state_.paths.CaseName = ToUtf8(caseName);
  state_.paths.CaseFolder = ToUtf8(FolderOfFile(path));
  steps_.AfterNew(state_.analysisCase().CaseStatus);
  ShowState();
}

void frmMain::ShowReadFailure(const QString& path, const std::string& readerMessage) {
  // The reader's message names the file and the line; the file is named here only when it
  // does not.
  const QString message = ToQString(readerMessage);
  QString text = QStringLiteral("解析データを読み込めませんでした");
  if (!message.contains(path)) text += QStringLiteral("\n") + path;
  if (!message.isEmpty()) text += QStringLiteral("\n") + message;
  ShowMessage(this, text, MessageButtons::Ok, MessageIcon::Critical);
}

void frmMain::Open() {
  if (steps_.running()) return;
  dialog_.filter = DatFilter() + QStringLiteral("すべてのファイル (*.*)|*.*|");
  dialog_.filterIndex = 1;
  if (dialog_.initialDir.isEmpty()) dialog_.initialDir = ProgramFolder();
  if (!ChooseOpenFile(this, dialog_)) return;
  const QString path = dialog_.fileName;
  // Read into a copy: the case in memory takes it only when the whole file was read.
  auto opened = std::make_unique<AnalysisCase>(state_.analysisCase());
  CaseFileError error;
  if (!ReadCaseFile(ToUtf8(path), *opened, error)) {
    ShowReadFailure(path, error.message);
    return;
  }
  // Stays in the dialog record after this call. ImportSolverDeck sets no filter before its dialog
  // and so shows this one, while New, Open, Save as and Save set their own first.
  dialog_.filter = QStringLiteral("全てのファイル|*.*");
  // The point of commitment: a cancel or a failed read has returned above with the case still
  // intact.
  state_.analysisCase() = std::move(*opened);
  state_.paths.CaseFolder = ToUtf8(FolderOfFile(path));
  // Result folders there that a killed run left part-way through its placement get one whole
  // set again; one that cannot be put right now is reported by the case's next run.
  RecoverResultPlacementsIn(state_.paths.CaseFolder);
  InputMotion& motion = state_.analysisCase().motion;
  // Fills in only an empty wave folder and keeps one the case already has. CaseFolder must be set
  // before this.
  if (motion.WaveFolder.empty()) motion.WaveFolder = state_.paths.CaseFolder;
  steps_.AfterOpen();
  ShowState();
}

void frmMain::ImportSolverDeck() {
  if (steps_.running()) return;
  // The dialog shows what the last file operation of the window left (filter, name, flags).
  if (dialog_.initialDir.isEmpty()) dialog_.initialDir = ProgramFolder();
  if (!ChooseOpenFile(this, dialog_)) return;
  dialog_.filter = QStringLiteral("全てのファイル|*.*");
  const QString path = dialog_.fileName;
  // The deck is read into a copy that is assigned into the case only when it was read whole.
  SolverDeckError error;
  if (!ReadSolverDeck(ToUtf8(path), state_.analysisCase(), error)) {
    ShowReadFailure(path, error.message);
    return;
  }
  state_.paths.CaseFolder = ToUtf8(FolderOfFile(path));
  // Replaces the wave folder in every case, where Open only fills an empty one. No step transition
  // follows, so buttons and marks stay as they were.
  state_.analysisCase().motion.WaveFolder = state_.paths.CaseFolder;
}

void frmMain::SaveAs() {
  if (steps_.running()) return;
  dialog_.initialDir = ToQString(state_.paths.CaseFolder);
  if (dialog_.initialDir.isEmpty()) dialog_.initialDir = ProgramFolder();
  dialog_.askOverwrite = true;
  // Proposes this name each time, where New keeps a name left from an earlier dialog.
  dialog_.fileName = QStringLiteral("taven.dat");
  dialog_.filter = DatFilter();
  dialog_.filterIndex = 1;
  QString path, caseName;
  if (!ChooseCaseFile(Purpose::SaveAs, path, caseName)) return;
  // Name, folder and step state follow only after a successful write; otherwise they would
  // describe a file that was not saved.
  if (!WriteCase(path)) return;
  state_.paths.CaseName = ToUtf8(caseName);
  state_.paths.CaseFolder = ToUtf8(FolderOfFile(path));
  AnalysisCase& c = state_.analysisCase();
  // Clears character 4 of the status: "11110" becomes "11100" in memory.
  steps_.AfterSaveAs(c.CaseStatus, c.control.ITER0);
  ShowState();
}

void frmMain::Save() {
  if (dialog_.initialDir.isEmpty()) dialog_.initialDir = ProgramFolder();
  dialog_.askOverwrite = true;
  dialog_.filter = DatFilter();
  dialog_.filterIndex = 1;
  QString path, caseName;
  if (!ChooseCaseFile(Purpose::Save, path, caseName)) return;
  if (!WriteCase(path)) return;
  state_.paths.CaseName = ToUtf8(caseName);
  state_.paths.CaseFolder = ToUtf8(FolderOfFile(path));
  // The run is unlocked only when the status begins "1111": "11110" qualifies, "11011" does not.
  steps_.AfterSave(state_.analysisCase().CaseStatus);
  ShowState();
}

void frmMain::End() {
  if (steps_.running()) return;
  // Anything but an explicit Yes keeps the program running.
  if (ShowMessage(this,
                  QStringLiteral("解析を終了します．よろしいですか．"),
                  MessageButtons::YesNo,
                  MessageIcon::Question) != MessageReply::Yes) {
    return;
  }
  CloseByProgram();
  // This window only announces the end. StartApplication connects the signal to EndProgram, which
  // hides the remaining windows and exits the event loops.
  Q_EMIT programEnded();
}

// ---- Run -------------------------------------------------------------------------------------

void frmMain::Run() {
  // The hook is empty until ConnectRun installs it; calling an empty std::function would throw.
  if (steps_.running() || !runHook_) return;
  runHook_(*this);
}

void frmMain::RunStarted() {
  // Must be paired with RunEnded. While running() is true, New, Open, Save as, the deck import, a
  // second run and the end of the program all return at once.
  steps_.RunStarted();
  // The flag lives in the shared ProgramState, so code without access to this window's step state
  // can also see that a run is going on. It has to change together with steps_.
  state_.runInProgress = true;
  ShowState();
}

void frmMain::RunEnded(bool succeeded) {
  // Success or not, the run button stays disabled until the next Save; only the access to the
  // results depends on the argument.
  steps_.RunEnded(succeeded);
  state_.runInProgress = false;
  ShowState();
}

}  // namespace grova
