// What the window tests of the soil editors share: the program state, a step protocol that
// records, scripted dialogs, and driving controls by their names.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <memory>
#include <vector>

#include "platform/DialogService.h"
#include "platform/ScriptedDialogService.h"
#include "state/ProgramState.h"
#include "state/StepProtocol.h"

namespace grova::testing {

class RecordingSteps : public StepProtocol {
 public:
  void MarkStepDone(int step, std::int16_t) override { marked.push_back(step); }
  std::vector<int> marked;
};

class SoilWindowTest : public ::testing::Test {
 protected:
  void TearDown() override {
    if (window) {
      window->setAttribute(Qt::WA_DeleteOnClose, false);
      delete window.data();
    }
  }

  // Shows and activates the window (so focus moves work offscreen).
  void Open(QWidget* created) {
    window = created;
    window->show();
    window->activateWindow();
    QApplication::processEvents();
  }

  template <class T>
  T* Find(const char* name) const {
    T* found = window->findChild<T*>(QString::fromUtf8(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
  }

  void Click(const char* name) { Find<QPushButton>(name)->click(); }

  // The keyboard: a key press to the widget that has the focus.
  static void Key(int key, const QString& text = QString()) {
    QWidget* target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr);
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
  }
  // Types into the focused field, replacing its selection.
  static void Type(const QString& text) {
    for (const QChar c : text) Key(0, QString(c));
  }
  void FocusField(const char* name) { Find<QWidget>(name)->setFocus(Qt::OtherFocusReason); }

  std::vector<QString> Messages() const {
    std::vector<QString> texts;
    for (const auto& m : dialogs.messages()) texts.push_back(m.text);
    return texts;
  }

  ProgramState state;
  RecordingSteps steps;
  ScriptedDialogService dialogs;
  ScopedDialogService installed{dialogs};
  QPointer<QWidget> window;
};

}  // namespace grova::testing
