/*
 * Turns each event of the main window into button flags, marks and status characters. frmMain
 * calls one transition per event and then redraws from Enabled, MarkVisible and Mark2Caption, so
 * no widget is touched here. The status characters belong to the case and come in by reference,
 * while the flags and marks are held here and have to change along with them. The usual path is
 * New, steps 1 to 4, Save and then a run: each of those steps opens further buttons, and Save
 * opens the run.
 */
#include "app/StepState.h"

namespace grova {

std::string MarkDoneCaption() {
  return "設定済";
}
std::string MarkLinearCaption() {
  return "線　形";
}

std::string NormalizedStatus(const std::string& status) {
  std::string result(kStepCount, '0');
  // Short text is filled up with "0" and long text is cut: "1x1" gives "10100". The transitions
  // below rely on the five characters when they index the status.
  for (int i = 0; i < kStepCount && i < static_cast<int>(status.size()); ++i) {
    if (status[i] == '1') result[i] = '1';
  }
  return result;
}

StepState::StepState() : mark2Caption_(MarkDoneCaption()) {
  Set(MainButton::End, true);
}

void StepState::Activated() {
  Set(MainButton::New, true);
  Set(MainButton::FOpen, true);
}

void StepState::AfterNew(std::string& caseStatus) {
  marks_.fill(false);
  caseStatus = "00000";
  Set(MainButton::ReContrl, false);
  Set(MainButton::Control, true);
  for (MainButton b : {MainButton::Material,
                       MainButton::Layer,
                       MainButton::Earthquake,
                       MainButton::AmpResp,
                       MainButton::SpecOut,
                       MainButton::TimeResp}) {
    Set(b, false);
  }
  Set(MainButton::Fsave, true);
  for (MainButton b :
       {MainButton::Send, MainButton::ResDep, MainButton::ResWav, MainButton::AllPrint}) {
    Set(b, false);
  }
}

void StepState::AfterOpen() {
  // The characters read from the file stay in the case unchanged; AfterSaveAs later turns them
  // into marks and enabled buttons.
  marks_.fill(false);
  Set(MainButton::ReContrl, true);
  for (MainButton b : {MainButton::Control,
                       MainButton::Material,
                       MainButton::Layer,
                       MainButton::Earthquake,
                       MainButton::AmpResp,
                       MainButton::SpecOut,
                       MainButton::TimeResp,
                       MainButton::Fsave,
                       MainButton::Send,
                       MainButton::ResDep,
                       MainButton::ResWav,
                       MainButton::AllPrint}) {
    Set(b, false);
  }
}

void StepState::AfterSaveAs(std::string& caseStatus, std::int16_t iter0) {
  caseStatus = NormalizedStatus(caseStatus);
  for (MainButton b : {MainButton::Control,
                       MainButton::Material,
                       MainButton::Layer,
                       MainButton::Earthquake,
                       MainButton::AmpResp,
                       MainButton::Fourie,
                       MainButton::SpecOut,
                       MainButton::TimeResp,
                       MainButton::Fsave}) {
    Set(b, true);
  }
  caseStatus[3] = '0';
  // Marks count from 1 and characters from 0, so mark k reads character k - 1.
  for (int k : {1, 2, 3, 5}) marks_[k] = caseStatus[k - 1] == '1';
  marks_[4] = false;
  marks_[6] = false;
  if (iter0 != 0) {
    mark2Caption_ = MarkDoneCaption();
  } else {
    mark2Caption_ = MarkLinearCaption();
    Set(MainButton::Material, false);
  }
}

void StepState::AfterSave(const std::string& caseStatus) {
  // Step 5 is not needed for a run: "11110" opens it, "11011" does not.
  const bool runnable = NormalizedStatus(caseStatus).starts_with("1111");
  marks_[6] = runnable;
  Set(MainButton::Send, runnable);
}

void StepState::MarkStepDone(std::string& caseStatus,
                             int step,
                             std::int16_t earlierIter0,
                             std::int16_t iter0) {
  caseStatus = NormalizedStatus(caseStatus);
  switch (step) {
    case 1:
      if (earlierIter0 == 0 && iter0 != 0) {
        // A linear analysis became equivalent-linear: the materials must be set again.
        caseStatus[1] = '0';
        // A status of "11110" has now become "10110", so the run stays closed until step 2 is
        // accepted and the case is saved again.
        marks_[6] = false;
        Set(MainButton::Send, false);
      }
      caseStatus[0] = '1';
      marks_[1] = true;
      if (iter0 != 0) {
        mark2Caption_ = MarkDoneCaption();
        marks_[2] = caseStatus[1] == '1';
        Set(MainButton::Material, true);
      } else {
        mark2Caption_ = MarkLinearCaption();
        Set(MainButton::Material, false);
        // A linear analysis needs no materials, so step 2 counts as done: "00000" ends as "11000"
        // and the layers open at once.
        caseStatus[1] = '1';
        marks_[2] = true;
        Set(MainButton::Layer, true);
      }
      break;
    case 2:
      caseStatus[1] = '1';
      marks_[2] = true;
      Set(MainButton::Layer, true);
      break;
    case 3:
      caseStatus[2] = '1';
      marks_[3] = true;
      Set(MainButton::Earthquake, true);
      break;
    case 4:
      caseStatus[3] = '1';
      marks_[4] = true;
      for (MainButton b :
           {MainButton::Fsave, MainButton::AmpResp, MainButton::SpecOut, MainButton::TimeResp}) {
        Set(b, true);
      }
      break;
    case 5:
      caseStatus[4] = '1';
      marks_[5] = true;
      break;
    default:
      break;
  }
}

void StepState::RunStarted() {
  running_ = true;
  Set(MainButton::Send, false);
  frameEnabled_ = false;
}

void StepState::RunEnded(bool succeeded) {
  running_ = false;
  frameEnabled_ = true;
  marks_[6] = false;
  Set(MainButton::Send, false);
  for (MainButton b : {MainButton::ResDep, MainButton::ResWav, MainButton::AllPrint}) {
    Set(b, succeeded);
  }
}

bool StepState::Enabled(MainButton button) const {
  // The lock lies over the stored flags and does not change them. If the window is activated
  // during a run, Activated sets New and Open, yet both still read as disabled until the run ends.
  if (running_) {
    switch (button) {
      case MainButton::New:
      case MainButton::FOpen:
      case MainButton::ReContrl:
      case MainButton::End:
      case MainButton::Send:
        return false;
      default:
        break;
    }
  }
  return enabled_[static_cast<int>(button)];
}

bool StepState::MarkVisible(int mark) const {
  // Any number outside 1 to 6 gives false; slot 0 of the array is unused.
  return mark >= 1 && mark <= kMarkCount && marks_[mark];
}

}  // namespace grova
