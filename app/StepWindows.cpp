#include "app/StepWindows.h"

#include "app/standins/StandinWindow.h"
#include "report/frmAllPrint.h"

namespace grova {

namespace {
WindowFactory Standin(AppWindow kind) {
  return [kind](WindowContext& context) { return CreateStandin(kind, context); };
}
}  // namespace

// One line per window: a real window replaces its stand-in here, e.g.
//   case AppWindow::Control: return [](WindowContext& c) { return new frmCONTROL(c); };
WindowFactory FactoryFor(AppWindow kind) {
  switch (kind) {
    case AppWindow::Control:
      return Standin(kind);
    case AppWindow::Material:
      return Standin(kind);
    case AppWindow::Layer:
      return Standin(kind);
    case AppWindow::Earthquake:
      return Standin(kind);
    case AppWindow::TimeResp:
      return Standin(kind);
    case AppWindow::AmpResp:
      return Standin(kind);
    case AppWindow::SpecOut:
      return Standin(kind);
    case AppWindow::AllPrint:
      return [](WindowContext& c) { return new frmAllPrint(c.state); };
    case AppWindow::Response:
      return {};
    case AppWindow::Fourie:
      return {};
    case AppWindow::FreqProp:
      return {};
    case AppWindow::ResDep:
      return {};
    case AppWindow::ResWav:
      return {};
  }
  return {};
}

}  // namespace grova
