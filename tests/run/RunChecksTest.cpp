/*
 * Pins down which failure CheckBeforeRun reports first, with its exact Japanese text and the step
 * window that goes with it. A table row starts from a fresh copy of a case that passes, applies
 * one small change to the case or its paths, and states the expected outcome; the small request
 * helpers build those changes. Because the starting case is clean, a reported failure can be
 * traced to what the row changed. The last test covers ValidateBeforeRun, which hands the failure
 * to a RunUi as a message and a window and returns whether the run may go on.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "run/RunAnalysis.h"

namespace grova {
namespace {

// The folder a case must not be saved in. The check has to compare places and not spelling: the
// rows expect both this text and "/opt/grova/./bin", with a dot step and no closing slash, to be
// refused.
constexpr const char* kProgramFolder = "/opt/grova/bin/";

// A case that passes every check: equivalent-linear, 4 layers with materials above the base.
std::unique_ptr<AnalysisCase> PassingCase() {
  auto c = std::make_unique<AnalysisCase>();
  // The defaults come first, because the lines below override some of them. Whatever is not set
  // here keeps its startup value, so the row without a change also relies on those defaults
  // passing the checks.
  SetStartupDefaults(*c);
  c->profile.NLAY = 4;
  // Layers count from 1. With NLAY 4, layers 1 to 3 lie above the base and get a material and a
  // thickness; layer 4 is the base, which passes without a material.
  for (int i = 1; i <= 3; ++i) {
    c->profile.LayerMaterial[i] = 1;
    c->profile.LayerThickness[i] = 2.5f;
  }
  // Equal to NLAY, so this is the largest input layer that passes; -5 is refused because its
  // absolute value exceeds 4.
  c->motion.LIPT = 4;
  return c;
}

// One row: a change to the passing case and the outcome it must give.
struct CheckCase {
  // Becomes part of the test's name, so it must be unique in the table and hold only letters,
  // digits and underscores, as GoogleTest requires.
  const char* name;
  std::function<void(AnalysisCase&, CasePaths&)> change;
  std::string message;  // empty: passes
  // Compared only when a message is expected. None next to a message means that the failure has no
  // step window to open.
  StepWindow window;
};

class RunCheck : public ::testing::TestWithParam<CheckCase> {};

TEST_P(RunCheck, FirstFailureAndItsWindow) {
  auto c = PassingCase();
  // A saved case outside the program folder, so the two folder checks pass unless the row changes
  // the folder.
  CasePaths paths{"/home/user/cases/", "taven"};
  GetParam().change(*c, paths);
  std::optional<RunCheckFailure> failure = CheckBeforeRun(*c, paths, kProgramFolder);
  if (GetParam().message.empty()) {
    // The streamed text is evaluated only when the expectation fails, that is when failure holds a
    // value, so an empty optional is not dereferenced here.
    EXPECT_FALSE(failure) << failure->message;
    return;
  }
  // Must be an ASSERT: it leaves the test when no failure came back, before the next lines read
  // through the optional.
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->message, GetParam().message);
  EXPECT_EQ(failure->window, GetParam().window);
}

void NoChange(AnalysisCase&, CasePaths&) {}

// One output file with one entry; the file and entry indexes start at 1. The layer may be
// negative, since only its size counts: with 4 layers, -4 passes and -5 is refused. Rows that need
// another name or count must set it after this call, which writes all of these fields.
void TimeRequest(AnalysisCase& c, int layer) {
  c.timeRequests.TimeFileCount = 1;
  c.timeRequests.TimeFileName[1] = "time.out";
  c.timeRequests.TimeEntryCount[1] = 1;
  c.timeRequests.TimeLayer[1][1] = static_cast<std::int16_t>(layer);
}

// The target and the base layer are each held to the layer count, so the rows put the number 5
// once in one and once in the other while the partner stays at the valid layer 1.
void TransferRequest(AnalysisCase& c, int target, int base) {
  c.transferRequests.TransferFileCount = 1;
  c.transferRequests.TransferFileName[1] = "transf.out";
  c.transferRequests.TransferCount[1] = 1;
  c.transferRequests.TransferTarget[1][1] = static_cast<std::int16_t>(target);
  c.transferRequests.TransferBase[1][1] = static_cast<std::int16_t>(base);
}

void SpectrumRequest(AnalysisCase& c, int layer) {
  c.spectrumRequests.SpectrumFileCount = 1;
  c.spectrumRequests.SpectrumFileName[1] = "resp.out";
  c.spectrumRequests.SpectrumCount[1] = 1;
  c.spectrumRequests.SpectrumLayer[1][1] = static_cast<std::int16_t>(layer);
}

// Two entries, of which the first is valid in a case of 4 layers and the second carries the layer
// under test. A refusal of layer 15 therefore shows that the check does not stop at the first
// entry.
void FourierRequest(AnalysisCase& c, int layer) {
  c.fourierRequests.FourierFileCount = 1;
  c.fourierRequests.FourierFileName[1] = "fourier.out";
  c.fourierRequests.FourierEntryCount[1] = 2;
  c.fourierRequests.FourierLayer[1][1] = 1;
  c.fourierRequests.FourierKind[1][1] = 1;
  c.fourierRequests.FourierLayer[1][2] = static_cast<std::int16_t>(layer);
  c.fourierRequests.FourierKind[1][2] = 3;
}

// IANATP decides which of the two values matter. The rows expect 2 to refuse a DYNFRQ of 0 and a
// negative DMPF, 3 to refuse only the negative DMPF and ignore a DYNFRQ of 0, and 4 to accept
// both.
void FrequencyDependence(AnalysisCase& c, int ianatp, float dmpf, float dynfrq) {
  c.response.IANATP = static_cast<std::int16_t>(ianatp);
  c.response.DMPF = dmpf;
  c.response.DYNFRQ = dynfrq;
}

// Scattering by ISCAT, material 1 (used by every layer above the base) with its MSCT and a
// pattern of its own of type 3; the whole-ground pattern of type `groundType`.
void Scattering(AnalysisCase& c, int iscat, int msct, int groundType) {
  // Selects whose pattern is checked. With 2 it is the whole-ground pattern; with 1 the material's
  // MSCT decides, 1 taking its own pattern and 2 the whole-ground one; with 0 neither is looked
  // at, so a type of 0 passes.
  c.response.ISCAT = static_cast<std::int16_t>(iscat);
  c.response.GroundScatter.MHTP = static_cast<std::int16_t>(groundType);
  c.materials.NMAT = 1;
  c.materials.MSCT[1] = static_cast<std::int16_t>(msct);
  // A valid type, so that the material's own pattern cannot fail unless a row resets it after this
  // call.
  c.materials.MaterialScatter[1].MHTP = 3;
}

// Material 1 as a table of two points with these G/G0 values.
void TableMaterial(AnalysisCase& c, float first, float second) {
  MaterialTable& m = c.materials;
  // Keeps a larger material count if the defaults already hold one. The template argument is
  // spelled out because NMAT is 16 bits wide and the literal 1 is an int, which would not deduce
  // to one type.
  m.NMAT = std::max<std::int16_t>(m.NMAT, 1);
  m.MTYP[1] = MatTable;
  m.NTAB[1] = 2;
  // Strain and damping both rise from point 1 to point 2, which leaves the G/G0 values as the part
  // under test: 1.0 then 0.5 passes, 1e5 fails at point 1 for its range, and 0.5 then 0.8 fails at
  // point 2 for rising although both lie below 1.
  m.StrainTable[1][1] = 1e-4f;
  m.StrainTable[1][2] = 1e-3f;
  m.GRatioTable[1][1] = first;
  m.GRatioTable[1][2] = second;
  m.DampingTable[1][1] = 2;  // %
  m.DampingTable[1][2] = 5;
}

INSTANTIATE_TEST_SUITE_P(
    Checks,
    RunCheck,
    ::testing::Values(
        CheckCase{"passes", NoChange, "", StepWindow::None},
        // Check 1: the first layer above the base without a material.
        CheckCase{"layer3_without_material",
                  [](AnalysisCase& c, CasePaths&) {
                    // Both layers 3 and 2 lose their material, and layer 2 must be the one named:
                    // the search runs from the surface down and stops at the first hit.
                    c.profile.LayerMaterial[3] = 0;
                    c.profile.LayerMaterial[2] = 0;
                  },
                  "2層目の材料No.が選択されていません",
                  StepWindow::Layer},
        CheckCase{"linear_needs_no_material",
                  [](AnalysisCase& c, CasePaths&) {
                    // ITER0 of 0 makes the analysis linear, and the missing material of layer 3 is
                    // then no failure.
                    c.control.ITER0 = 0;
                    c.profile.LayerMaterial[3] = 0;
                  },
                  "",
                  StepWindow::None},
        CheckCase{"base_without_material",
                  [](AnalysisCase& c, CasePaths&) { c.profile.LayerMaterial[4] = 0; },
                  "",
                  StepWindow::None},
        // Table curves follow the material editor's rule (a case file may hold others).
        CheckCase{"table_by_the_rule",
                  [](AnalysisCase& c, CasePaths&) { TableMaterial(c, 1.0f, 0.5f); },
                  "",
                  StepWindow::None},
        CheckCase{"table_g_ratio_above_1",
                  [](AnalysisCase& c, CasePaths&) { TableMaterial(c, 1e5f, 0.5f); },
                  "材料1の表の1点目: 表入力のG/Goの値が正しくありません",
                  StepWindow::None},
        CheckCase{"table_g_ratio_rising_with_strain",
                  [](AnalysisCase& c, CasePaths&) { TableMaterial(c, 0.5f, 0.8f); },
                  "材料1の表の2点目: 表中のG/Goは降順に入力して下さい",
                  StepWindow::None},
        // A layer above the base thinner than the deck's smallest step (it would be written
        // as 0); the base layer has no thickness.
        CheckCase{"layer2_of_0_000004_m",
                  [](AnalysisCase& c, CasePaths&) { c.profile.LayerThickness[2] = 0.000004f; },
                  "2層目の層厚が小さすぎます（0.00001m以上にして下さい）",
                  StepWindow::Layer},
        CheckCase{"layer3_of_no_thickness",
                  [](AnalysisCase& c, CasePaths&) { c.profile.LayerThickness[3] = 0; },
                  "3層目の層厚が小さすぎます（0.00001m以上にして下さい）",
                  StepWindow::Layer},
        CheckCase{"smallest_step_passes",
                  [](AnalysisCase& c, CasePaths&) { c.profile.LayerThickness[1] = 0.00001f; },
                  "",
                  StepWindow::None},
        CheckCase{"layer_count_1",
                  [](AnalysisCase& c, CasePaths&) { c.profile.NLAY = 1; },
                  "層の数が少ないです",
                  StepWindow::Layer},
        CheckCase{"layer_count_101",
                  [](AnalysisCase& c, CasePaths&) { c.profile.NLAY = 101; },
                  "層の数が多すぎます（100以内）",
                  StepWindow::Layer},
        // Check 2: the input layer, compared by its absolute value.
        CheckCase{"input_layer_minus_5",
                  [](AnalysisCase& c, CasePaths&) { c.motion.LIPT = -5; },
                  "波を入力する層番号が地盤の層数より大きいです",
                  StepWindow::Earthquake},
        // Check 3.
        CheckCase{"history_layer_minus_nlay",
                  [](AnalysisCase& c, CasePaths&) { TimeRequest(c, -4); },
                  "",
                  StepWindow::None},
        CheckCase{"history_layer_minus_nlay_plus_1",
                  [](AnalysisCase& c, CasePaths&) { TimeRequest(c, -5); },
                  "時刻歴波形を出力する層番号が地盤の層数より大きいです",
                  StepWindow::TimeResponse},
        CheckCase{"history_all_layers_has_no_entries",
                  [](AnalysisCase& c, CasePaths&) {
                    TimeRequest(c, 9);
                    // Set after the helper, which writes 1. A count of -1 stands for all layers,
                    // so the stored layer 9, well above 4, must not be read.
                    c.timeRequests.TimeEntryCount[1] = -1;
                  },
                  "",
                  StepWindow::None},
        // Check 4: target or base.
        CheckCase{"transfer_base_5",
                  [](AnalysisCase& c, CasePaths&) { TransferRequest(c, 1, -5); },
                  "伝達関数出力の層番号が地盤の層数より大きいです",
                  StepWindow::AmpResponse},
        CheckCase{"transfer_target_5",
                  [](AnalysisCase& c, CasePaths&) { TransferRequest(c, 5, 1); },
                  "伝達関数出力の層番号が地盤の層数より大きいです",
                  StepWindow::AmpResponse},
        // Check 5.
        CheckCase{"spectrum_layer_5",
                  [](AnalysisCase& c, CasePaths&) { SpectrumRequest(c, 5); },
                  "応答スペクトル出力で指定した層番号が地盤の層数より大きいです",
                  StepWindow::SpecOut},
        // Request names: plain names of no file of the run, no two alike.
        CheckCase{"history_name_with_folder",
                  [](AnalysisCase& c, CasePaths&) {
                    TimeRequest(c, 1);
                    // Replaces the helper's valid name. Layer 1 is in range, so the layer check
                    // passes and the name is what fails.
                    c.timeRequests.TimeFileName[1] = "../time.out";
                  },
                  "時刻歴波形の出力ファイル名「../time.out」は使用できません（「/"
                  "」「\\」「:」は使用できません）",
                  StepWindow::TimeResponse},
        CheckCase{"transfer_named_like_the_solver_file",
                  [](AnalysisCase& c, CasePaths&) {
                    TransferRequest(c, 1, 2);
                    c.transferRequests.TransferFileName[1] = "FORT.TMP";
                  },
                  "伝達関数の出力ファイル名「FORT."
                  "TMP」は使用できません（解析で使用するファイルと同じ名前です）",
                  StepWindow::AmpResponse},
        CheckCase{"spectrum_name_empty",
                  [](AnalysisCase& c, CasePaths&) {
                    SpectrumRequest(c, 1);
                    c.spectrumRequests.SpectrumFileName[1] = "";
                  },
                  "応答スペクトルの出力ファイル名を設定して下さい",
                  StepWindow::SpecOut},
        CheckCase{"spectrum_name_same_as_history",
                  [](AnalysisCase& c, CasePaths&) {
                    TimeRequest(c, 1);
                    SpectrumRequest(c, 1);
                    // Differs from the history file "time.out" only in its capital letter and
                    // still counts as the same name. The failure shows this later spelling and
                    // opens the window of the spectrum request, not that of the history.
                    c.spectrumRequests.SpectrumFileName[1] = "Time.out";
                  },
                  "出力ファイル名「Time.out」が重複しています",
                  StepWindow::SpecOut},
        // Names the deck cannot carry as they stand: longer than its 20 columns, a trailing
        // blank (dropped by the deck reader), blanks only; a control character is shown escaped.
        CheckCase{"history_name_of_21_characters",
                  [](AnalysisCase& c, CasePaths&) {
                    TimeRequest(c, 1);
                    // 10 letters, 7 digits and the 4 characters of ".out" make 21, one more than
                    // the limit.
                    c.timeRequests.TimeFileName[1] = "abcdefghij0123456.out";
                  },
                  "時刻歴波形の出力ファイル名「abcdefghij0123456.out」は使用できません"
                  "（20文字を超えています）",
                  StepWindow::TimeResponse},
        CheckCase{"transfer_name_with_trailing_blank",
                  [](AnalysisCase& c, CasePaths&) {
                    TransferRequest(c, 1, 2);
                    c.transferRequests.TransferFileName[1] = "tf.out ";
                  },
                  "伝達関数の出力ファイル名「tf.out 」は使用できません（末尾に空白があります）",
                  StepWindow::AmpResponse},
        CheckCase{"spectrum_name_of_blanks",
                  [](AnalysisCase& c, CasePaths&) {
                    SpectrumRequest(c, 1);
                    // This name also ends in a blank, yet the expected reason is that it is blanks
                    // only, so that test has to come before the one for a trailing blank.
                    c.spectrumRequests.SpectrumFileName[1] = "   ";
                  },
                  "応答スペクトルの出力ファイル名「   」は使用できません（空白だけの名前です）",
                  StepWindow::SpecOut},
        CheckCase{
            "history_name_with_line_end_shown_escaped",
            [](AnalysisCase& c, CasePaths&) {
              TimeRequest(c, 1);
              // Real carriage return and line feed characters here; the expected message holds a
              // backslash and a letter for each, which keeps it on one line.
              c.timeRequests.TimeFileName[1] = "a\r\nb";
            },
            "時刻歴波形の出力ファイル名「a\\r\\nb」は使用できません（制御文字が含まれています）",
            StepWindow::TimeResponse},
        CheckCase{"fourier_name_refused",
                  [](AnalysisCase& c, CasePaths&) {
                    // Only the file count and name are set, as the name alone is under test.
                    // Fourier failures are expected without a window, unlike those of the other
                    // three request kinds.
                    c.fourierRequests.FourierFileCount = 1;
                    c.fourierRequests.FourierFileName[1] = "result.max";
                  },
                  "フーリエスペクトルの出力ファイル名「result."
                  "max」は使用できません（解析で使用するファイルと同じ名前です）",
                  StepWindow::None},
        // Values the solver refuses, refused before it starts in the solver's own words: the
        // Fourier layers (no limit where they are typed), the frequency dependence, and a
        // scattering pattern never opened (type 0) that a layer uses.
        CheckCase{"fourier_layer_above_nlay",
                  [](AnalysisCase& c, CasePaths&) { FourierRequest(c, 15); },
                  "フーリエスペクトル出力の層番号 15: 1以上4以下にして下さい",
                  StepWindow::None},
        CheckCase{"fourier_layer_nlay",
                  [](AnalysisCase& c, CasePaths&) { FourierRequest(c, 4); },
                  "",
                  StepWindow::None},
        CheckCase{"fourier_all_layers_has_no_entries",
                  [](AnalysisCase& c, CasePaths&) {
                    FourierRequest(c, 15);
                    // The same layer 15 is refused when the entry count is 2; with -1 the entries
                    // are skipped.
                    c.fourierRequests.FourierEntryCount[1] = -1;
                  },
                  "",
                  StepWindow::None},
        CheckCase{"log_fall_cut_off_0",
                  [](AnalysisCase& c, CasePaths&) { FrequencyDependence(c, 2, 0, 0); },
                  "有効ひずみを0とする周波数 DYNFRQ 0Hz: 0より大きくして下さい",
                  StepWindow::None},
        CheckCase{"spectrum_ratio_cut_off_0_unused",
                  [](AnalysisCase& c, CasePaths&) { FrequencyDependence(c, 3, 0, 0); },
                  "",
                  StepWindow::None},
        CheckCase{"log_fall_exponent_negative",
                  [](AnalysisCase& c, CasePaths&) { FrequencyDependence(c, 2, -1, 6); },
                  "周波数のべき数 DMPF -1: 0以上にして下さい",
                  StepWindow::None},
        CheckCase{"spectrum_ratio_exponent_negative",
                  [](AnalysisCase& c, CasePaths&) { FrequencyDependence(c, 3, -0.5f, 6); },
                  "周波数のべき数 DMPF -0.5: 0以上にして下さい",
                  StepWindow::None},
        CheckCase{"damping_power_exponent_negative",
                  [](AnalysisCase& c, CasePaths&) { FrequencyDependence(c, 4, -0.5f, 0); },
                  "",
                  StepWindow::None},
        CheckCase{"ground_pattern_never_opened",
                  [](AnalysisCase& c, CasePaths&) { Scattering(c, 2, 0, 0); },
                  "RESPONSEの散乱減衰のタイプ MHTP 0: 1から4のいずれかにして下さい",
                  StepWindow::None},
        CheckCase{"ground_pattern_set",
                  [](AnalysisCase& c, CasePaths&) { Scattering(c, 2, 0, 1); },
                  "",
                  StepWindow::None},
        CheckCase{"material_takes_the_ground_pattern_never_opened",
                  [](AnalysisCase& c, CasePaths&) { Scattering(c, 1, 2, 0); },
                  "RESPONSEの散乱減衰のタイプ MHTP 0: 1から4のいずれかにして下さい",
                  StepWindow::None},
        CheckCase{"material_pattern_never_opened",
                  [](AnalysisCase& c, CasePaths&) {
                    // The whole-ground type is valid here, so the failure can only come from the
                    // material's own pattern, which the next line sets back to 0 after the helper
                    // has written 3.
                    Scattering(c, 1, 1, 1);
                    c.materials.MaterialScatter[1].MHTP = 0;
                  },
                  "材料1の散乱減衰のタイプ MHTP 0: 1から4のいずれかにして下さい",
                  StepWindow::None},
        CheckCase{"material_own_pattern_set",
                  [](AnalysisCase& c, CasePaths&) { Scattering(c, 1, 1, 0); },
                  "",
                  StepWindow::None},
        CheckCase{"ground_pattern_unused_without_scattering",
                  [](AnalysisCase& c, CasePaths&) { Scattering(c, 0, 2, 0); },
                  "",
                  StepWindow::None},
        CheckCase{"linear_analysis_uses_no_material_pattern",
                  [](AnalysisCase& c, CasePaths&) {
                    Scattering(c, 1, 2, 0);
                    // The same scattering values are refused in an equivalent-linear run, as the
                    // row for a material taking the ground pattern shows; this line alone turns
                    // the refusal into a pass.
                    c.control.ITER0 = 0;
                  },
                  "",
                  StepWindow::None},
        // Checks 6 and 7.
        CheckCase{"not_saved",
                  [](AnalysisCase&, CasePaths& p) { p.CaseFolder.clear(); },
                  "解析データを保存して下さい",
                  StepWindow::None},
        CheckCase{"program_folder",
                  [](AnalysisCase&, CasePaths& p) { p.CaseFolder = kProgramFolder; },
                  "解析データはアプリケーションのあるフォルダ以外の場所に保存して下さい",
                  StepWindow::None},
        CheckCase{"program_folder_spelt_otherwise",
                  [](AnalysisCase&, CasePaths& p) { p.CaseFolder = "/opt/grova/./bin"; },
                  "解析データはアプリケーションのあるフォルダ以外の場所に保存して下さい",
                  StepWindow::None},
        // The order: the layer checks come before the saved-case checks.
        CheckCase{"order",
                  [](AnalysisCase& c, CasePaths& p) {
                    // Three faults at once: no case folder, an input layer of 9 in a ground of 4,
                    // and layer 1 without a material. The material message must win over both
                    // others.
                    p.CaseFolder.clear();
                    c.motion.LIPT = 9;
                    c.profile.LayerMaterial[1] = 0;
                  },
                  "1層目の材料No.が選択されていません",
                  StepWindow::Layer}),
    [](const auto& info) { return std::string(info.param.name); });

// Stands in for the application's windows and keeps what it is asked to show, so that a test can
// compare it afterwards.
struct RecordingUi : RunUi {
  std::vector<std::string> messages;
  std::vector<StepWindow> windows;
  void ShowMessage(const std::string& text) override { messages.push_back(text); }
  void OpenStepWindow(StepWindow w) override { windows.push_back(w); }
  void RunStarted() override {}
  void RunEnded(bool) override {}
};

TEST(ValidateBeforeRun, ShowsTheMessageThenOpensTheWindow) {
  auto c = PassingCase();
  // Layer 7 exceeds the 4 layers, which gives the input layer failure and its Earthquake window.
  c->motion.LIPT = 7;
  CasePaths paths{"/home/user/cases/", "taven"};
  RecordingUi ui;
  EXPECT_FALSE(ValidateBeforeRun(*c, paths, kProgramFolder, ui));
  // Comparing with a whole one-element list also proves that no second message was shown; the
  // window list is held to the same rule.
  EXPECT_EQ(ui.messages, std::vector<std::string>{"波を入力する層番号が地盤の層数より大きいです"});
  EXPECT_EQ(ui.windows, std::vector<StepWindow>{StepWindow::Earthquake});

  // A new recorder, since the first one still holds the message and window of the refused run.
  RecordingUi quiet;
  c->motion.LIPT = 4;
  EXPECT_TRUE(ValidateBeforeRun(*c, paths, kProgramFolder, quiet));
  EXPECT_TRUE(quiet.messages.empty());
}

}  // namespace
}  // namespace grova
