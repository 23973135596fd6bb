// The main window: the seven numbered steps with their marks, New, Open, Save as, Save, the
// run, the report and "終了". It owns the step state (StepState) and only displays it; the
// windows of the steps are opened through the window registry (StepWindows.h) and report back
// through MarkStepDone.
#pragma once

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <array>
#include <functional>
#include <map>
#include <string>

#include "app/StepState.h"
#include "app/StepWindows.h"
#include "platform/DialogService.h"
#include "platform/FormWindow.h"
#include "state/ProgramState.h"
#include "state/StepProtocol.h"

class QGroupBox;

namespace grova {

class frmMain : public FormWindow, public StepProtocol {
  Q_OBJECT

 public:
  // Load: icon, centred, start-up defaults already in `state` (ProgramState's constructor).
  explicit frmMain(ProgramState& state, QWidget* parent = nullptr);
  ~frmMain() override;

  // StepProtocol.
  void MarkStepDone(int step, std::int16_t earlierIter0 = 0) override;

  // The clicks, callable by tests and by the run's failed checks.
  void New();
  void Open();
  void SaveAs();
  void Save();
  void End();
  void Run();
  // comGROVA (hidden): reads a solver deck into the case; no button, mark or step changes.
  void ImportSolverDeck();
  // Shows a window of the registry modeless (created on first use, raised when open).
  QWidget* ShowWindow(AppWindow kind);
  QWidget* OpenWindow(AppWindow kind) const;  // the open instance, or nullptr
  // The result viewers, as their buttons in the hidden result frame show them.
  QWidget* ShowDepthViewer() { return ShowWindow(AppWindow::ResDep); }
  QWidget* ShowWaveViewer() { return ShowWindow(AppWindow::ResWav); }

  // Replaces the registry's factory for one kind (tests, and the e2e harness).
  void SetWindowFactory(AppWindow kind, WindowFactory factory);

  // The run: set by the program when the run is available; `Run()` calls it. The hook is told
  // when the run starts and ends through RunStarted / RunEnded below.
  using RunHook = std::function<void(frmMain& window)>;
  void SetRunHook(RunHook hook) { runHook_ = std::move(hook); }
  void RunStarted();
  void RunEnded(bool succeeded);

  const StepState& stepState() const { return steps_; }
  ProgramState& state() { return state_; }
  FileDialogState& fileDialog() { return dialog_; }

  // Refreshes the controls from the step state.
  void ShowState();

 Q_SIGNALS:
  // "終了" was confirmed and the window closed: the program ends.
  void programEnded();

 protected:
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  enum class Purpose { New, SaveAs, Save };
  // The save dialog with the checks of `purpose` (program folder for Save; usable name;
  // overwrite question for a ".dat" appended). False when cancelled. On true, `path` is the
  // final file and `caseName` the name; nothing has been written or changed in the case.
  bool ChooseCaseFile(Purpose purpose, QString& path, QString& caseName);
  bool WriteCase(const QString& path);
  // "解析データを読み込めませんでした" with the reader's message (Open and the deck import).
  void ShowReadFailure(const QString& path, const std::string& readerMessage);

  QPushButton* AddButton(const char* name,
                         const QString& caption,
                         int l,
                         int t,
                         int w,
                         int h,
                         QWidget* parent = nullptr);
  QLabel* AddLabel(const QString& name, const QString& caption, int l, int t, int w, int h);
  void BuildControls();

  ProgramState& state_;
  StepState steps_;
  FileDialogState dialog_;
  std::map<MainButton, QPushButton*> buttons_;
  std::array<QLabel*, kMarkCount + 1> marks_{};
  QGroupBox* fraViewResult_ = nullptr;
  std::array<WindowFactory, kAppWindowCount> factories_;
  std::array<QPointer<QWidget>, kAppWindowCount> windows_;
  RunHook runHook_;
};

}  // namespace grova
