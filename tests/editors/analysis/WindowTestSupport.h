// Small helpers of the analysis windows' tests: a recorder of the step protocol, the dialog
// service answered from a script, and typing into a field as a user would (the text, then
// the focus leaves the field, which takes the value).
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <memory>
#include <utility>
#include <vector>

#include "case/AnalysisCase.h"
#include "platform/ScriptedDialogService.h"
#include "state/StepProtocol.h"

namespace grova {

// Records every MarkStepDone; stands in for the main window.
class StepRecorder : public StepProtocol {
 public:
  void MarkStepDone(int step, std::int16_t earlierIter0) override {
    calls.emplace_back(step, earlierIter0);
  }
  std::vector<std::pair<int, std::int16_t>> calls;
};

template <class W>
W* Child(QWidget* window, const QString& name) {
  auto* child = window->findChild<W*>(name);
  EXPECT_NE(child, nullptr) << name.toStdString();
  return child;
}

// The field gets the focus (its text is remembered), the text is typed, the focus leaves.
inline void TypeInto(QLineEdit* field, const QString& text) {
  QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
  QApplication::sendEvent(field, &in);
  field->setText(text);
  QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
  QApplication::sendEvent(field, &out);
}

inline void PressKey(QWidget* field, int key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(field, &press);
}

inline QStringList MessageTexts(const ScriptedDialogService& dialogs) {
  QStringList texts;
  for (const auto& m : dialogs.messages()) texts << m.text;
  return texts;
}

// A fresh case with the new-case defaults, on the heap (it is large).
inline std::unique_ptr<AnalysisCase> NewCase(std::int16_t layers = 10) {
  auto c = std::make_unique<AnalysisCase>();
  SetStartupDefaults(*c);
  ResetCaseDefaults(*c);
  c->profile.NLAY = layers;
  c->CaseStatus = "00000";
  return c;
}

}  // namespace grova
