// The state the program holds while it runs, owned by the main window and handed by reference
// to every window it opens: the one analysis case, where it lives, the results of the last run
// and the display settings of the result windows.
#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>

#include "case/AnalysisCase.h"
#include "platform/EntryFields.h"
#include "run/DisplaySettings.h"
#include "run/Results.h"
#include "state/SanranExchange.h"

namespace grova {

struct ProgramState {
  ProgramState() : kase(std::make_unique<AnalysisCase>()) { SetStartupDefaults(*kase); }

  // The one analysis case (about 450 KB, so on the heap). Never null and never replaced: the
  // open windows hold references into it, so New and Open assign into this object. A setting
  // window keeps a working copy of its part and writes it back here only through its accept
  // button.
  const std::unique_ptr<AnalysisCase> kase;
  AnalysisCase& analysisCase() { return *kase; }
  const AnalysisCase& analysisCase() const { return *kase; }

  // CaseFolder ends in "/"; empty until New, Open or Save chose a folder.
  CasePaths paths;

  // The results of the last successful run (null before the first); read-only for the report
  // and the viewers, which take a copy of the pointer when they open.
  RunResultsPtr results;
  // The display settings of the report and the viewers (depth items, depth scale, wave
  // sheets); live while the program runs, in no file, untouched by New and Open.
  DisplaySettings display;

  // The layer lists of the frequency-property window; live while the program runs, in no file,
  // untouched by New and Open.
  FreqPropRequests freqProp;

  // The hand-over of scattering patterns to the pattern dialog, and that one dialog while it
  // is open (the response options and the material editor share both).
  SanranExchange sanran;
  QPointer<QWidget> sanranDialog;

  // True while the solver runs: New, Open, Save as and "終了" are disabled meanwhile.
  bool runInProgress = false;

  // The remembered text of the entry field that has the focus (one for the whole program).
  EditUndoValue& editUndoValue() { return TheEditUndoValue(); }
};

}  // namespace grova
