/*
 * Turns a window kind into a function that builds that window, without building anything itself.
 * The main window fetches the factories while it is constructed and calls one when a window has to
 * be shown. The lambdas capture nothing and take the state and step protocol from the context at
 * call time. Each returns a plain `new` object, so ownership passes to the caller.
 */
#include "app/StepWindows.h"

#include "editors/analysis/frmAMPRESP.h"
#include "editors/analysis/frmCONTROL.h"
#include "editors/analysis/frmEARTHQUAKE.h"
#include "editors/analysis/frmFOURIE.h"
#include "editors/analysis/frmFREQPROP.h"
#include "editors/analysis/frmRESPONSE.h"
#include "editors/analysis/frmSPECOUT.h"
#include "editors/analysis/frmTIMERESP.h"
#include "editors/soil/frmLAYER.h"
#include "editors/soil/frmMATERIAL.h"
#include "report/frmAllPrint.h"
#include "viewers/frmResDep.h"
#include "viewers/frmResWav.h"

namespace grova {

// One line per window of the program: how it is built from the shared state and the steps.
WindowFactory FactoryFor(AppWindow kind) {
  switch (kind) {
    case AppWindow::Control:
      return [](WindowContext& c) { return new frmCONTROL(c.state.analysisCase(), c.steps); };
    case AppWindow::Material:
      return [](WindowContext& c) { return new frmMATERIAL(c.state, c.steps); };
    case AppWindow::Layer:
      return [](WindowContext& c) { return new frmLAYER(c.state, c.steps); };
    case AppWindow::Earthquake:
      return [](WindowContext& c) {
        // This editor also gets the shared paths, next to the case and the steps.
        return new frmEARTHQUAKE(c.state.analysisCase(), c.state.paths, c.steps);
      };
    case AppWindow::TimeResp:
      return [](WindowContext& c) { return new frmTIMERESP(c.state.analysisCase(), c.steps); };
    case AppWindow::AmpResp:
      return [](WindowContext& c) { return new frmAMPRESP(c.state.analysisCase(), c.steps); };
    case AppWindow::SpecOut:
      return [](WindowContext& c) { return new frmSPECOUT(c.state.analysisCase(), c.steps); };
    // From here down the windows are not handed the step protocol, so opening or closing them
    // marks no step.
    case AppWindow::AllPrint:
      return [](WindowContext& c) { return new frmAllPrint(c.state); };
    case AppWindow::Response:
      return [](WindowContext& c) { return new frmRESPONSE(c.state); };
    case AppWindow::Fourie:
      return [](WindowContext& c) { return new frmFOURIE(c.state.analysisCase()); };
    case AppWindow::FreqProp:
      return [](WindowContext& c) { return new frmFREQPROP(c.state); };
    case AppWindow::ResDep:
      return [](WindowContext& c) { return new frmResDep(c.state); };
    case AppWindow::ResWav:
      return [](WindowContext& c) { return new frmResWav(c.state); };
  }
  // An empty function, which ShowWindow tests for and answers with nullptr.
  return {};
}

}  // namespace grova
