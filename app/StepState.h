// The main window's step state as plain data: which buttons are enabled, which step marks show
// and what mark 2 says, with the transitions of New, Open, Save as, Save, the accept of a step
// window and a run. The step characters themselves live in the case (CaseStatus); the
// transitions that change them take it by reference. The window only displays this state.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace grova {

enum class MainButton {
  New,         // comNew "新規解析データ"
  FOpen,       // comFOpen "既存解析データの読込み"
  ReContrl,    // comReContrl "保存ﾌｧｲﾙの指定" (Save as)
  Control,     // comCONTROL, step 1
  Material,    // comMATERIAL, step 2
  Layer,       // comLAYER, step 3
  Earthquake,  // comEARTHQUAKE, step 4
  AmpResp,     // comAMPRESP, step 5
  SpecOut,     // comSPECOUT, step 5
  TimeResp,    // comTIMERESP, step 5
  Fourie,      // comFOURIE (hidden)
  Fsave,       // comFsave "解析データの保存", step 6
  Send,        // comSend "解析", step 7
  AllPrint,    // comAllPrint "結果表示"
  ResDep,      // comResDep (in the hidden frame)
  ResWav,      // comResWav (in the hidden frame)
  End,         // comEnd "終了"
};
inline constexpr int kMainButtonCount = 17;

inline constexpr int kStepCount = 5;
inline constexpr int kMarkCount = 6;  // marks 1..5 beside the steps, 6 beside Save

// Mark 2's two captions.
std::string MarkDoneCaption();    // "設定済"
std::string MarkLinearCaption();  // "線　形"

// A CaseStatus text made sound: five characters, anything but "1" read as "0".
std::string NormalizedStatus(const std::string& status);

class StepState {
 public:
  // As designed: only "終了" enabled, no mark visible.
  StepState();

  // The main window became active: New and Open enabled.
  void Activated();

  // New after its dialog was accepted: CaseStatus := "00000", marks hidden, step 1 and Save
  // enabled, everything else of the steps, Save as, run and results disabled.
  void AfterNew(std::string& caseStatus);
  // Open after the file was read.
  void AfterOpen();
  // Save as after the file was written: character 4 := "0", steps enabled (step 2 not in a
  // linear analysis), marks 1, 2, 3, 5 as the characters say, marks 4 and 6 hidden.
  void AfterSaveAs(std::string& caseStatus, std::int16_t iter0);
  // Save after the file was written: mark 6 and the run exactly when the status begins "1111".
  void AfterSave(const std::string& caseStatus);

  // The accept of a step window; `iter0` is ITER0 after the window stored, `earlierIter0`
  // before (step 1 only).
  void MarkStepDone(std::string& caseStatus,
                    int step,
                    std::int16_t earlierIter0,
                    std::int16_t iter0);

  // A run began (the checks passed): run and the result frame disabled; New, Open, Save as
  // and "終了" locked until it ends.
  void RunStarted();
  // The run ended: with new results the report (and the hidden viewers) enabled; without them
  // the report disabled, as the old results no longer belong to the case. Either way mark 6
  // hidden and the run disabled until the next Save.
  void RunEnded(bool succeeded);
  bool running() const { return running_; }

  // What the window shows.
  bool Enabled(MainButton button) const;
  bool MarkVisible(int mark) const;  // 1..6
  const std::string& Mark2Caption() const { return mark2Caption_; }
  bool ResultFrameEnabled() const { return frameEnabled_ && !running_; }

 private:
  void Set(MainButton button, bool enabled) { enabled_[static_cast<int>(button)] = enabled; }

  std::array<bool, kMainButtonCount> enabled_{};
  std::array<bool, kMarkCount + 1> marks_{};  // [1..6]
  std::string mark2Caption_;
  bool frameEnabled_ = true;
  bool running_ = false;
};

}  // namespace grova
