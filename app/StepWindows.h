// The registry of the windows the main window opens: one factory per window kind, one line
// each in StepWindows.cpp. frmMain::SetWindowFactory replaces a factory (tests put the
// stand-ins of tests/app/StandinWindow in place to exercise the step protocol alone).
//
// Every window is modeless, one instance per kind, shown or raised by the main window. A
// factory gets the program state and the step protocol; the window it returns is a top-level
// window (a FormWindow) that stores into state.analysisCase() on accept and then calls
// steps.MarkStepDone(step, ...) as its step requires.
#pragma once

#include <QWidget>
#include <functional>

#include "state/ProgramState.h"
#include "state/StepProtocol.h"

namespace grova {

enum class AppWindow {
  Control,     // frmCONTROL, step 1, "解析内容の設定"
  Material,    // frmMATERIAL, step 2, "ひずみ依存特性の設定"
  Layer,       // frmLAYER, step 3, "解析地盤の設定"
  Earthquake,  // frmEARTHQUAKE, step 4, "入力波の設定"
  TimeResp,    // frmTIMERESP, step 5, "時刻歴波形"
  AmpResp,     // frmAMPRESP, step 5, "伝達関数"
  SpecOut,     // frmSPECOUT, step 5, "応答スペクトル"
  AllPrint,    // frmAllPrint, the report, "結果表示"
  Response,    // frmRESPONSE (button hidden)
  Fourie,      // frmFOURIE (button hidden)
  FreqProp,    // frmFREQPROP (button hidden)
  ResDep,      // frmResDep (frame hidden)
  ResWav,      // frmResWav (frame hidden)
};
inline constexpr int kAppWindowCount = 13;

struct WindowContext {
  ProgramState& state;
  StepProtocol& steps;
};

using WindowFactory = std::function<QWidget*(WindowContext& context)>;

// The factory of a window kind; returns nullptr for a kind that has no window yet.
WindowFactory FactoryFor(AppWindow kind);

}  // namespace grova
