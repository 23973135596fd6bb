// The main window's step protocol as one table: a sequence of operations from a starting
// status, and the buttons, marks and CaseStatus that follow (the main window's transition
// tables).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/StepState.h"

namespace grova {
namespace {

using B = MainButton;

// One operation of a sequence.
struct Op {
  // One enumerator for each kind of call the test makes on StepState. RunOk and RunFail both lead
  // to RunEnded and differ only in its argument. The enum is nested in Op, so Op::New can stand
  // beside the free function New() that builds it.
  enum Kind { Activate, New, Open, SaveAs, Save, Step, RunStart, RunOk, RunFail } kind;
  // Counted from 1 and read only for Kind Step; the other operations leave it 0.
  int step = 0;
  // ITER0 before the operation. It reaches MarkStepDone for every Step, so a step that is not
  // about ITER0 carries the unchanged pair 20, 20.
  std::int16_t earlierIter0 = 20;
  std::int16_t iter0 = 20;  // ITER0 after the operation (step 1), or for Save as
};

// One row of the table. The name also becomes the suffix of the test's name, so it must be unique
// and made only of letters, digits and underscores.
struct ProtocolCase {
  const char* name;
  std::string status;  // CaseStatus before the sequence (as a file may hold it)
  std::vector<Op> ops;
  std::string expectedStatus;
  std::vector<B> enabled;  // every button enabled afterwards; the others are disabled
  std::vector<int> marks;  // every visible mark
  std::string mark2;       // caption of mark 2
};

// Op is an aggregate, so the members a helper leaves out keep their initializers: step 0 and both
// ITER0 values 20.
Op Activate() {
  return {Op::Activate};
}
Op New() {
  return {Op::New};
}
Op Open() {
  return {Op::Open};
}
// The 0 and 20 only fill the places of step and earlierIter0, so that iter0 lands in the last
// member. SaveAs(0) stands for saving a linear case.
Op SaveAs(std::int16_t iter0 = 20) {
  return {Op::SaveAs, 0, 20, iter0};
}
Op Save() {
  return {Op::Save};
}
// Both ITER0 values stay 20 here, even in a row whose step 1 chose 0. A step 1 that changes ITER0
// has to be built with Step1.
Op Step(int k) {
  return {Op::Step, k};
}
// Both values are needed because the outcome depends on the change. From 20 to 0, step 2 counts as
// done and its button is disabled; from 0 to 20, step 2 loses its digit and its mark and has to be
// done again.
Op Step1(std::int16_t earlier, std::int16_t now) {
  return {Op::Step, 1, earlier, now};
}
Op RunStart() {
  return {Op::RunStart};
}
Op RunOk() {
  return {Op::RunOk};
}
Op RunFail() {
  return {Op::RunFail};
}

// The two captions mark 2 can carry: the ordinary one, and the one shown while ITER0 is 0. They
// are compared exactly, including the full-width space inside the second.
const std::string kDone = "設定済";
const std::string kLinear = "線　形";

// Buttons enabled after New, Open and the first showing, besides the others listed per row.
#define BASE B::New, B::FOpen, B::End

class StepProtocolTest : public ::testing::TestWithParam<ProtocolCase> {};

// Replays the row's operations on a new StepState and then compares the whole outcome, not only
// what the last operation touched. Since checks come only at the end, an intermediate state needs
// a row of its own that stops there, as the rows ending in RunStart and RunOk do.
TEST_P(StepProtocolTest, ButtonsMarksAndStatus) {
  const ProtocolCase& c = GetParam();
  StepState state;
  // A working copy: the operations change the status in place, while the row is const and also
  // holds the expected value.
  std::string status = c.status;
  for (const Op& op : c.ops) {
    switch (op.kind) {
      case Op::Activate:
        // The first showing of the main window. Without it only B::End is enabled, which is the
        // difference between the rows "StartUp" and "Shown".
        state.Activated();
        break;
      case Op::New:
        state.AfterNew(status);
        break;
      case Op::Open:
        // Takes no status, because opening does not alter the digits. A row with Open therefore
        // starts with the status that the opened file is supposed to hold.
        state.AfterOpen();
        break;
      case Op::SaveAs:
        state.AfterSaveAs(status, op.iter0);
        break;
      case Op::Save:
        state.AfterSave(status);
        break;
      case Op::Step:
        // The one operation that needs the step number and both ITER0 values; step 1 can also
        // change the digit of step 2.
        state.MarkStepDone(status, op.step, op.earlierIter0, op.iter0);
        break;
      case Op::RunStart:
        state.RunStarted();
        break;
      case Op::RunOk:
        state.RunEnded(true);
        break;
      case Op::RunFail:
        state.RunEnded(false);
        break;
    }
  }
  EXPECT_EQ(status, c.expectedStatus);
  // Goes through every button and not just the listed ones, so a button enabled by mistake fails
  // the row too. The cast relies on MainButton running from 0 to kMainButtonCount - 1 without
  // gaps; the number in a failure message is the enumerator's value.
  for (int b = 0; b < kMainButtonCount; ++b) {
    const bool expected =
        std::find(c.enabled.begin(), c.enabled.end(), static_cast<B>(b)) != c.enabled.end();
    EXPECT_EQ(state.Enabled(static_cast<B>(b)), expected) << "button " << b;
  }
  // Marks are numbered from 1. The row's list is searched, so its order is free: {1, 3, 4, 2}
  // means the same as {1, 2, 3, 4}.
  for (int k = 1; k <= kMarkCount; ++k) {
    const bool expected = std::find(c.marks.begin(), c.marks.end(), k) != c.marks.end();
    EXPECT_EQ(state.MarkVisible(k), expected) << "mark " << k;
  }
  // Checked even when mark 2 is hidden: "StartUp" expects no marks at all and still the ordinary
  // caption.
  EXPECT_EQ(state.Mark2Caption(), c.mark2);
}

// Digit k of a status belongs to step k. New and steps 1 to 4 lead from 00000 to 11110; Save then
// adds B::Send and mark 6, for which digit 5 is not needed. Save as clears digit 4, so 11111
// becomes 11101, mark 4 is missing and a Save straight afterwards does not enable the run.
// Step1(0, 20) on 11110 gives 10110 and takes the run away again. A finished run also removes
// B::Send and mark 6, whether it succeeded or failed; only success adds the report buttons.
INSTANTIATE_TEST_SUITE_P(
    Table,
    StepProtocolTest,
    ::testing::Values(
        ProtocolCase{"StartUp", "00000", {}, "00000", {B::End}, {}, kDone},
        ProtocolCase{"Shown", "00000", {Activate()}, "00000", {BASE}, {}, kDone},
        ProtocolCase{
            "New", "11111", {Activate(), New()}, "00000", {BASE, B::Control, B::Fsave}, {}, kDone},
        ProtocolCase{"NewThenStepsOneToFour",
                     "00000",
                     {Activate(), New(), Step1(20, 20), Step(2), Step(3), Step(4)},
                     "11110",
                     {BASE,
                      B::Control,
                      B::Material,
                      B::Layer,
                      B::Earthquake,
                      B::Fsave,
                      B::AmpResp,
                      B::SpecOut,
                      B::TimeResp},
                     {1, 3, 4, 2},
                     kDone},
        ProtocolCase{"Save11110EnablesTheRun",
                     "00000",
                     {Activate(), New(), Step1(20, 20), Step(2), Step(3), Step(4), Save()},
                     "11110",
                     {BASE,
                      B::Control,
                      B::Material,
                      B::Layer,
                      B::Earthquake,
                      B::Fsave,
                      B::AmpResp,
                      B::SpecOut,
                      B::TimeResp,
                      B::Send},
                     {1, 2, 3, 4, 6},
                     kDone},
        ProtocolCase{"Save11101DisablesTheRun",
                     "11101",
                     {Activate(), Open(), SaveAs(), Save()},
                     "11101",
                     {BASE,
                      B::ReContrl,
                      B::Control,
                      B::Material,
                      B::Layer,
                      B::Earthquake,
                      B::Fsave,
                      B::AmpResp,
                      B::SpecOut,
                      B::TimeResp,
                      B::Fourie},
                     {1, 2, 3, 5},
                     kDone},
        ProtocolCase{"OpenEnablesOnlySaveAs",
                     "11111",
                     {Activate(), Open()},
                     "11111",
                     {BASE, B::ReContrl},
                     {},
                     kDone},
        ProtocolCase{"SaveAsClearsTheWaveStep",
                     "11111",
                     {Activate(), Open(), SaveAs()},
                     "11101",
                     {BASE,
                      B::ReContrl,
                      B::Control,
                      B::Material,
                      B::Layer,
                      B::Earthquake,
                      B::Fsave,
                      B::AmpResp,
                      B::SpecOut,
                      B::TimeResp,
                      B::Fourie},
                     {1, 2, 3, 5},
                     kDone},
        ProtocolCase{"SaveAsLinearCase",
                     "11111",
                     {Activate(), Open(), SaveAs(0)},
                     "11101",
                     {BASE,
                      B::ReContrl,
                      B::Control,
                      B::Layer,
                      B::Earthquake,
                      B::Fsave,
                      B::AmpResp,
                      B::SpecOut,
                      B::TimeResp,
                      B::Fourie},
                     {1, 2, 3, 5},
                     kLinear},
        ProtocolCase{"OpenedCaseAfterStepFourAndSaveRuns",
                     "11111",
                     {Activate(), Open(), SaveAs(), Step(4), Save()},
                     "11111",
                     {BASE,
                      B::ReContrl,
                      B::Control,
                      B::Material,
                      B::Layer,
                      B::Earthquake,
                      B::Fsave,
                      B::AmpResp,
                      B::SpecOut,
                      B::TimeResp,
                      B::Fourie,
                      B::Send},
                     {1, 2, 3, 4, 5, 6},
                     kDone},
        ProtocolCase{"LinearStepOneSkipsStepTwo",
                     "00000",
                     {Activate(), New(), Step1(20, 0)},
                     "11000",
                     {BASE, B::Control, B::Layer, B::Fsave},
                     {1, 2},
                     kLinear},
        ProtocolCase{"LinearBecomesEquivalentLinear",
                     "00000",
                     {Activate(), New(), Step1(20, 0), Step(3), Step(4), Save(), Step1(0, 20)},
                     "10110",
                     {BASE,
                      B::Control,
                      B::Material,
                      B::Layer,
                      B::Earthquake,
                      B::Fsave,
                      B::AmpResp,
                      B::SpecOut,
                      B::TimeResp},
                     {1, 3, 4},
                     kDone},
        ProtocolCase{
            "EquivalentLinearBecomesLinear",
            "00000",
            {Activate(), New(), Step1(20, 20), Step(2), Step(3), Step(4), Save(), Step1(20, 0)},
            "11110",
            {BASE,
             B::Control,
             B::Layer,
             B::Earthquake,
             B::Fsave,
             B::AmpResp,
             B::SpecOut,
             B::TimeResp,
             B::Send},
            {1, 2, 3, 4, 6},
            kLinear},
        ProtocolCase{
            "EditingAfterSaveKeepsTheRun",
            "00000",
            {Activate(), New(), Step1(20, 20), Step(2), Step(3), Step(4), Save(), Step(3), Step(5)},
            "11111",
            {BASE,
             B::Control,
             B::Material,
             B::Layer,
             B::Earthquake,
             B::Fsave,
             B::AmpResp,
             B::SpecOut,
             B::TimeResp,
             B::Send},
            {1, 2, 3, 4, 5, 6},
            kDone},
        ProtocolCase{"DuringARunNewOpenSaveAsAndEndAreLocked",
                     "11111",
                     {Activate(), Open(), SaveAs(), Step(4), Save(), RunStart()},
                     "11111",
                     {B::Control,
                      B::Material,
                      B::Layer,
                      B::Earthquake,
                      B::Fsave,
                      B::AmpResp,
                      B::SpecOut,
                      B::TimeResp,
                      B::Fourie},
                     {1, 2, 3, 4, 5, 6},
                     kDone},
        ProtocolCase{"AfterARunTheReportButNotTheRun",
                     "11111",
                     {Activate(), Open(), SaveAs(), Step(4), Save(), RunStart(), RunOk()},
                     "11111",
                     {BASE,
                      B::ReContrl,
                      B::Control,
                      B::Material,
                      B::Layer,
                      B::Earthquake,
                      B::Fsave,
                      B::AmpResp,
                      B::SpecOut,
                      B::TimeResp,
                      B::Fourie,
                      B::AllPrint,
                      B::ResDep,
                      B::ResWav},
                     {1, 2, 3, 4, 5},
                     kDone},
        ProtocolCase{"AFailedRunLeavesNoReport",
                     "11111",
                     {Activate(), Open(), SaveAs(), Step(4), Save(), RunStart(), RunFail()},
                     "11111",
                     {BASE,
                      B::ReContrl,
                      B::Control,
                      B::Material,
                      B::Layer,
                      B::Earthquake,
                      B::Fsave,
                      B::AmpResp,
                      B::SpecOut,
                      B::TimeResp,
                      B::Fourie},
                     {1, 2, 3, 4, 5},
                     kDone},
        ProtocolCase{"NewAfterARunDisablesTheReport",
                     "11111",
                     {Activate(), Open(), SaveAs(), Step(4), Save(), RunStart(), RunOk(), New()},
                     "00000",
                     {BASE, B::Control, B::Fsave, B::Fourie},
                     {},
                     kDone}),
    [](const ::testing::TestParamInfo<ProtocolCase>& info) { return info.param.name; });

#undef BASE

// The frame is enabled from construction, without Activated, and is blocked only between
// RunStarted and RunEnded.
TEST(StepStateTest, ResultFrameIsDisabledDuringARun) {
  StepState state;
  EXPECT_TRUE(state.ResultFrameEnabled());
  state.RunStarted();
  EXPECT_FALSE(state.ResultFrameEnabled());
  state.RunEnded(true);
  EXPECT_TRUE(state.ResultFrameEnabled());
}

// NormalizedStatus returns five digits for each of these inputs, so code that reads a digit by its
// step number finds one even if the file held something else.
TEST(StepStateTest, MalformedStatusIsReadAsZeros) {
  EXPECT_EQ(NormalizedStatus(""), "00000");
  // Position by position: '1' stays, 'x' becomes '0', '1' stays, and the two missing characters
  // are filled with '0', which gives 10100.
  EXPECT_EQ(NormalizedStatus("1x1"), "10100");
  // Seven characters are cut to the first five.
  EXPECT_EQ(NormalizedStatus("1111111"), "11111");
}

}  // namespace
}  // namespace grova
